// What the InputManager reports to its clients: the kind of event a key or button went through
// since the previous frame, and the callables that receive keys, buttons and stick positions.
#pragma once

#include "base/KeyNames.hpp"

#include <SFML/System/Vector2.hpp>

#include <cstdint>
#include <functional>

enum class InputEvent : std::int32_t
{
    Pressed = 0,  // down now, up at the previous update
    Released = 1, // up now, down at the previous update
    Held = 2,     // down now and at the previous update
    NotHeld = 3   // up now and at the previous update
};

using KeyCallback = std::function<void(std::int32_t key)>;
using ButtonCallback = std::function<void(Button button)>;
// The position has each coordinate in -1 ... 1, after the dead zone.
using StickCallback = std::function<void(Joystick stick, sf::Vector2f position)>;

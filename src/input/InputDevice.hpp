// The seam between the input rules and the hardware: the four questions the InputManager asks
// of the keyboard and the gamepads each frame. The game answers them with SFML; tests script them.
#pragma once

#include "base/KeyNames.hpp"

#include <SFML/Window/Joystick.hpp>

#include <cstdint>

class InputDevice
{
public:
    virtual ~InputDevice() = default;

    // Key codes are SFML's sf::Keyboard::Key values; gamepad ids are SFML joystick indexes.
    virtual bool isKeyDown(std::int32_t key) const = 0;
    virtual bool isConnected(unsigned gamepad) const = 0;
    virtual bool isButtonDown(unsigned gamepad, Button button) const = 0;
    // In -100 ... 100, as SFML reports it.
    virtual float getAxisPosition(unsigned gamepad, sf::Joystick::Axis axis) const = 0;
};

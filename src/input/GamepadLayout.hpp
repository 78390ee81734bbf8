// Where the game's gamepad buttons and axes sit on SDL's game controller layout, which names
// them by place (A is the bottom face button on every make), so PlayStation, Switch and generic
// pads read like the pads the game was first written for. Pure lookups: SDL need not run.
#pragma once

#include "base/KeyNames.hpp"

#include <SFML/Window/Joystick.hpp>

#include <cstdint>
#include <optional>

namespace GamepadLayout
{
// SDL_GameControllerButton values; every Button has one.
int sdlButton(Button button);
// The game's button for SDL's, or none for the buttons the game does not read (pad, guide...).
std::optional<Button> gameButton(int sdlButton);
// SDL_GameControllerAxis values; none for SFML axes the layout does not have (the hat, PovX and PovY).
std::optional<int> sdlAxis(sf::Joystick::Axis axis);
// SDL's -32768 ... 32767 as the -100 ... 100 the game reads; the sign is kept (down and right positive).
float scaleAxis(std::int16_t value);
} // namespace GamepadLayout

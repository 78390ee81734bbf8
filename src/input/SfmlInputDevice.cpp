/*
 * Answers key and gamepad queries straight from SFML's static state, keeping nothing between
 * calls.
 */
#include "input/SfmlInputDevice.hpp"

#include <SFML/Window/Keyboard.hpp>

bool SfmlInputDevice::isKeyDown(std::int32_t key) const
{
    // A code outside SFML's key set (an unfilled binding is -1) is never down.
    if (key < 0 || key >= sf::Keyboard::KeyCount)
        return false;
    // The range check above makes this cast sound.
    return sf::Keyboard::isKeyPressed(static_cast<sf::Keyboard::Key>(key));
}

bool SfmlInputDevice::isConnected(unsigned gamepad) const { return sf::Joystick::isConnected(gamepad); }

bool SfmlInputDevice::isButtonDown(unsigned gamepad, Button button) const
{
    // The enum's numeric value is SFML's button index, so renumbering Button changes which
    // physical button answers.
    return sf::Joystick::isButtonPressed(gamepad, static_cast<unsigned>(button));
}

float SfmlInputDevice::getAxisPosition(unsigned gamepad, sf::Joystick::Axis axis) const
{
    return sf::Joystick::getAxisPosition(gamepad, axis);
}

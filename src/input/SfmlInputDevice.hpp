// The real keyboard and gamepads, read through sf::Keyboard and sf::Joystick. SFML refreshes the
// gamepad state while the window's events are polled, so the answers are those of this frame.
#pragma once

#include "input/InputDevice.hpp"

class SfmlInputDevice : public InputDevice
{
public:
    bool isKeyDown(std::int32_t key) const override;
    bool isConnected(unsigned gamepad) const override;
    bool isButtonDown(unsigned gamepad, Button button) const override;
    float getAxisPosition(unsigned gamepad, sf::Joystick::Axis axis) const override;
};

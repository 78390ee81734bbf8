// A keyboard and four gamepads whose state a test sets frame by frame; nothing is down or
// connected until the test says so.
#pragma once

#include "input/InputDevice.hpp"

#include <map>
#include <set>
#include <utility>

class ScriptedInputDevice : public InputDevice
{
public:
    bool isKeyDown(std::int32_t key) const override { return keysDown.count(key) != 0; }
    bool isConnected(unsigned gamepad) const override { return connected.count(gamepad) != 0; }
    bool isButtonDown(unsigned gamepad, Button button) const override
    {
        return buttonsDown.count({gamepad, button}) != 0;
    }
    float getAxisPosition(unsigned gamepad, sf::Joystick::Axis axis) const override
    {
        const auto found = axes.find({gamepad, axis});
        return found == axes.end() ? 0.f : found->second;
    }

    void press(std::int32_t key) { keysDown.insert(key); }
    void release(std::int32_t key) { keysDown.erase(key); }
    void connect(unsigned gamepad) { connected.insert(gamepad); }
    void disconnect(unsigned gamepad) { connected.erase(gamepad); }
    void pressButton(unsigned gamepad, Button button) { buttonsDown.insert({gamepad, button}); }
    void releaseButton(unsigned gamepad, Button button) { buttonsDown.erase({gamepad, button}); }
    void setAxis(unsigned gamepad, sf::Joystick::Axis axis, float position) { axes[{gamepad, axis}] = position; }
    // The left stick is read on SFML's X and Y axes.
    void moveLeftStick(unsigned gamepad, float x, float y)
    {
        setAxis(gamepad, sf::Joystick::X, x);
        setAxis(gamepad, sf::Joystick::Y, y);
    }

private:
    std::set<std::int32_t> keysDown;
    std::set<unsigned> connected;
    std::set<std::pair<unsigned, Button>> buttonsDown;
    std::map<std::pair<unsigned, sf::Joystick::Axis>, float> axes;
};

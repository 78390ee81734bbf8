// The seam between the input rules and the hardware: the questions the InputManager asks of the
// keyboard and the gamepads each frame. The game answers them with SFML's keyboard and SDL's
// gamepads; tests script them.
#pragma once

#include "base/KeyNames.hpp"

#include <SFML/Window/Joystick.hpp>

#include <cstdint>
#include <functional>
#include <string>

// The gamepad ids the game uses are 0 ... gamepadSlots - 1.
constexpr unsigned gamepadSlots = 4;

// A gamepad button's press (true) or release (false) that a device saw between two frames.
using GamepadButtonNote = std::function<void(unsigned gamepad, Button button, bool pressed)>;

class InputDevice
{
public:
    virtual ~InputDevice() = default;

    // Key codes are SFML's sf::Keyboard::Key values; gamepad ids are 0 ... gamepadSlots - 1.
    virtual bool isKeyDown(std::int32_t key) const = 0;
    virtual bool isConnected(unsigned gamepad) const = 0;
    virtual bool isButtonDown(unsigned gamepad, Button button) const = 0;
    // In -100 ... 100, down and right positive, as SFML reports it.
    virtual float getAxisPosition(unsigned gamepad, sf::Joystick::Axis axis) const = 0;
    // The gamepad's name as its maker or the mapping gives it; empty when unknown.
    virtual std::string gamepadName(unsigned) const { return {}; }
    // Once a frame, before the questions: takes in what happened since the previous frame (gamepads
    // plugged in or out) and hands each gamepad button press and release it saw to note, so that a
    // tap shorter than a frame is not lost.
    virtual void pollEvents(const GamepadButtonNote&) {}
    // Whether the window's gamepad events speak of this device's gamepads and buttons (they
    // number them as SFML does); a device that reports its own presses through pollEvents says no.
    virtual bool readsWindowGamepads() const { return true; }
};

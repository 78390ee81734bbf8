// The game's keyboard and gamepads: keys as SFML reads them (the window is SFML's), gamepads
// through SDL's game controller API, by their places on its layout and with its database of
// mappings, so pads of every make read alike. SDL runs without a window or video of its own; its
// events are pumped once a frame for hot-plugs and presses. The game's gamepad ids 0 ... 3 are
// the pads in the order they were connected: a pad keeps its id while it stays, a new one takes
// the lowest free id, and a fifth waits until an id is free.
#pragma once

#include "input/SfmlInputDevice.hpp"

#include <array>
#include <optional>
#include <string>

struct _SDL_GameController;

class SdlInputDevice : public SfmlInputDevice
{
public:
    SdlInputDevice() = default;
    ~SdlInputDevice() override;
    SdlInputDevice(const SdlInputDevice&) = delete;
    SdlInputDevice& operator=(const SdlInputDevice&) = delete;

    // Starts SDL's game controller and event subsystems, adds the mappings of mappingFile when it
    // exists (one Warning line when SDL refuses a line of it, or it has none for this system), opens the pads present
    // and logs SDL's version and number of mappings. False, with one Warning line, when SDL cannot start: there are no
    // gamepads then, and the keyboard works as ever.
    bool start(const std::string& mappingFile);
    bool isStarted() const { return started; }

    bool isConnected(unsigned gamepad) const override;
    bool isButtonDown(unsigned gamepad, Button button) const override;
    float getAxisPosition(unsigned gamepad, sf::Joystick::Axis axis) const override;
    std::string gamepadName(unsigned gamepad) const override;
    void pollEvents(const GamepadButtonNote& note) override;
    bool readsWindowGamepads() const override { return false; }

private:
    void loadMappings(const std::string& mappingFile, std::string& added) const;
    // Opens the game controllers not yet open while an id is free.
    void openWaiting();
    void close(int instance);
    std::optional<unsigned> idOf(int instance) const;
    _SDL_GameController* pad(unsigned gamepad) const;

    std::array<_SDL_GameController*, gamepadSlots> pads{};
    bool started = false;
};

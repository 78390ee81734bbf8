// Turns the polled keyboard and gamepads into per-player callbacks, and closes the window on Escape.
#pragma once

class InputManager
{
public:
    static InputManager& getInstance();

    bool init();
    void update();

private:
    InputManager();
};

// The game's one InputDispatcher: polls the real keyboard and gamepads and finds the players in
// the GameObjectManager; the application hands it the closing of its window.
#pragma once

#include "input/InputDispatcher.hpp"

class InputManager : public InputDispatcher
{
public:
    static InputManager& getInstance();

private:
    InputManager();
};

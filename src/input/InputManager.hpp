// The game's one InputDispatcher: polls the real keyboard and gamepads, finds the players in the
// GameObjectManager, and closes the window of the Game that the GameStateManager runs.
#pragma once

#include "input/InputDispatcher.hpp"

class InputManager : public InputDispatcher
{
public:
    static InputManager& getInstance();

private:
    InputManager();
};

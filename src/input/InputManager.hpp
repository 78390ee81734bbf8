// The game's one InputDispatcher: polls the real keyboard (SFML) and gamepads (SDL) and finds the
// players in the GameObjectManager; the application hands it the closing of its window.
#pragma once

#include "input/InputDispatcher.hpp"

#include <string>

class InputManager : public InputDispatcher
{
public:
    static InputManager& getInstance();

    // Starts the real gamepads, with the user's mappings from mappingFile when it exists; before
    // init, so that its scan finds the pads present. Without SDL (one Warning line) there are none.
    bool startGamepads(const std::string& mappingFile);

private:
    InputManager();
};

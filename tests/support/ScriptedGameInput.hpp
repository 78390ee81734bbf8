// The game's InputManager reading a scripted device for the length of a test, with no bindings
// before or after, and its own device given back at the end.
#pragma once

#include "input/InputManager.hpp"
#include "support/ScriptedInputDevice.hpp"

struct ScriptedGameInput
{
    ScriptedGameInput() : real(&input.getDevice())
    {
        input.setDevice(device);
        input.resetBindings();
    }
    ~ScriptedGameInput()
    {
        input.resetBindings();
        input.setDevice(*real);
    }
    ScriptedGameInput(const ScriptedGameInput&) = delete;
    ScriptedGameInput& operator=(const ScriptedGameInput&) = delete;

    InputManager& input = InputManager::getInstance();
    ScriptedInputDevice device;

private:
    InputDevice* real;
};

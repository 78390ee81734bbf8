// What the states work on: the object registry, the loaded assets, the settings record, the
// input bindings, the state machine that switches them and the GUI their screens are built in.
// Tests fill in their own; a field left empty stands for the game's own singleton, looked up
// only when a state uses it, because the states are built before some singletons exist.
#pragma once

#include <memory>

namespace gui
{
class Gui;
}

class AssetStore;
class GameObjectRegistry;
class InputDispatcher;
class Settings;
class StateMachine;

struct StateContext
{
    GameObjectRegistry* objects = nullptr;
    AssetStore* assets = nullptr;
    Settings* settings = nullptr;
    InputDispatcher* input = nullptr;
    StateMachine* machine = nullptr;
    // Held by the context only when a test hands in a GUI of its own.
    std::shared_ptr<gui::Gui> gui;

    GameObjectRegistry& getObjects() const;
    AssetStore& getAssets() const;
    Settings& getSettings() const;
    InputDispatcher& getInput() const;
    StateMachine& getMachine() const;
    // May be empty: the game creates its GUI with the window.
    std::shared_ptr<gui::Gui> getGui() const;
};

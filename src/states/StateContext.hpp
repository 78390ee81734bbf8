// What the states work on: the object registry, the loaded assets, the settings record, the
// input bindings, the match and its recording, the state machine that switches them and the GUI their screens are
// built in. The application fills it in at start-up and tests fill in their own; none of it is
// owned but the GUI a test hands in. A state uses only what its screen needs, so a test leaves
// empty what its states never reach.
#pragma once

#include <memory>

namespace gui
{
class Gui;
}

class AssetStore;
class GameObjectRegistry;
class InputDispatcher;
class Match;
class MatchRecording;
class Settings;
class StateMachine;

struct StateContext
{
    GameObjectRegistry* objects = nullptr;
    AssetStore* assets = nullptr;
    Settings* settings = nullptr;
    InputDispatcher* input = nullptr;
    StateMachine* machine = nullptr;
    Match* match = nullptr;
    // May be empty: then nothing is recorded and no replay is offered.
    MatchRecording* recording = nullptr;
    // Held by the context only when a test hands in a GUI of its own.
    std::shared_ptr<gui::Gui> gui;

    GameObjectRegistry& getObjects() const;
    AssetStore& getAssets() const;
    Settings& getSettings() const;
    InputDispatcher& getInput() const;
    StateMachine& getMachine() const;
    Match& getMatch() const;
    // May be empty: the game creates its GUI with the window.
    std::shared_ptr<gui::Gui> getGui() const;
};

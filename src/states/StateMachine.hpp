// Owns the six states, knows the current one and switches between them by name.
#pragma once

#include "states/StateContext.hpp"

#include <memory>
#include <string>

class GameState;
class StateHost;
class CreditsState;
class DeathState;
class MainMenuState;
class OptionsState;
class PauseState;
class PlayState;

// The state machine itself, constructible by tests; the game's one instance is
// GameStateManager::getInstance. Its states work on the given context and switch through
// this machine.
class StateMachine
{
public:
    explicit StateMachine(StateContext context = {});
    virtual ~StateMachine();

    // Builds the six states anew on the given context (with this machine as theirs); the
    // application does so once its services exist. The current state is left unset.
    void setContext(StateContext context);

    // Makes the named state current and runs its init; an unknown name or the current
    // state's own name changes nothing.
    void changeState(std::string name);
    std::string getCurrentStateName() const;
    // Whether the current state runs a match now (not during a countdown, a pause or a menu).
    bool isMatchRunning() const;

    std::shared_ptr<GameState> currentState;
    std::shared_ptr<CreditsState> creditsState;
    std::shared_ptr<DeathState> deathState;
    std::shared_ptr<MainMenuState> mainMenuState;
    std::shared_ptr<OptionsState> optionsState;
    std::shared_ptr<PauseState> pauseState;
    std::shared_ptr<PlayState> playState;
    // The application the states run in, not owned; handed to every state's init.
    StateHost* game = nullptr;
};

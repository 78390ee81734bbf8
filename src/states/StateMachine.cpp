#include "states/StateMachine.hpp"

#include "states/CreditsState.hpp"
#include "states/DeathState.hpp"
#include "states/MainMenuState.hpp"
#include "states/OptionsState.hpp"
#include "states/PauseState.hpp"
#include "states/PlayState.hpp"

#include <utility>

StateMachine::StateMachine(StateContext context)
{
    context.machine = this;
    creditsState = std::make_shared<CreditsState>(context);
    deathState = std::make_shared<DeathState>(context);
    mainMenuState = std::make_shared<MainMenuState>(context);
    optionsState = std::make_shared<OptionsState>(context);
    pauseState = std::make_shared<PauseState>(context);
    playState = std::make_shared<PlayState>(context);
}

StateMachine::~StateMachine() = default;

void StateMachine::changeState(std::string name)
{
    const std::pair<const char*, std::shared_ptr<GameState>> registry[] = {
        {"PlayState", playState},   {"MainMenuState", mainMenuState}, {"DeathState", deathState},
        {"PauseState", pauseState}, {"OptionsState", optionsState},   {"CreditsState", creditsState},
    };
    for (const auto& [stateName, state] : registry)
    {
        if (name != stateName || state == currentState)
            continue;
        currentState = state;
        // Hold the state while it initialises: its init may switch again.
        const auto entered = state;
        entered->init(game);
        return;
    }
}

std::string StateMachine::getCurrentStateName() const
{
    if (currentState == playState)
        return "PlayState";
    if (currentState == mainMenuState)
        return "MainMenuState";
    if (currentState == deathState)
        return "DeathState";
    if (currentState == pauseState)
        return "PauseState";
    if (currentState == creditsState)
        return "CreditsState";
    if (currentState == optionsState)
        return "OptionsState";
    return "";
}

#include "states/StateMachine.hpp"

#include "states/CreditsState.hpp"
#include "states/DeathState.hpp"
#include "states/MainMenuState.hpp"
#include "states/OptionsState.hpp"
#include "states/PauseState.hpp"
#include "states/PlayState.hpp"

#include <utility>

namespace
{
// The registered names and the states they stand for, in one place for both directions. The
// states are looked up when asked for, since a test may replace one after construction.
template <class Machine, class Visit>
void forEachRegistered(Machine& machine, Visit visit)
{
    visit("PlayState", machine.playState);
    visit("MainMenuState", machine.mainMenuState);
    visit("DeathState", machine.deathState);
    visit("PauseState", machine.pauseState);
    visit("OptionsState", machine.optionsState);
    visit("CreditsState", machine.creditsState);
}
} // namespace

StateMachine::StateMachine(StateContext context) { setContext(std::move(context)); }

void StateMachine::setContext(StateContext context)
{
    currentState = nullptr;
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
    bool changed = false;
    forEachRegistered(*this, [&](const char* stateName, const auto& state) {
        if (changed || name != stateName || state == currentState)
            return;
        changed = true;
        currentState = state;
        // Hold the state while it initialises: its init may switch again.
        const auto entered = currentState;
        entered->init(game);
    });
}

std::string StateMachine::getCurrentStateName() const
{
    const char* found = nullptr;
    forEachRegistered(*this, [&](const char* stateName, const auto& state) {
        if (!found && state == currentState)
            found = stateName;
    });
    return found ? found : "";
}

bool StateMachine::isMatchRunning() const { return currentState && currentState->runsMatch(); }

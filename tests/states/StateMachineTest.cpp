/*
 * Checks how StateMachine changes state by name, and what the init of two real states does to the
 * objects' active flags. The machine tests put in states that only count their init calls, so a
 * count tells whether a change really took place. The later tests need no machine: they call init
 * directly on a PauseState or a plain GameState that works on a registry of their own.
 */
#include "states/CreditsState.hpp"
#include "states/DeathState.hpp"
#include "states/GameStateManager.hpp"
#include "states/MainMenuState.hpp"
#include "states/OptionsState.hpp"
#include "states/PauseState.hpp"
#include "states/PlayState.hpp"

#include "objects/GameObject.hpp"
#include "objects/GameObjectRegistry.hpp"

#include <gtest/gtest.h>

namespace
{
// Overrides init without calling Base's, so none of the real state's own setup runs; returning
// true reports success to the caller.
template <class Base>
class Counting : public Base
{
public:
    bool init(StateHost*) override
    {
        ++inits;
        return true;
    }
    int inits = 0;
};

class StateMachineTest : public ::testing::Test
{
protected:
    // The body runs after every member is built, so play, menu and options are already non-null
    // though declared below machine. Assigning currentState directly runs no init, so menu starts
    // with a count of 0.
    StateMachineTest()
    {
        machine.playState = play;
        machine.mainMenuState = menu;
        machine.optionsState = options;
        machine.deathState = std::make_shared<Counting<DeathState>>();
        machine.pauseState = std::make_shared<Counting<PauseState>>();
        machine.creditsState = std::make_shared<Counting<CreditsState>>();
        machine.currentState = menu;
    }
    StateMachine machine;
    std::shared_ptr<Counting<PlayState>> play = std::make_shared<Counting<PlayState>>();
    std::shared_ptr<Counting<MainMenuState>> menu = std::make_shared<Counting<MainMenuState>>();
    std::shared_ptr<Counting<OptionsState>> options = std::make_shared<Counting<OptionsState>>();
};
} // namespace

TEST_F(StateMachineTest, SwitchesByExactNameAndInitialisesOnce)
{
    machine.changeState("PlayState");
    EXPECT_EQ(machine.getCurrentStateName(), "PlayState");
    EXPECT_EQ(play->inits, 1);
    machine.changeState("PlayState");
    EXPECT_EQ(play->inits, 1);
}

TEST_F(StateMachineTest, IgnoresNamesOutsideTheRegistry)
{
    // Wrong case, empty, a trailing space and a bare prefix: none may match, and the current state
    // must stay.
    for (const char* name : {"playstate", "", "PlayState ", "Play"})
        machine.changeState(name);
    EXPECT_EQ(machine.getCurrentStateName(), "MainMenuState");
    EXPECT_EQ(play->inits, 0);
}

TEST_F(StateMachineTest, ReenteringAStateRunsItsInitAgain)
{
    machine.changeState("OptionsState");
    machine.changeState("MainMenuState");
    machine.changeState("OptionsState");
    EXPECT_EQ(options->inits, 2);
    // This one init comes from the change back from OptionsState; at the start MainMenuState was
    // assigned, not entered.
    EXPECT_EQ(menu->inits, 1);
}

TEST_F(StateMachineTest, ReportsEveryRegisteredName)
{
    // The machine starts in MainMenuState, so with PlayState first each step is a change to a
    // different state.
    for (const char* name : {"PlayState", "MainMenuState", "DeathState", "PauseState", "OptionsState", "CreditsState"})
    {
        machine.changeState(name);
        EXPECT_EQ(machine.getCurrentStateName(), name);
    }
}

// States working on a registry of their own.
class StatesOnRegistry : public ::testing::Test
{
protected:
    StateContext context()
    {
        StateContext made;
        made.objects = &registry;
        return made;
    }

    GameObjectRegistry registry;
};

TEST_F(StatesOnRegistry, PauseChangesNoActiveFlag)
{
    auto object = std::make_shared<GameObject>("Probe", 0x6);
    object->setActive(true);
    registry.addGameObject(object);
    PauseState pause(context());
    EXPECT_TRUE(pause.init(nullptr));
    EXPECT_TRUE(object->isActive());
    pause.update(1.f);
    EXPECT_TRUE(object->isActive());
}

TEST_F(StatesOnRegistry, BaseInitMakesEveryObjectInactive)
{
    auto object = std::make_shared<GameObject>("Probe", 0x1);
    object->setActive(true);
    registry.addGameObject(object);
    GameState base(context());
    EXPECT_TRUE(base.init(nullptr));
    EXPECT_FALSE(object->isActive());
}

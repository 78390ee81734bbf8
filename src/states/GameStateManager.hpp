// The game's one state machine, reached through getInstance.
#pragma once

#include "states/StateMachine.hpp"

class GameStateManager : public StateMachine
{
public:
    static GameStateManager& getInstance();

private:
    GameStateManager();
};

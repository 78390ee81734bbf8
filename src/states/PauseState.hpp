// The state a paused match is meant to be in. It carries no behaviour: entering it changes nothing.
#pragma once

#include "states/GameState.hpp"

class PauseState : public GameState
{
public:
    using GameState::GameState;

    bool init(StateHost* game) override;
};

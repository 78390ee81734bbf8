// The state a match is meant to end in. It carries no behaviour: entering it changes nothing.
#pragma once

#include "states/GameState.hpp"

class DeathState : public GameState
{
public:
    using GameState::GameState;

    bool init(StateHost* game) override;
};

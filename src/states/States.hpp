// The six game states. Pause and death carry no behaviour: entering them changes nothing.
#pragma once

#include "states/CreditsState.hpp"
#include "states/GameState.hpp"
#include "states/MainMenuState.hpp"
#include "states/OptionsState.hpp"
#include "states/PlayState.hpp"

class DeathState : public GameState
{
public:
    using GameState::GameState;

    bool init(Game* game) override;
};

class PauseState : public GameState
{
public:
    using GameState::GameState;

    bool init(Game* game) override;
};

// The six game states. Pause and death carry no behaviour: entering them changes nothing.
#pragma once

#include "states/GameState.hpp"

class CreditsState : public GameState
{
public:
    bool init(Game* game) override;
};

class DeathState : public GameState
{
public:
    bool init(Game* game) override;
};

class MainMenuState : public GameState
{
public:
    bool init(Game* game) override;
};

class OptionsState : public GameState
{
public:
    bool init(Game* game) override;
};

class PauseState : public GameState
{
public:
    bool init(Game* game) override;
};

class PlayState : public GameState
{
public:
    bool init(Game* game) override;
    void update(float deltaTime) override;
};

// The title screen: the main-menu picture, the music and a column of four image buttons that
// start a match, open the options or the credits, or quit.
#pragma once

#include "states/GameState.hpp"

class MainMenuState : public GameState
{
public:
    using GameState::GameState;

    bool init(StateHost* game) override;
};

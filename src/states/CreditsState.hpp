// The credits screen: the credits picture and a back button to the main menu. Unlike the other
// menus it leaves the music object inactive.
#pragma once

#include "states/GameState.hpp"

class CreditsState : public GameState
{
public:
    using GameState::GameState;

    bool init(StateHost* game) override;
};

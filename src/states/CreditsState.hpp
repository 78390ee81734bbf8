// The credits screen: the credits picture and a back button to the main menu. Unlike the other
// menus it leaves the music object inactive.
#pragma once

#include "states/GameState.hpp"

#include <memory>

namespace gui
{
class BitmapButton;
}

class CreditsState : public GameState
{
public:
    using GameState::GameState;

    bool init(Game* game) override;
};

// The back button of the credits and options screens: returns to the main menu.
std::shared_ptr<gui::BitmapButton> createBackButton(const StateContext& context);

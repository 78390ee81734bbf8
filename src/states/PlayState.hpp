// A match: entering it puts every arena object back to its spawn state and builds a corner
// portrait and score label per player; each frame it shows the scores and, once no player is
// left active, returns to the main menu. The play itself happens in the components.
#pragma once

#include "states/GameState.hpp"
#include "states/GamepadNotes.hpp"

#include <SFML/System/String.hpp>

#include <cstddef>
#include <memory>

namespace gui
{
class Label;
}

class PlayState : public GameState
{
public:
    using GameState::GameState;

    bool init(StateHost* game) override;
    void update(float deltaTime) override;

    bool isMatchOver() const { return matchOver; }
    // Score labels by the first to fourth player of the registry's player list.
    std::shared_ptr<gui::Label> getScoreLabel(std::size_t playerOrder) const;
    const MissingGamepadNotes& getGamepadNotes() const { return gamepadNotes; }

private:
    // True when, at the last check, there were players and none was active; kept across
    // matches, and cleared by the first check of the next one.
    bool matchOver = false;
    // Kept after the state is left, until the next match replaces them.
    std::shared_ptr<gui::Label> bottomLeftLabel;  // fourth player
    std::shared_ptr<gui::Label> bottomRightLabel; // third player
    std::shared_ptr<gui::Label> topLeftLabel;     // first player
    std::shared_ptr<gui::Label> topRightLabel;    // second player
    // The text written into a label each frame, kept so that writing it allocates nothing:
    // late in a long session every score changes every frame.
    sf::String scoreText;
    MissingGamepadNotes gamepadNotes;
};

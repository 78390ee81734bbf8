// A match: entering it puts every arena object back to its spawn state, builds a corner
// portrait, score label and dash gauge per player and counts 3, 2, 1, GO over the arena, while
// which nothing moves. From GO each frame shows the scores, greys out the portraits of players
// who are out, bursts where they were hit and plays the match's sounds; once no player is left
// active it goes to the results. The play itself happens in the components.
#pragma once

#include "states/GameState.hpp"
#include "states/GamepadNotes.hpp"

#include <SFML/System/String.hpp>

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class GameObject;

namespace gui
{
class Label;
class Widget;
} // namespace gui

// How a match ended, for the results screen.
struct MatchResult
{
    struct Entry
    {
        std::int32_t playerIndex; // 0 to 3; texts show it plus one
        std::int32_t score;
        bool winner; // among the last standing (several when they went out together)
    };
    std::vector<Entry> players; // in the registry's player order
};

class PlayState : public GameState
{
public:
    using GameState::GameState;

    bool init(StateHost* game) override;
    void update(float deltaTime) override;
    bool runsMatch() const override { return started; }

    bool isMatchOver() const { return matchOver; }
    // Score labels by the first to fourth player of the registry's player list.
    std::shared_ptr<gui::Label> getScoreLabel(std::size_t playerOrder) const;
    const MissingGamepadNotes& getGamepadNotes() const { return gamepadNotes; }
    // What the countdown shows now ("3", "2", "1", "GO"), empty once it has gone.
    std::string getCountdownText() const;
    // Whether the first to fourth player's portrait shows it out of the match.
    bool isShownOut(std::size_t playerOrder) const;
    // The filled share, 0 to 1, of the first to fourth player's dash gauge.
    float getDashGauge(std::size_t playerOrder) const;
    std::size_t getBurstCount() const { return bursts.size(); }
    // The last match that ended, or the current one so far.
    const MatchResult& getResult() const { return result; }

    // The countdown's steps, one a second; the match starts with GO, which stays a little longer.
    static constexpr float countdownStep = 1.f;
    static constexpr float goShown = 0.7f;

private:
    struct Burst
    {
        std::shared_ptr<gui::Widget> widget;
        float age;
    };

    void advanceCountdown(float deltaTime);
    void start();
    void showEvents();
    void showPlayers(const std::vector<std::shared_ptr<GameObject>>& players, float deltaTime);
    void recordKnockOuts(const std::vector<std::shared_ptr<GameObject>>& players);
    void finish(const std::vector<std::shared_ptr<GameObject>>& players);
    void playSound(const char* name) const;

    // True when, at the last check, there were players and none was active; kept across
    // matches, and cleared by the first check of the next one.
    bool matchOver = false;
    // Kept after the state is left, until the next match replaces them.
    std::shared_ptr<gui::Label> bottomLeftLabel;  // fourth player
    std::shared_ptr<gui::Label> bottomRightLabel; // third player
    std::shared_ptr<gui::Label> topLeftLabel;     // first player
    std::shared_ptr<gui::Label> topRightLabel;    // second player
    // By player order, like getScoreLabel.
    std::array<std::shared_ptr<gui::Label>, 4> outMarks;
    std::array<std::shared_ptr<gui::Widget>, 4> outPortraits;
    std::array<std::shared_ptr<gui::Label>, 4> dashFills;
    std::shared_ptr<gui::Label> countdownLabel;
    std::vector<Burst> bursts;
    // The text written into a label each frame, kept so that writing it allocates nothing:
    // late in a long session every score changes every frame.
    sf::String scoreText;
    MissingGamepadNotes gamepadNotes;

    float countdownTime = 0.f;
    int countdownShown = -1; // the step on screen: 0 to 2 for 3 to 1, 3 for GO, 4 when gone
    bool started = false;
    // The match's clock from GO, and when each player (by order) went out; negative while in.
    float matchTime = 0.f;
    std::array<float, 4> outAt{};
    // What each dash gauge shows, so that it is redrawn only while a dash recharges.
    std::array<float, 4> shownCharges{};
    MatchResult result;
};

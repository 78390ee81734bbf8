// The screen of a match: entering it begins the match (every arena object back to its spawn
// state, a countdown of 3, 2, 1, GO over the arena) and builds a corner portrait, score label
// and dash gauge per player. Each step it feeds the players' inputs to the match, then shows
// what the match tells: the countdown, the scores, greyed-out portraits of players who are out,
// bursts where they were hit and the match's sounds; once the match has ended it goes to the
// results. Every step's inputs go to the context's recording. A cued replay plays back instead
// of the devices, from its own seed and player count. The rules themselves are the match's.
#pragma once

#include "gameplay/Match.hpp"
#include "gameplay/MatchRecording.hpp"
#include "states/GameState.hpp"
#include "states/GamepadNotes.hpp"

#include <SFML/System/String.hpp>

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class GameObject;

namespace gui
{
class Label;
class Widget;
} // namespace gui

class PlayState : public GameState
{
public:
    using GameState::GameState;

    bool init(StateHost* game) override;
    void update(float deltaTime) override;
    bool runsMatch() const override;
    bool stepsWorld() const override { return true; }

    bool isMatchOver() const;
    // The next match plays this replay back: its inputs, not the devices'.
    void cueReplay(Replay replay);
    bool isPlayingBack() const { return playback.has_value(); }
    // Back from a pause: the presses made while the match stood still are dropped, so that none
    // of them acts when it goes on.
    void resume();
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
    // The last match that ended.
    const MatchResult& getResult() const;

    static constexpr float countdownStep = Match::countdownStep;
    static constexpr float goShown = Match::goShown;

private:
    struct Burst
    {
        std::shared_ptr<gui::Widget> widget;
        float age;
    };

    MatchInputs takeInputs() const;
    // The devices' inputs, or the replay's; false when the replay ran out before the match's end.
    bool nextInputs(MatchInputs& inputs);
    // Plays the match's events; true when one of them ended the match.
    bool showEvents();
    void showCountdown();
    void showPlayers(float deltaTime);
    void finish();
    void playSound(const char* name) const;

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
    std::optional<Replay> cued;
    std::optional<MatchPlayback> playback;

    int countdownShown = -1; // the step the label shows, as the match counts them
    // What each dash gauge shows, so that it is redrawn only while a dash recharges.
    std::array<float, 4> shownCharges{};
};

// The results of the match that just ended, over the "Gameover" picture: who won (the last
// player standing; in a one-player match the score), every player's final score, and Retry
// (a new match at once), Watch replay (the match just played, once more, when the context
// records matches) or Main menu. The music goes on.
#pragma once

#include "states/GameState.hpp"

#include <string>
#include <vector>

struct MatchResult;

class DeathState : public GameState
{
public:
    using GameState::GameState;

    bool init(StateHost* game) override;

    // The headline and the score lines the screen shows for a result.
    static std::string headline(const MatchResult& result);
    static std::vector<std::string> scoreLines(const MatchResult& result);
};

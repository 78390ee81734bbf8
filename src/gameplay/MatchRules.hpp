// The settings that change how a match plays, and their hash: a replay is played back only
// under the rules it was recorded with. What does not change play (the frame rate limit, the
// keys, the volume) is no rule; the player count is kept by the replay on its own.
#pragma once

#include <cstdint>
#include <string>

struct MatchRules
{
    // The length of one fixed step of the simulation.
    float stepSeconds = 0.f;
};

// One "name value" line per rule, in a fixed order, each value written so that it reads back
// exactly: the same rules always give the same text. A new rule adds a line.
std::string describeRules(const MatchRules& rules);
// hashBytes of describeRules.
std::uint64_t matchRulesHash(const MatchRules& rules);

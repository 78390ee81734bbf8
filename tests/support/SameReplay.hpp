// Compares two replays to the bit, for the replay tests and the replay fuzzer: directions are
// compared by the bits of their floats, so 0 and -0 differ, as they do in a match.
#pragma once

#include "gameplay/Replay.hpp"

#include <cstring>
#include <string>

namespace replayTesting
{
inline bool sameBits(float a, float b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// Empty when the replays are the same, else what differs first.
inline std::string replayDifference(const Replay& a, const Replay& b)
{
    if (a.gameVersion != b.gameVersion)
        return "game version \"" + a.gameVersion + "\" / \"" + b.gameVersion + "\"";
    if (a.mapHash != b.mapHash || a.rulesHash != b.rulesHash || a.finalHash != b.finalHash)
        return "hashes";
    if (a.seed != b.seed)
        return "seed";
    if (a.playerCount != b.playerCount)
        return "player count";
    if (a.steps.size() != b.steps.size())
        return "step count " + std::to_string(a.steps.size()) + " / " + std::to_string(b.steps.size());
    for (std::size_t step = 0; step < a.steps.size(); ++step)
        for (std::size_t player = 0; player < a.steps[step].size(); ++player)
        {
            const PlayerInput& x = a.steps[step][player];
            const PlayerInput& y = b.steps[step][player];
            if (x.dash != y.dash || x.deflect != y.deflect || !sameBits(x.direction.x, y.direction.x) ||
                !sameBits(x.direction.y, y.direction.y))
                return "step " + std::to_string(step) + ", player " + std::to_string(player);
        }
    return std::string();
}
} // namespace replayTesting

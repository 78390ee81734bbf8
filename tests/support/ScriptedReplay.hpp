// A replay of a match played by a script, for the replay tests and the file-size benchmark.
#pragma once

#include "gameplay/Replay.hpp"

#include <cstdint>

namespace replayTesting
{
inline constexpr int stepsPerSecond = 60;
inline constexpr float diagonal = 0.70710678f;

// A keyboard match played by a script: each player changes keys about four times a second,
// holds deflect now and then, and presses dash about once every two seconds (true for one step).
inline Replay scriptedMatch(int seconds, std::int32_t players, std::uint32_t seed)
{
    const sf::Vector2f headings[] = {{0.f, 0.f},
                                     {1.f, 0.f},
                                     {-1.f, 0.f},
                                     {0.f, 1.f},
                                     {0.f, -1.f},
                                     {diagonal, diagonal},
                                     {-diagonal, diagonal},
                                     {diagonal, -diagonal},
                                     {-diagonal, -diagonal}};
    Replay replay;
    replay.gameVersion = "0.1.0";
    replay.mapHash = 0x0123456789ABCDEFULL;
    replay.rulesHash = 0xFEDCBA9876543210ULL;
    replay.seed = seed;
    replay.playerCount = players;
    replay.finalHash = 0xA5A5A5A55A5A5A5AULL;
    std::uint32_t state = seed;
    const auto next = [&state](std::uint32_t below) {
        state = state * 1664525u + 1013904223u;
        return (state >> 8) % below;
    };
    MatchInputs held{};
    for (int step = 0; step < seconds * stepsPerSecond; ++step)
    {
        MatchInputs inputs = held;
        for (std::int32_t player = 0; player < players; ++player)
        {
            if (next(15) == 0)
                held[player].direction = headings[next(9)];
            if (next(60) == 0)
                held[player].deflect = !held[player].deflect;
            inputs[player] = held[player];
            inputs[player].dash = next(120) == 0;
        }
        replay.steps.push_back(inputs);
    }
    return replay;
}
} // namespace replayTesting

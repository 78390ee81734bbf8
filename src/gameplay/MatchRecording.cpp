/*
 * Gathers a match's inputs in current and moves the whole into lastMatch at its end, so a match
 * under way never disturbs the last one.
 */
#include "gameplay/MatchRecording.hpp"

std::string replayRefusal(const Replay& replay, const ReplayStamp& stamp)
{
    if (replay.mapHash != stamp.mapHash)
        return "made for another map";
    if (replay.rulesHash != stamp.rulesHash)
        return "made for other rules";
    return {};
}

bool otherVersion(const Replay& replay, const ReplayStamp& stamp) { return replay.gameVersion != stamp.gameVersion; }

void MatchRecording::begin(std::int32_t playerCount, std::uint32_t seed)
{
    current = Replay();
    current.gameVersion = stamp.gameVersion;
    current.mapHash = stamp.mapHash;
    current.rulesHash = stamp.rulesHash;
    current.playerCount = playerCount;
    current.seed = seed;
    recording = true;
}

void MatchRecording::record(const MatchInputs& inputs)
{
    if (recording)
        current.steps.push_back(inputs);
}

void MatchRecording::end(std::uint64_t finalHash)
{
    if (!recording)
        return;
    recording = false;
    current.finalHash = finalHash;
    lastMatch = std::move(current);
    // The move leaves current in an unspecified state, so it is replaced with an empty replay.
    current = Replay();
    // Called last, so a listener that asks for getLastMatch, or begins a new recording, finds this
    // one already put away.
    if (onEnded)
        onEnded(*lastMatch);
}

bool MatchPlayback::next(MatchInputs& inputs)
{
    if (position >= replay.steps.size())
        return false;
    inputs = replay.steps[position++];
    return true;
}

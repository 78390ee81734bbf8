// Recording matches and playing them back. The recording takes every step's inputs of the
// match being played, stamped with what the run plays under (game version, map, rules), and
// keeps the last match that ended; a match left before its end replaces nothing. A playback
// hands a replay's inputs out step by step.
#pragma once

#include "gameplay/PlayerInput.hpp"
#include "gameplay/Replay.hpp"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

// What this run's matches are played under, and so what a replay must have been recorded under.
struct ReplayStamp
{
    std::string gameVersion;
    std::uint64_t mapHash = 0;
    std::uint64_t rulesHash = 0;
};

// Why a replay cannot be played under the stamp ("made for another map", "made for other
// rules"); empty when it can. Another game version plays: see otherVersion.
std::string replayRefusal(const Replay& replay, const ReplayStamp& stamp);
bool otherVersion(const Replay& replay, const ReplayStamp& stamp);

class MatchRecording
{
public:
    using Ended = std::function<void(const Replay&)>;

    explicit MatchRecording(ReplayStamp stamp) : stamp(std::move(stamp)) {}

    // Told of every match that ends, once it is the last match.
    void setOnEnded(Ended listener) { onEnded = std::move(listener); }

    // A new match of that many players from that seed: what was being recorded is dropped.
    void begin(std::int32_t playerCount, std::uint32_t seed);
    // One step's inputs, as handed to the match; nothing before the first begin or after end.
    void record(const MatchInputs& inputs);
    // The match ended in the state of that hash: it becomes the last match.
    void end(std::uint64_t finalHash);

    // The last match that ended; empty before the first.
    const std::optional<Replay>& getLastMatch() const { return lastMatch; }
    const ReplayStamp& getStamp() const { return stamp; }

private:
    ReplayStamp stamp;
    Replay current;
    bool recording = false;
    std::optional<Replay> lastMatch;
    Ended onEnded;
};

// A replay's inputs, one step after another.
class MatchPlayback
{
public:
    explicit MatchPlayback(Replay replay) : replay(std::move(replay)) {}

    // The next step's inputs; false once they have run out.
    bool next(MatchInputs& inputs);
    const Replay& getReplay() const { return replay; }

private:
    Replay replay;
    std::size_t position = 0;
};

// A recorded match: what it was started with and the inputs of every fixed step, so that a
// match started alike and fed the same inputs plays it again exactly. The directions are kept
// as the bits of their floats, so a replay reproduces them bit for bit (negative zero too).
//
// The file, every number little-endian:
//
//   offset     size  field
//   0          4     magic "TVRP"
//   4          4     format version (u32), 1
//   8          8     map hash (u64): hashBytes of the map file's bytes
//   16         8     rules hash (u64): hash of the play-relevant settings
//   24         8     final hash (u64): the match's state hash at its end, 0 when unknown
//   32         4     seed (u32)
//   36         4     step count (u32), at most 6 hours of 60 steps a second
//   40         4     body size b (u32): bytes of the compressed step records
//   44         1     player count (u8), 1 to 4
//   45         1     game version length n (u8), at most 64
//   46         8     header check (u64): hashBytes of bytes 0 to 45
//   54         n     game version, e.g. "0.1.0"
//   54+n       b     step records, one zstd frame
//   54+n+b     8     checksum (u64): hashBytes of every byte before it
//
// The step records, decompressed, are runs of unchanged input, one after another: a run length
// (LEB128 varint, at least 1), then for each player taking part a flags byte (1 dash, 2 deflect,
// other bits 0) and the direction's x and y as the bits of IEEE floats (u32 each; finite). The
// run lengths add up to the step count. Players not taking part are not stored: their input is
// the default PlayerInput.
//
// The fixed-size header has a check of its own, so its lengths can be trusted before the rest
// is read: a file shorter than they say is "truncated", any other damage is "corrupt". A file
// of at most 64 MiB whose step records decompress to at most 64 MiB is read; every replay
// within the step cap fits both.
#pragma once

#include "gameplay/PlayerInput.hpp"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

struct Replay
{
    static constexpr std::uint32_t formatVersion = 1;
    std::string gameVersion;        // the game's version string, e.g. "0.1.0"
    std::uint64_t mapHash = 0;      // hashBytes of the map file's bytes
    std::uint64_t rulesHash = 0;    // hash of the play-relevant settings
    std::uint32_t seed = 1;         // the match's random seed
    std::int32_t playerCount = 1;   // players 0 .. playerCount-1 take part (1 to 4)
    std::vector<MatchInputs> steps; // one record per fixed step from the match's start
    std::uint64_t finalHash = 0;    // the match's state hash at its end; 0 when unknown
};

// The file's bytes. A game version longer than 64 bytes is cut there; the inputs of players
// not taking part are left out. A replay decodeReplay would refuse (a player count outside
// 1 to 4, more steps than the cap, a direction that is not finite) is written all the same,
// and saveReplay refuses it.
std::vector<char> encodeReplay(const Replay& replay);

// False, replay untouched, with a short reason for a log line: "truncated", "corrupt",
// "too large", "format version N (this game reads 1)" or "not a replay file".
bool decodeReplay(const char* data, std::size_t size, Replay& replay, std::string& reason);

// The whole file or nothing, read without blocking and only when it is a regular file within
// the size cap; otherwise false with describe(problem) or decodeReplay's reason.
bool loadReplay(const std::string& path, Replay& replay, std::string& reason);

// Written to a temporary file beside path, then renamed over it: a failed write leaves nothing
// half-written and keeps an older file as it was. False with a reason when it cannot be
// written, or when the replay would not read back.
bool saveReplay(const std::string& path, const Replay& replay, std::string& reason);

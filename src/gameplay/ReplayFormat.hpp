// The replay file's layout and limits (Replay.hpp describes the file), and two seams through
// which tests and the fuzzer make files the writer never would: with lying fields, or with
// step records of their own.
#pragma once

#include "gameplay/Replay.hpp"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace replayFormat
{
constexpr char magic[] = {'T', 'V', 'R', 'P'};
constexpr std::size_t versionOffset = 4;
constexpr std::size_t bodySizeOffset = 40;
constexpr std::size_t headerCheckOffset = 46;
// The fixed-size header, its check included; the game version follows it.
constexpr std::size_t headerBytes = headerCheckOffset + 8;
constexpr std::size_t checksumBytes = 8;

constexpr std::size_t maxGameVersionBytes = 64;
constexpr std::uint32_t maxSteps = 6 * 60 * 60 * 60;
constexpr std::uint64_t maxFileBytes = std::uint64_t(64) << 20;
constexpr std::uint64_t maxStepBytes = std::uint64_t(64) << 20;

// A file with the header fields of fields (its steps are not looked at), stepCount as its step
// count, and runs as its decompressed step records; compressed and sealed.
std::vector<char> packReplay(const Replay& fields, std::uint32_t stepCount, const std::vector<char>& runs);
// Recomputes the header check and the checksum of a file at least headerBytes + checksumBytes long.
void sealReplay(std::vector<char>& bytes);
} // namespace replayFormat

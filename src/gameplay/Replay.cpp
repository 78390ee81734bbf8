/*
 * Turns a match's recorded inputs into a compressed, checksummed byte image and back, and moves
 * that image to and from disk. Writing folds equal neighbouring steps into runs, compresses them,
 * lays the header around them and seals the result with two hashes. Reading goes the other way
 * through a chain of checks, ordered so that each length is verified before anything relies on it.
 * Saving runs the reader over its own output first. The caller's replay changes only when a decode
 * succeeds as a whole.
 */
#include "gameplay/Replay.hpp"

#include "base/FileReplacement.hpp"
#include "base/Hash.hpp"
#include "base/RegularFile.hpp"
#include "gameplay/ReplayFormat.hpp"

#include <zstd.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>

using namespace replayFormat;

namespace
{
// Each offset is the one before plus that field's size: the step count at 36 takes 4 bytes, the
// body size sits at 40 (ReplayFormat.hpp), the player count at 44. packReplay appends the fields
// in this same order, so both must change together.
constexpr std::size_t mapHashOffset = 8;
constexpr std::size_t rulesHashOffset = 16;
constexpr std::size_t finalHashOffset = 24;
constexpr std::size_t seedOffset = 32;
constexpr std::size_t stepCountOffset = 36;
constexpr std::size_t playerCountOffset = 44;
constexpr std::size_t gameVersionLengthOffset = 45;

constexpr std::uint8_t dashFlag = 1;
constexpr std::uint8_t deflectFlag = 2;
// A flags byte and two floats.
constexpr std::size_t inputBytes = 9;
// The most a step can take in the records: a run of one step (a one-byte length) for each.
constexpr std::uint64_t maxBytesPerStep = 1 + inputBytes * maxPlayers;
// 1,296,000 steps of at most 37 bytes make 47,952,000, below the cap of 67,108,864.
static_assert(maxSteps * maxBytesPerStep <= maxStepBytes, "every replay within the step cap decompresses");
// Takes zstd's worst case, step records that do not shrink at all, plus the longest game version.
static_assert(headerBytes + maxGameVersionBytes + ZSTD_COMPRESSBOUND(maxSteps * maxBytesPerStep) + checksumBytes <=
                  maxFileBytes,
              "every replay within the step cap fits the file cap");

// A 3-minute match in about 13 KiB and a few milliseconds (level 19: 9 KiB, but 20 times slower,
// which a 6-hour match would feel).
constexpr int compressionLevel = 9;

// The helpers below return one of these on failure and nullptr on success; decodeInto turns it
// into a string, where empty means success.
const char* const truncated = "truncated";
const char* const corrupt = "corrupt";
const char* const tooLarge = "too large";
const char* const notReplay = "not a replay file";

// Lowest byte first, by shifts, so the file is the same whatever the machine's byte order: the u32
// 0x01020304 becomes 04 03 02 01. The type of value sets how many bytes are written, so callers
// cast to the field's width.
template <class T>
void append(std::vector<char>& bytes, T value)
{
    for (std::size_t byte = 0; byte < sizeof value; ++byte)
        bytes.push_back(static_cast<char>((static_cast<std::uint64_t>(value) >> (8 * byte)) & 0xFF));
}

// Like append, but overwrites bytes that must already exist.
template <class T>
void store(std::vector<char>& bytes, std::size_t offset, T value)
{
    for (std::size_t byte = 0; byte < sizeof value; ++byte)
        bytes[offset + byte] = static_cast<char>((static_cast<std::uint64_t>(value) >> (8 * byte)) & 0xFF);
}

// The reverse of append. Going byte by byte also allows unaligned positions, which the 9-byte
// inputs bring about. It checks no bounds: the caller must know that sizeof(T) bytes are there.
template <class T>
T load(const unsigned char* bytes)
{
    std::uint64_t value = 0;
    for (std::size_t byte = 0; byte < sizeof(T); ++byte)
        value |= static_cast<std::uint64_t>(bytes[byte]) << (8 * byte);
    return static_cast<T>(value);
}

std::uint32_t bitsOf(float value)
{
    std::uint32_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

float floatOf(std::uint32_t bits)
{
    float value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

// Same bits, not same value: 0 and -0 are different inputs to keep.
bool sameInput(const PlayerInput& a, const PlayerInput& b)
{
    return a.dash == b.dash && a.deflect == b.deflect && bitsOf(a.direction.x) == bitsOf(b.direction.x) &&
           bitsOf(a.direction.y) == bitsOf(b.direction.y);
}

// The clamp keeps encodeRuns within a step's four inputs: a count of 5 stores four, a negative one
// none.
std::size_t playersStored(std::int32_t playerCount)
{
    return static_cast<std::size_t>(std::clamp<std::int32_t>(playerCount, 0, maxPlayers));
}

// Seven bits per byte, lowest first, the top bit set while more follow: 300 becomes AC 02.
void appendVarint(std::vector<char>& bytes, std::uint32_t value)
{
    while (value >= 0x80)
    {
        bytes.push_back(static_cast<char>((value & 0x7F) | 0x80));
        value >>= 7;
    }
    bytes.push_back(static_cast<char>(value));
}

// Only the shortest form of each number, so the step records' size has a bound.
bool readVarint(const unsigned char*& at, const unsigned char* end, std::uint32_t& value)
{
    value = 0;
    for (int shift = 0; shift < 32; shift += 7)
    {
        if (at == end)
            return false;
        const unsigned byte = *at++;
        // The fifth byte has room for bits 28 to 31 only. A larger value would overflow 32 bits,
        // and a set top bit, asking for a sixth byte, is refused by the same test.
        if (shift == 28 && byte > 0x0F)
            return false;
        value |= static_cast<std::uint32_t>(byte & 0x7F) << shift;
        // A last byte of zero adds nothing, so the number had a shorter form: 81 00 is refused
        // because 1 is written 01. A single 00 is a proper zero.
        if ((byte & 0x80) == 0)
            return byte != 0 || shift == 0;
    }
    return false;
}

// Cuts the steps into the longest runs equal to their first step. With two players, steps A A A B
// become a 3 with A's inputs and a 1 with B's, 38 bytes in all. Differences in seats beyond the
// player count do not end a run, as they are not stored. No steps give no bytes.
std::vector<char> encodeRuns(const Replay& replay)
{
    const std::size_t players = playersStored(replay.playerCount);
    const auto sameStep = [players](const MatchInputs& a, const MatchInputs& b) {
        for (std::size_t player = 0; player < players; ++player)
            if (!sameInput(a[player], b[player]))
                return false;
        return true;
    };
    std::vector<char> runs;
    const auto& steps = replay.steps;
    for (std::size_t start = 0; start < steps.size();)
    {
        std::size_t end = start + 1;
        // The cap on the length keeps it within the varint's 32 bits.
        while (end < steps.size() && end - start < UINT32_MAX && sameStep(steps[end], steps[start]))
            ++end;
        appendVarint(runs, static_cast<std::uint32_t>(end - start));
        for (std::size_t player = 0; player < players; ++player)
        {
            const PlayerInput& input = steps[start][player];
            append<std::uint8_t>(runs, (input.dash ? dashFlag : 0) | (input.deflect ? deflectFlag : 0));
            append(runs, bitsOf(input.direction.x));
            append(runs, bitsOf(input.direction.y));
        }
        start = end;
    }
    return runs;
}

// Calls visit(length, inputs) for each run of the step records; nullptr when they all read.
template <class Visit>
const char* forEachRun(const std::vector<char>& runs, std::size_t players, Visit visit)
{
    const auto* at = reinterpret_cast<const unsigned char*>(runs.data());
    const auto* end = at + runs.size();
    while (at != end)
    {
        std::uint32_t length = 0;
        // The order matters: readVarint moves at forward, and only then is the rest measured. That
        // one test covers every player's input, so the loads below stay inside the buffer. A zero
        // length is refused because a run holds at least one step.
        if (!readVarint(at, end, length) || length == 0 || static_cast<std::size_t>(end - at) < players * inputBytes)
            return corrupt;
        // Seats beyond the player count keep this default input.
        MatchInputs inputs{};
        for (std::size_t player = 0; player < players; ++player)
        {
            const std::uint8_t flags = *at;
            const float x = floatOf(load<std::uint32_t>(at + 1));
            const float y = floatOf(load<std::uint32_t>(at + 5));
            at += inputBytes;
            if ((flags & ~(dashFlag | deflectFlag)) != 0 || !std::isfinite(x) || !std::isfinite(y))
                return corrupt;
            inputs[player] = PlayerInput{{x, y}, (flags & dashFlag) != 0, (flags & deflectFlag) != 0};
        }
        // A visitor returns false to stop the walk, which then counts as corrupt.
        if (!visit(length, inputs))
            return corrupt;
    }
    return nullptr;
}

// The steps the records hold; checked whole before the steps are made, so that a lying step
// count allocates nothing.
const char* readSteps(const std::vector<char>& runs, std::uint32_t stepCount, std::size_t players,
                      std::vector<MatchInputs>& steps)
{
    std::uint64_t total = 0;
    // The first pass only adds up lengths. The 64-bit total cannot wrap, as the walk ends once it
    // exceeds the step count.
    const char* problem = forEachRun(runs, players, [&](std::uint32_t length, const MatchInputs&) {
        total += length;
        return total <= stepCount;
    });
    if (problem)
        return problem;
    if (total != stepCount)
        return corrupt;
    // The total is proven by now, so this reserves exactly what the second pass fills in.
    steps.reserve(stepCount);
    return forEachRun(runs, players, [&](std::uint32_t length, const MatchInputs& inputs) {
        steps.insert(steps.end(), length, inputs);
        return true;
    });
}

// One zstd frame, decompressed to at most limit bytes; the buffer grows with what really comes
// out, whatever the frame's header claims.
const char* decompress(const unsigned char* body, std::size_t size, std::size_t limit, std::vector<char>& output)
{
    // A claimed size serves only to refuse early; a frame that claims none is held to the limit by
    // the loop below.
    const auto declared = ZSTD_getFrameContentSize(body, size);
    if (declared == ZSTD_CONTENTSIZE_ERROR)
        return corrupt;
    if (declared != ZSTD_CONTENTSIZE_UNKNOWN && declared > maxStepBytes)
        return tooLarge;
    if (declared != ZSTD_CONTENTSIZE_UNKNOWN && declared > limit)
        return corrupt;
    const std::unique_ptr<ZSTD_DCtx, decltype(&ZSTD_freeDCtx)> context(ZSTD_createDCtx(), &ZSTD_freeDCtx);
    if (!context)
        return tooLarge;
    ZSTD_inBuffer in{body, size, 0};
    std::size_t used = 0;
    // Any non-zero start gets the loop going; zstd returns 0 once the frame is complete and
    // flushed.
    std::size_t pending = 1;
    while (pending != 0)
    {
        if (used == output.size())
        {
            // More than the step records can need.
            if (used > limit)
                return corrupt;
            // Starts at 64 KiB and doubles, up to one byte past the limit. That spare byte is what
            // reveals excess output: with a limit of 190 the buffer stops at 191, and filling it
            // means corrupt.
            output.resize(std::min(std::max<std::size_t>(2 * used, 1 << 16), limit + 1));
        }
        ZSTD_outBuffer out{output.data() + used, output.size() - used, 0};
        pending = ZSTD_decompressStream(context.get(), &out, &in);
        if (ZSTD_isError(pending))
            return corrupt;
        // Used-up input is an error only if the output still had room: with a full buffer, zstd
        // may hold bytes it has yet to hand over, so the loop goes round again.
        used += out.pos;
        // The frame stops before its end.
        if (pending != 0 && in.pos == in.size && out.pos < out.size)
            return corrupt;
    }
    // Input left over after the frame is refused too, so the body is exactly one frame.
    if (used > limit || in.pos != in.size)
        return corrupt;
    output.resize(used);
    return nullptr;
}

// An empty text when the file reads, else the reason it does not.
std::string decodeInto(const unsigned char* bytes, std::size_t size, Replay& replay)
{
    if (size > maxFileBytes)
        return tooLarge;
    if (size == 0)
        return truncated;
    // Compares only as many bytes as there are: "TV" passes here and is reported as truncated
    // below, while "TX" is not a replay file.
    if (std::memcmp(bytes, magic, std::min(size, sizeof magic)) != 0)
        return notReplay;
    if (size < versionOffset + sizeof(std::uint32_t))
        return truncated;
    // Read before the header check, so a file of another format version is reported by its number,
    // not as corrupt.
    const auto version = load<std::uint32_t>(bytes + versionOffset);
    if (version != Replay::formatVersion)
        return "format version " + std::to_string(version) + " (this game reads " +
               std::to_string(Replay::formatVersion) + ")";
    if (size < headerBytes)
        return truncated;
    if (load<std::uint64_t>(bytes + headerCheckOffset) != hashBytes(bytes, headerCheckOffset))
        return corrupt;

    const auto stepCount = load<std::uint32_t>(bytes + stepCountOffset);
    const auto bodySize = load<std::uint32_t>(bytes + bodySizeOffset);
    const std::size_t players = bytes[playerCountOffset];
    const std::size_t versionLength = bytes[gameVersionLengthOffset];
    if (players < 1 || players > maxPlayers || versionLength > maxGameVersionBytes)
        return corrupt;
    if (stepCount > maxSteps)
        return tooLarge;
    // Summed in 64 bits, so a body size near 4 GiB cannot wrap round to a small total.
    const std::uint64_t fileSize = headerBytes + versionLength + std::uint64_t(bodySize) + checksumBytes;
    if (fileSize > maxFileBytes)
        return tooLarge;
    if (size < fileSize)
        return truncated;
    if (size > fileSize)
        return corrupt;
    // Comes after the exact size test, since the checksum is found by counting back from the end.
    if (load<std::uint64_t>(bytes + size - checksumBytes) != hashBytes(bytes, size - checksumBytes))
        return corrupt;

    std::vector<char> runs;
    const unsigned char* body = bytes + headerBytes + versionLength;
    // The limit assumes a run for every step: 10 steps of two players need at most 10 * 19 = 190
    // bytes. Longer lengths never exceed it, as a two-byte one already stands for at least 128
    // steps.
    if (const char* problem = decompress(body, bodySize, stepCount * (1 + inputBytes * players), runs))
        return problem;
    if (const char* problem = readSteps(runs, stepCount, players, replay.steps))
        return problem;
    replay.gameVersion.assign(reinterpret_cast<const char*>(bytes + headerBytes), versionLength);
    replay.mapHash = load<std::uint64_t>(bytes + mapHashOffset);
    replay.rulesHash = load<std::uint64_t>(bytes + rulesHashOffset);
    replay.finalHash = load<std::uint64_t>(bytes + finalHashOffset);
    replay.seed = load<std::uint32_t>(bytes + seedOffset);
    replay.playerCount = static_cast<std::int32_t>(players);
    return std::string();
}
} // namespace

namespace replayFormat
{
std::vector<char> packReplay(const Replay& fields, std::uint32_t stepCount, const std::vector<char>& runs)
{
    std::vector<char> body(ZSTD_compressBound(runs.size()));
    // The buffer has zstd's own worst-case size, so compression cannot fail for lack of room.
    std::size_t bodySize = ZSTD_compress(body.data(), body.size(), runs.data(), runs.size(), compressionLevel);
    // Only when zstd finds no memory: an empty body, which the reader refuses.
    if (ZSTD_isError(bodySize))
        bodySize = 0;
    // Cut here so that its length fits the one-byte field and passes the reader's cap.
    const std::string version = fields.gameVersion.substr(0, maxGameVersionBytes);

    std::vector<char> file(std::begin(magic), std::end(magic));
    file.reserve(headerBytes + version.size() + bodySize + checksumBytes);
    append(file, Replay::formatVersion);
    append(file, fields.mapHash);
    append(file, fields.rulesHash);
    append(file, fields.finalHash);
    append(file, fields.seed);
    append(file, stepCount);
    append(file, static_cast<std::uint32_t>(bodySize));
    append(file, static_cast<std::uint8_t>(fields.playerCount));
    append(file, static_cast<std::uint8_t>(version.size()));
    // Holds the header check's place, as the zero after the body does for the checksum; sealReplay
    // fills in both.
    append(file, std::uint64_t(0));
    file.insert(file.end(), version.begin(), version.end());
    // Copies bodySize bytes only; the rest of the buffer is unused room.
    file.insert(file.end(), body.begin(), body.begin() + static_cast<std::ptrdiff_t>(bodySize));
    append(file, std::uint64_t(0));
    sealReplay(file);
    return file;
}

void sealReplay(std::vector<char>& bytes)
{
    // The header check must be stored first, because the checksum covers it.
    store(bytes, headerCheckOffset, hashBytes(bytes.data(), headerCheckOffset));
    const std::size_t checked = bytes.size() - checksumBytes;
    store(bytes, checked, hashBytes(bytes.data(), checked));
}
} // namespace replayFormat

std::vector<char> encodeReplay(const Replay& replay)
{
    return packReplay(replay, static_cast<std::uint32_t>(replay.steps.size()), encodeRuns(replay));
}

bool decodeReplay(const char* data, std::size_t size, Replay& replay, std::string& reason)
{
    // Decoding fills a local replay, moved out only on success, so a failure halfway leaves the
    // caller's as it was.
    Replay decoded;
    std::string problem = decodeInto(reinterpret_cast<const unsigned char*>(data), size, decoded);
    if (!problem.empty())
    {
        reason = std::move(problem);
        return false;
    }
    replay = std::move(decoded);
    return true;
}

bool loadReplay(const std::string& path, Replay& replay, std::string& reason)
{
    std::vector<char> bytes;
    const FileProblem problem = readRegularFile(path, maxFileBytes, bytes);
    if (problem != FileProblem::None)
    {
        reason = describe(problem);
        return false;
    }
    return decodeReplay(bytes.data(), bytes.size(), replay, reason);
}

bool saveReplay(const std::string& path, const Replay& replay, std::string& reason)
{
    const auto bytes = encodeReplay(replay);
    Replay readBack;
    std::string why;
    // Checked before the disk is touched, so an unreadable replay never replaces an older file.
    if (!decodeReplay(bytes.data(), bytes.size(), readBack, why))
    {
        reason = "not a valid replay (" + why + ")";
        return false;
    }
    switch (replaceFileContent(replacedFile(path), bytes.data(), bytes.size()))
    {
    case Replacement::Replaced: return true;
    case Replacement::NoTemporaryFile: reason = "the folder is missing or cannot be written"; break;
    case Replacement::Failed: reason = "the file could not be written"; break;
    }
    return false;
}

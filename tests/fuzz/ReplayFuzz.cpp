// Fuzzes the replay reader. Each input is read three ways: as a file as it stands; with its
// header check and checksum recomputed, so that mutations get past them; and as the step records
// of a file whose player count and step count come from the input's first five bytes. Nothing
// may crash, leak or allocate beyond the caps, a refusal gives one of the reader's reasons, and
// a replay that reads, written again, reads back the same to the bit.
#include "../support/SameReplay.hpp"
#include "FuzzSupport.hpp"
#include "gameplay/Replay.hpp"
#include "gameplay/ReplayFormat.hpp"

#include <cstdint>
#include <string>
#include <vector>

namespace
{
using fuzz::check;
using fuzz::discardLog;

bool isReason(const std::string& reason)
{
    return reason == "truncated" || reason == "corrupt" || reason == "too large" || reason == "not a replay file" ||
           reason.rfind("format version ", 0) == 0;
}

void checkRead(const std::vector<char>& file)
{
    Replay replay;
    std::string reason;
    if (!decodeReplay(file.data(), file.size(), replay, reason))
    {
        check(isReason(reason), "refused with an unknown reason", reason);
        return;
    }
    const auto rewritten = encodeReplay(replay);
    Replay reread;
    check(decodeReplay(rewritten.data(), rewritten.size(), reread, reason), "a rewritten replay does not read", reason);
    const std::string difference = replayTesting::replayDifference(reread, replay);
    check(difference.empty(), "a rewrite changed the replay", difference);
}

// The input as a file whose checks hold, when it is long enough to have them.
void checkResealed(std::vector<char> file)
{
    if (file.size() < replayFormat::headerBytes + replayFormat::checksumBytes)
        return;
    replayFormat::sealReplay(file);
    checkRead(file);
}

// The input's first bytes as a player count and a step count, the rest as step records.
void checkRecords(const std::uint8_t* data, std::size_t size)
{
    constexpr std::size_t fieldBytes = 5;
    if (size < fieldBytes)
        return;
    Replay fields;
    fields.gameVersion = "fuzz";
    fields.playerCount = data[0] % (maxPlayers + 2);
    std::uint32_t stepCount = 0;
    for (std::size_t byte = 0; byte < 4; ++byte)
        stepCount |= static_cast<std::uint32_t>(data[1 + byte]) << (8 * byte);
    const std::vector<char> runs(data + fieldBytes, data + size);
    checkRead(replayFormat::packReplay(fields, stepCount, runs));
}
} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    discardLog();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::vector<char> file(data, data + size);
    checkRead(file);
    checkResealed(file);
    checkRecords(data, size);
    return 0;
}

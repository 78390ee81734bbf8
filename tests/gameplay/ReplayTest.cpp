/*
 * Checks that replays come through encoding, decoding, saving and loading bit for bit, and that
 * damaged or forged files are refused with the right reason. Two generators supply the material: a
 * pseudo-random keyboard match and a grid of awkward stick values. The encoding tests work on
 * bytes in memory, the fixture's tests in a temporary folder of their own, and the last test on
 * seed files kept in the source tree. replayDifference does the comparing and reports nothing for
 * equal replays.
 */
#include "gameplay/Replay.hpp"

#include "base/RegularFile.hpp"
#include "gameplay/ReplayFormat.hpp"
#include "support/SameReplay.hpp"

#include <unistd.h>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <limits>
#include <string>
#include <vector>

namespace
{
namespace fs = std::filesystem;
using replayTesting::replayDifference;

constexpr int stepsPerSecond = 60;
constexpr float diagonal = 0.70710678f;

// A keyboard match played by a script: each player changes keys about four times a second,
// holds deflect now and then, and presses dash about once every two seconds (true for one step).
Replay scriptedMatch(int seconds, std::int32_t players, std::uint32_t seed)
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
    // The match depends on the seed, the constants, the headings table and the order of the calls
    // to next. The fuzzer's seed files are compared with this output, so changing any of these
    // fails the seed test until the files are written again.
    std::uint32_t state = seed;
    const auto next = [&state](std::uint32_t below) {
        // The unsigned arithmetic is meant to wrap. The lowest eight bits are dropped because the
        // low bits of such a generator repeat after short periods.
        state = state * 1664525u + 1013904223u;
        return (state >> 8) % below;
    };
    MatchInputs held{};
    for (int step = 0; step < seconds * stepsPerSecond; ++step)
    {
        MatchInputs inputs = held;
        for (std::int32_t player = 0; player < players; ++player)
        {
            // One chance in 15 at 60 steps a second makes about four changes a second; the 60 and
            // 120 below work the same way.
            if (next(15) == 0)
                held[player].direction = headings[next(9)];
            if (next(60) == 0)
                held[player].deflect = !held[player].deflect;
            inputs[player] = held[player];
            // Set on this step's copy and not in held, so a dash does not carry over to the next
            // step.
            inputs[player].dash = next(120) == 0;
        }
        replay.steps.push_back(inputs);
    }
    return replay;
}

// Stick positions between the headings and both zeros, side by side so that a run merged by
// value rather than by bits would show.
Replay stickMatch()
{
    Replay replay;
    replay.gameVersion = "0.1.0-stick";
    replay.seed = 0xFFFFFFFFu;
    replay.playerCount = 3;
    // Nine values on each axis give 81 steps. 0 and -0 are neighbours at both ends and compare
    // equal, so some steps in a row differ in sign bits alone.
    const float values[] = {0.f,  -0.f, 0.3127f, -0.999999f, 1.f, -1.f, std::numeric_limits<float>::denorm_min(),
                            -0.f, 0.f};
    for (const float x : values)
        for (const float y : values)
        {
            MatchInputs inputs{};
            inputs[0].direction = {x, y};
            inputs[1].direction = {y, -x};
            inputs[1].deflect = true;
            inputs[2].direction = {x * 0.5f, y};
            inputs[2].dash = x > 0.f;
            replay.steps.push_back(inputs);
        }
    return replay;
}

Replay decoded(const std::vector<char>& bytes)
{
    Replay replay;
    std::string reason;
    // A failure is recorded with its reason and the function goes on, since it has to return a
    // Replay.
    EXPECT_TRUE(decodeReplay(bytes.data(), bytes.size(), replay, reason)) << reason;
    return replay;
}

// The step records as the writer lays them out, for files with one forged part.
std::vector<char> runOf(std::uint32_t length, std::uint8_t flags, std::uint32_t xBits, std::uint32_t yBits)
{
    // The length goes out seven bits at a time, lowest first, with the top bit set on each byte
    // but the last: 300 becomes 0xAC 0x02. One byte of flags and the bits of two floats follow,
    // lowest byte first, so a run of five steps takes ten bytes.
    std::vector<char> runs;
    for (; length >= 0x80; length >>= 7)
        runs.push_back(static_cast<char>((length & 0x7F) | 0x80));
    runs.push_back(static_cast<char>(length));
    runs.push_back(static_cast<char>(flags));
    for (std::uint32_t bits : {xBits, yBits})
        for (int byte = 0; byte < 4; ++byte)
            runs.push_back(static_cast<char>((bits >> (8 * byte)) & 0xFF));
    return runs;
}

class ReplayFileTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // mkdtemp writes the unique name over the X's, so it needs a string it can change, and the
        // folder is known only afterwards.
        std::string pattern = (fs::temp_directory_path() / "torvane-replay-XXXXXX").string();
        // A fatal failure in SetUp keeps the test body from running without its folder.
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        folder = pattern;
    }
    void TearDown() override { fs::remove_all(folder); }

    // Shows what a save left behind, stray temporary files included. The order of the names is
    // unspecified, so compare it only where at most one entry is expected.
    std::vector<std::string> folderEntries() const
    {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(folder))
            names.push_back(entry.path().filename().string());
        return names;
    }

    fs::path folder;
};
} // namespace

TEST(ReplayEncoding, ReadsBackEveryFieldAndEveryFloatBitForBit)
{
    Replay tooLongVersion = scriptedMatch(2, 4, 7);
    // Four bytes over the limit. The writer cuts the text at the limit instead of failing, so the
    // expected replay is shortened the same way.
    tooLongVersion.gameVersion = std::string(replayFormat::maxGameVersionBytes, 'v') + "-cut";
    Replay noSteps = scriptedMatch(0, 2, 9);
    // A match without steps and with a final hash of zero is still a valid replay.
    noSteps.finalHash = 0;

    for (const Replay& replay : {stickMatch(), scriptedMatch(5, 1, 3), noSteps})
        EXPECT_EQ(replayDifference(decoded(encodeReplay(replay)), replay), "") << replay.gameVersion;

    Replay expected = tooLongVersion;
    expected.gameVersion.resize(replayFormat::maxGameVersionBytes);
    EXPECT_EQ(replayDifference(decoded(encodeReplay(tooLongVersion)), expected), "");

    // The inputs of players not taking part are not kept.
    Replay twoPlayers = scriptedMatch(3, 4, 11);
    // Lowered after the script has run, so the steps still hold input for players 3 and 4, which
    // has to come back as default records.
    twoPlayers.playerCount = 2;
    expected = twoPlayers;
    for (auto& inputs : expected.steps)
        inputs[2] = inputs[3] = PlayerInput{};
    EXPECT_EQ(replayDifference(decoded(encodeReplay(twoPlayers)), expected), "");
}

TEST(ReplayEncoding, AThreeMinuteFourPlayerKeyboardMatchStaysSmall)
{
    const Replay match = scriptedMatch(180, 4, 2024);
    ASSERT_EQ(match.steps.size(), 10800u);
    const auto bytes = encodeReplay(match);
    RecordProperty("bytes", static_cast<int>(bytes.size()));
    // At nine bytes for each player and step the inputs alone would take 4 x 9 x 10800 = 388800
    // bytes, so staying below 65536 depends on merging equal steps and compressing.
    EXPECT_LT(bytes.size(), 64u * 1024u);
    EXPECT_EQ(replayDifference(decoded(bytes), match), "");
}

TEST(ReplayEncoding, EveryCutIsTruncatedAndEveryFlippedByteIsRefused)
{
    const auto bytes = encodeReplay(stickMatch());
    const Replay untouched = scriptedMatch(1, 2, 5);
    const auto refusal = [&](const std::vector<char>& file) {
        // Decodes into a replay that is already filled, to show that a refused file leaves the
        // caller's replay as it was.
        Replay replay = untouched;
        std::string reason;
        if (decodeReplay(file.data(), file.size(), replay, reason))
            return std::string("accepted");
        EXPECT_EQ(replayDifference(replay, untouched), "") << reason;
        return reason;
    };

    // Starts with the empty file and stops one byte short of the whole one. Cuts inside the magic
    // or the version count as truncated too.
    for (std::size_t cut = 0; cut < bytes.size(); ++cut)
        EXPECT_EQ(refusal(std::vector<char>(bytes.begin(), bytes.begin() + cut)), "truncated") << "cut at " << cut;

    // The expected reason follows from where the flip lands: the magic, the version, or the rest.
    // A flip in a size field must come out as corrupt, not as truncated. The version message
    // contains the altered number, so just its beginning is compared.
    for (std::size_t at = 0; at < bytes.size(); ++at)
        for (int bit = 0; bit < 8; ++bit)
        {
            auto flipped = bytes;
            flipped[at] = static_cast<char>(flipped[at] ^ (1 << bit));
            const std::string reason = refusal(flipped);
            if (at < replayFormat::versionOffset)
                EXPECT_EQ(reason, "not a replay file") << "byte " << at;
            else if (at < replayFormat::versionOffset + 4)
                EXPECT_EQ(reason.rfind("format version ", 0), 0u) << "byte " << at << ": " << reason;
            else
                EXPECT_EQ(reason, "corrupt") << "byte " << at << ", bit " << bit;
        }
}

TEST(ReplayEncoding, RefusesFilesThatAreNotWhatTheySay)
{
    const Replay base = stickMatch();
    const auto good = encodeReplay(base);
    // Packs a given list of runs under a given step count and keeps the other fields real, so each
    // file has one thing wrong. The default of one player fits the runs that runOf makes.
    const auto withRuns = [&](std::uint32_t stepCount, std::vector<char> runs, std::int32_t players = 1) {
        Replay fields = base;
        fields.playerCount = players;
        return replayFormat::packReplay(fields, stepCount, runs);
    };
    const auto oneRun = runOf(5, 0, 0, 0);
    const auto concatenated = [](std::vector<char> a, const std::vector<char>& b) {
        a.insert(a.end(), b.begin(), b.end());
        return a;
    };
    auto otherVersion = good;
    // Neither this file nor the one with the reversed magic is sealed again, as both have to be
    // recognised by their first bytes whatever the checksum says.
    otherVersion[replayFormat::versionOffset] = 2;
    auto trailing = good;
    trailing.push_back(0);
    // Sealing again makes the checksum fit the altered bytes, so the refusal does not rest on a
    // stale checksum. The two forged frames below are sealed for the same reason.
    replayFormat::sealReplay(trailing);
    auto reversedMagic = good;
    std::swap(reversedMagic[0], reversedMagic[3]);
    // A zstd frame whose header claims a terabyte and holds nothing.
    const char hugeFrame[] = {'\x28', '\xB5', '\x2F', '\xFD', '\xE0', 0, 0, 0, 0, 0, 1, 0, 0, '\x01', 0, 0};
    auto lyingFrame = withRuns(5, oneRun);
    // The version text sits between the fixed header and the body and varies in length, so the
    // body's place depends on it.
    const std::size_t bodyAt = replayFormat::headerBytes + base.gameVersion.size();
    lyingFrame.erase(lyingFrame.begin() + static_cast<std::ptrdiff_t>(bodyAt), lyingFrame.end());
    lyingFrame.insert(lyingFrame.end(), std::begin(hugeFrame), std::end(hugeFrame));
    // The erase above took the old checksum along with the body, so this makes room for the one
    // that sealReplay fills in.
    lyingFrame.resize(lyingFrame.size() + replayFormat::checksumBytes);
    // Writes one byte of the size field and counts on the others being zero already, as they are
    // for the short body being replaced.
    lyingFrame[replayFormat::bodySizeOffset] = static_cast<char>(sizeof hugeFrame);
    replayFormat::sealReplay(lyingFrame);
    auto garbledFrame = withRuns(5, oneRun);
    // Changes a byte inside the compressed body and leaves its size alone, so the fault shows up
    // when the frame is decompressed.
    garbledFrame[bodyAt + 6] = static_cast<char>(garbledFrame[bodyAt + 6] ^ 0x55);
    replayFormat::sealReplay(garbledFrame);

    struct Case
    {
        const char* label;
        std::vector<char> file;
        std::string reason;
    };
    const std::string text = "[replay]\nsteps = 5\n";
    // An empty reason means the file must be accepted. oneRun covers five steps, so step counts of
    // 6 and 4 both contradict it. The step limit itself is accepted and one more is too large. The
    // long form spells a length of 1 as 0x81 0x00 where 0x01 would do, and is refused so that a
    // length has one spelling. The terabyte frame must be called too large rather than corrupt, so
    // its claimed size counts before its contents do.
    const Case cases[] = {
        {"the writer's own file reads", good, ""},
        {"a text file", std::vector<char>(text.begin(), text.end()), "not a replay file"},
        {"a magic backwards", reversedMagic, "not a replay file"},
        {"another format version", otherVersion, "format version 2 (this game reads 1)"},
        {"a step count above the runs", withRuns(6, oneRun), "corrupt"},
        {"a step count below the runs", withRuns(4, oneRun), "corrupt"},
        {"a step count beyond six hours", withRuns(replayFormat::maxSteps + 1, oneRun), "too large"},
        {"six hours of one input", withRuns(replayFormat::maxSteps, runOf(replayFormat::maxSteps, 0, 0, 0)), ""},
        {"no players", withRuns(5, runOf(5, 0, 0, 0), 0), "corrupt"},
        {"five players", withRuns(5, runOf(5, 0, 0, 0), 5), "corrupt"},
        {"a run of no steps", withRuns(5, concatenated(runOf(0, 0, 0, 0), oneRun)), "corrupt"},
        {"a run length in a long form", withRuns(1, {'\x81', '\x00', 0, 0, 0, 0, 0, 0, 0, 0, 0}), "corrupt"},
        {"a run cut short", withRuns(5, std::vector<char>(oneRun.begin(), oneRun.end() - 1)), "corrupt"},
        {"an unknown flag", withRuns(5, runOf(5, 4, 0, 0)), "corrupt"},
        {"a direction that is not a number", withRuns(5, runOf(5, 0, 0x7FC00000u, 0)), "corrupt"},
        {"an infinite direction", withRuns(5, runOf(5, 0, 0, 0xFF800000u)), "corrupt"},
        {"bytes after the checksum", trailing, "corrupt"},
        {"a frame that claims a terabyte", lyingFrame, "too large"},
        {"a frame that does not decompress", garbledFrame, "corrupt"},
    };
    for (const auto& testCase : cases)
    {
        Replay replay;
        std::string reason;
        const bool read = decodeReplay(testCase.file.data(), testCase.file.size(), replay, reason);
        // An accepted file is compared as an empty reason, whatever decodeReplay left in the
        // string.
        EXPECT_EQ(read ? std::string() : reason, testCase.reason) << testCase.label;
    }
}

TEST_F(ReplayFileTest, ASavedReplayLoadsAndReplacesAnOlderOne)
{
    const auto path = (folder / "match.replay").string();
    std::string reason;
    ASSERT_TRUE(saveReplay(path, scriptedMatch(2, 2, 1), reason)) << reason;
    const Replay newer = stickMatch();
    ASSERT_TRUE(saveReplay(path, newer, reason)) << reason;

    Replay loaded;
    ASSERT_TRUE(loadReplay(path, loaded, reason)) << reason;
    EXPECT_EQ(replayDifference(loaded, newer), "");
    // A single name shows that the second save took the first one's place and left no temporary
    // file.
    EXPECT_EQ(folderEntries(), std::vector<std::string>{"match.replay"});
}

TEST_F(ReplayFileTest, AFailedSaveLeavesNothingAndKeepsTheOlderFile)
{
    std::string reason;
    const auto missing = folder / "missing" / "match.replay";
    EXPECT_FALSE(saveReplay(missing.string(), stickMatch(), reason));
    // The wording is not pinned here, just that a reason is given. The next check shows that
    // saving does not create missing folders.
    EXPECT_FALSE(reason.empty());
    EXPECT_FALSE(fs::exists(missing.parent_path()));

    // A replay the reader would refuse is not written over a good one.
    const auto path = (folder / "match.replay").string();
    const Replay older = stickMatch();
    ASSERT_TRUE(saveReplay(path, older, reason)) << reason;
    Replay noPlayers = scriptedMatch(1, 1, 1);
    // The steps are well formed and the player count alone breaks the rules. The save is expected
    // to pass the reader's word for it, corrupt, on in its own message.
    noPlayers.playerCount = 0;
    EXPECT_FALSE(saveReplay(path, noPlayers, reason));
    EXPECT_EQ(reason, "not a valid replay (corrupt)");
    Replay loaded;
    ASSERT_TRUE(loadReplay(path, loaded, reason)) << reason;
    EXPECT_EQ(replayDifference(loaded, older), "");
    EXPECT_EQ(folderEntries(), std::vector<std::string>{"match.replay"});
}

TEST_F(ReplayFileTest, LoadingRefusesWhatIsNotAWholeReplayFile)
{
    const auto oversize = folder / "oversize.replay";
    // One byte of content, then stretched to one byte over the limit. The content is no replay
    // either, so the expected reason shows that the size is judged first.
    std::ofstream(oversize, std::ios::binary).put('T');
    fs::resize_file(oversize, replayFormat::maxFileBytes + 1); // sparse: costs no disk
    const auto cut = folder / "cut.replay";
    const auto bytes = encodeReplay(stickMatch());
    // The unnamed stream closes at the end of the statement, so the half file is written out
    // before it is loaded.
    std::ofstream(cut, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size() / 2));

    struct Case
    {
        fs::path path;
        std::string reason;
    };
    // The first three reasons are about the file itself and come from describe; the last one is
    // the decoder's, passed on unchanged.
    const Case cases[] = {
        {oversize, describe(FileProblem::TooLarge)},
        {folder, describe(FileProblem::NotRegular)},
        {folder / "absent.replay", describe(FileProblem::CannotOpen)},
        {cut, "truncated"},
    };
    for (const auto& testCase : cases)
    {
        Replay replay;
        std::string reason;
        EXPECT_FALSE(loadReplay(testCase.path.string(), replay, reason)) << testCase.path;
        EXPECT_EQ(reason, testCase.reason) << testCase.path;
    }
}

// The replay fuzzer's seeds are replays the writer made. With TORVANE_WRITE_REPLAY_SEEDS=1 this
// writes them afresh (after a change of the format); otherwise it checks they still read as made.
TEST(ReplaySeeds, TheFuzzerSeedsAreReplaysTheWriterMade)
{
    struct Seed
    {
        const char* name;
        Replay replay;
    };
    const Seed seeds[] = {
        {"stick.replay", stickMatch()},
        {"keyboard.replay", scriptedMatch(3, 4, 42)},
        {"one-player.replay", scriptedMatch(1, 1, 7)},
        {"no-steps.replay", scriptedMatch(0, 2, 9)},
    };
    // Built from the source folder rather than the working directory, so the test finds the seeds
    // wherever it is run from.
    const fs::path folder = fs::path(TORVANE_SOURCE_DIR) / "tests" / "fuzz" / "corpus" / "replay";
    const char* write = std::getenv("TORVANE_WRITE_REPLAY_SEEDS");
    for (const auto& seed : seeds)
    {
        const auto path = (folder / seed.name).string();
        std::string reason;
        // The null check comes first because a std::string must not be built from a null pointer.
        // With a value other than 1 the files are only read.
        if (write && std::string(write) == "1")
        {
            fs::create_directories(folder);
            ASSERT_TRUE(saveReplay(path, seed.replay, reason)) << reason;
        }
        // Done in both modes, so files that were just written are read back and compared as well.
        Replay loaded;
        ASSERT_TRUE(loadReplay(path, loaded, reason)) << path << ": " << reason;
        EXPECT_EQ(replayDifference(loaded, seed.replay), "") << path;
    }
}

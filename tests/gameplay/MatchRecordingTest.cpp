/*
 * Follows a match from recording to playback. MatchRecording collects inputs between begin and
 * end, and only end turns them into the last match and tells the listener. The stamp given at
 * construction goes into each finished replay and is later compared with a replay to refuse it or
 * note another version. MatchPlayback then hands the steps out one by one. The rules hash in such
 * a stamp has to change with the smallest change of the step length.
 */
#include "gameplay/MatchRecording.hpp"
#include "gameplay/MatchRules.hpp"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
const ReplayStamp stamp{"0.1.0", 0x1111, 0x2222};

// Sets only the first player's heading; the braces zero the rest, so two records built from the
// same x compare equal.
MatchInputs movingRight(float x)
{
    MatchInputs inputs{};
    inputs[0].direction = {x, 0.f};
    return inputs;
}
} // namespace

TEST(MatchRules, TheTextTellsEveryStepLengthApartAndTheHashFollowsIt)
{
    const MatchRules sixtieth{1.f / 60.f};
    // Nine significant digits are enough to tell any two floats apart, which the neighbouring
    // value below relies on.
    EXPECT_EQ(describeRules(sixtieth), "stepSeconds 0.0166666675\n");
    EXPECT_EQ(matchRulesHash(sixtieth), matchRulesHash(MatchRules{1.f / 60.f}));
    // The next float up is another rule.
    const MatchRules nextUp{std::nextafter(1.f / 60.f, 1.f)};
    EXPECT_NE(describeRules(nextUp), describeRules(sixtieth));
    EXPECT_NE(matchRulesHash(nextUp), matchRulesHash(sixtieth));
}

TEST(MatchRecording, AMatchThatEndsBecomesTheLastMatchAndOneLeftBeforeItsEndReplacesNothing)
{
    MatchRecording recording(stamp);
    std::vector<Replay> told;
    recording.setOnEnded([&told](const Replay& replay) { told.push_back(replay); });
    recording.record(movingRight(1.f)); // before any match: nothing to record into
    recording.end(5);
    EXPECT_FALSE(recording.getLastMatch());

    recording.begin(3, 77);
    recording.record(movingRight(1.f));
    recording.record(movingRight(-0.f));
    recording.end(0xABCD);
    recording.record(movingRight(0.5f)); // after the end
    ASSERT_TRUE(recording.getLastMatch());
    const Replay& last = *recording.getLastMatch();
    EXPECT_EQ(last.gameVersion, "0.1.0");
    EXPECT_EQ(last.mapHash, 0x1111u);
    EXPECT_EQ(last.rulesHash, 0x2222u);
    EXPECT_EQ(last.playerCount, 3);
    EXPECT_EQ(last.seed, 77u);
    EXPECT_EQ(last.finalHash, 0xABCDu);
    EXPECT_EQ(last.steps, (std::vector<MatchInputs>{movingRight(1.f), movingRight(-0.f)}));
    // One call in all: neither the end without a begin nor the inputs recorded outside the match
    // reached the listener.
    ASSERT_EQ(told.size(), 1u);
    EXPECT_EQ(told[0].steps, last.steps);

    // Begun and left (a quit, a trip to the menu): the match before stays the last one.
    recording.begin(1, 2);
    recording.record(movingRight(0.25f));
    EXPECT_EQ(recording.getLastMatch()->seed, 77u);
    recording.begin(2, 9);
    recording.end(1);
    EXPECT_EQ(recording.getLastMatch()->seed, 9u);
    // The match with seed 2 had recorded one step, so begin has to clear what was collected
    // before.
    EXPECT_TRUE(recording.getLastMatch()->steps.empty()) << "the abandoned match's steps leaked in";
    // Three matches were begun but only two ended, and the listener hears of ends alone.
    EXPECT_EQ(told.size(), 2u);
}

TEST(MatchRecording, AReplayIsRefusedForAnotherMapOrOtherRulesAndOnlyWarnedOfForAnotherVersion)
{
    struct Case
    {
        std::string version;
        std::uint64_t mapHash;
        std::uint64_t rulesHash;
        std::string refusal;
        bool otherVersion;
    };
    const Case cases[] = {
        {"0.1.0", 0x1111, 0x2222, "", false},
        {"0.2.0", 0x1111, 0x2222, "", true},
        {"0.1.0", 0x1112, 0x2222, "made for another map", false},
        {"0.1.0", 0x1111, 0x2223, "made for other rules", false},
        // The map is named first when both differ.
        {"0.2.0", 0x1112, 0x2223, "made for another map", true},
    };
    for (const Case& c : cases)
    {
        Replay replay;
        replay.gameVersion = c.version;
        replay.mapHash = c.mapHash;
        replay.rulesHash = c.rulesHash;
        // An empty text means the replay is accepted. A differing version never appears here;
        // otherVersion reports it separately.
        EXPECT_EQ(replayRefusal(replay, stamp), c.refusal) << c.version << " " << c.mapHash << " " << c.rulesHash;
        EXPECT_EQ(otherVersion(replay, stamp), c.otherVersion);
    }
}

TEST(MatchPlayback, HandsOutEachStepOnceThenRunsOut)
{
    Replay replay;
    replay.steps = {movingRight(1.f), movingRight(0.5f)};
    MatchPlayback playback(replay);
    // Starts with a value found in no step, so the checks show that next really overwrites it.
    MatchInputs inputs = movingRight(9.f);
    ASSERT_TRUE(playback.next(inputs));
    EXPECT_EQ(inputs, movingRight(1.f));
    ASSERT_TRUE(playback.next(inputs));
    EXPECT_EQ(inputs, movingRight(0.5f));
    EXPECT_FALSE(playback.next(inputs));
    // Asked again after the end, playback stays finished and does not start over.
    EXPECT_FALSE(playback.next(inputs));
}

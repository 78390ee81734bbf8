/*
 * Feeds volleyDirections one row of inputs after another and compares the bullets it returns with
 * headings worked out separately. The table pins the number, order and angle of the bullets for
 * every pattern except Aiming, which has its own test because it follows a target offset instead
 * of the facing. Two smaller tests fix which way a positive turn goes and tie the pattern numbers
 * to their names.
 */
#include "gameplay/Pattern.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace
{
constexpr double degreesToRadians = 3.14159265358979 / 180.0;
// Case times read as fractions of this: 2.5 is a quarter and 5 is half.
constexpr float duration = 10.f;
// Not along an axis, so a swapped or mis-signed term in the turn shows.
const sf::Vector2f facing(0.6f, 0.8f);

// The facing turned by the angle, computed from polar angles rather than the turn formula.
sf::Vector2f facingTurnedBy(float degrees)
{
    const double angle = std::atan2(facing.y, facing.x) + degrees * degreesToRadians;
    return {static_cast<float>(std::cos(angle)), static_cast<float>(std::sin(angle))};
}

struct DirectionCase
{
    const char* label;
    Pattern pattern;
    float fullAngle;
    float time;
    int randomValue;
    std::vector<float> turns; // degrees from the facing, one per bullet in firing order
};
} // namespace

TEST(SpawnerPatterns, VolleysTurnTheFacingAsEachPatternPrescribes)
{
    // The opening lies evenly around the facing, so 90 spans -45 to 45. Sweep at 9.9 has covered
    // 0.99 of it: -45 + 89.1 = 44.1. Random takes the value modulo the opening: 100 leaves 10, and
    // -45 + 10 = -35. Openings of 0.5 and 0 have no whole degree to divide by and give minus half
    // the opening. Spiral adds a full circle per duration, so half time gives -45 + 180 = 135.
    const DirectionCase cases[] = {
        {"Wave starts at the anticlockwise edge", Pattern::Wave, 90.f, 0.f, 0, {-45.f}},
        {"Wave is along the facing at a quarter", Pattern::Wave, 90.f, 2.5f, 0, {0.f}},
        {"Wave reaches the clockwise edge at half time", Pattern::Wave, 90.f, 5.f, 0, {45.f}},
        {"Wave swings back at three quarters", Pattern::Wave, 90.f, 7.5f, 0, {0.f}},
        {"Line ignores time and opening", Pattern::Line, 90.f, 7.f, 0, {0.f}},
        {"Sweep starts anticlockwise", Pattern::Sweep, 90.f, 0.f, 0, {-45.f}},
        {"Sweep crosses the facing at half time", Pattern::Sweep, 90.f, 5.f, 0, {0.f}},
        {"Sweep nearly reaches the clockwise edge", Pattern::Sweep, 90.f, 9.9f, 0, {44.1f}},
        {"Multiline fires left, centre, right", Pattern::Multiline, 90.f, 3.f, 0, {-22.5f, 0.f, 22.5f}},
        {"Multisweep at the start", Pattern::Multisweep, 90.f, 0.f, 0, {-45.f, -67.5f, -22.5f}},
        {"Multisweep at half time", Pattern::Multisweep, 90.f, 5.f, 0, {0.f, -22.5f, 22.5f}},
        {"Random zero is the anticlockwise edge", Pattern::Random, 90.f, 0.f, 0, {-45.f}},
        {"Random 89 is the last whole degree", Pattern::Random, 90.f, 0.f, 89, {44.f}},
        {"Random wraps over the opening", Pattern::Random, 90.f, 0.f, 100, {-35.f}},
        {"Random below one degree turns by minus half", Pattern::Random, 0.5f, 0.f, 12345, {-0.25f}},
        {"Random with no opening goes straight", Pattern::Random, 0.f, 0.f, 7, {0.f}},
        {"Spiral without opening starts along the facing", Pattern::Spiral, 0.f, 0.f, 0, {0.f}},
        {"Spiral without opening reverses at half time", Pattern::Spiral, 0.f, 5.f, 0, {180.f}},
        {"Spiral with opening starts at minus half", Pattern::Spiral, 90.f, 0.f, 0, {-45.f}},
        {"Spiral with opening reverses at half time", Pattern::Spiral, 90.f, 5.f, 0, {135.f}},
        {"Multispiral stacks four bullets", Pattern::Multispiral, 90.f, 2.5f, 0, {45.f, 45.f, 45.f, 45.f}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.label);
        const Volley volley = volleyDirections(c.pattern, facing, c.time, duration, c.fullAngle, c.randomValue, {});
        // Stops on a wrong count, because the loop below indexes directions by the expected count.
        ASSERT_EQ(volley.count, c.turns.size());
        EXPECT_EQ(volley.count, bulletsPerVolley(c.pattern));
        for (std::size_t i = 0; i < c.turns.size(); ++i)
        {
            const sf::Vector2f expected = facingTurnedBy(c.turns[i]);
            EXPECT_NEAR(volley.directions[i].x, expected.x, 1e-4) << "bullet " << i;
            EXPECT_NEAR(volley.directions[i].y, expected.y, 1e-4) << "bullet " << i;
        }
    }
}

TEST(SpawnerPatterns, PositiveTurnsAreClockwiseOnScreen)
{
    // Screen y points down: a quarter turn clockwise takes "up" to "right".
    const sf::Vector2f right = turn({0.f, -1.f}, 90.f);
    EXPECT_NEAR(right.x, 1.f, 1e-5);
    EXPECT_NEAR(right.y, 0.f, 1e-5);
}

TEST(SpawnerPatterns, AimingHeadsForTheTargetWhateverTheFacing)
{
    // The offset (-30, 40) has length 50, so the expected unit heading is (-0.6, 0.8), with x
    // opposite in sign to the facing.
    const Volley volley = volleyDirections(Pattern::Aiming, facing, 4.f, duration, 90.f, 0, {-30.f, 40.f});
    ASSERT_EQ(volley.count, 1u);
    EXPECT_NEAR(volley.directions[0].x, -0.6f, 1e-3);
    EXPECT_NEAR(volley.directions[0].y, 0.8f, 1e-3);
}

TEST(SpawnerPatterns, NamesFollowTheNumbering)
{
    const char* const names[] = {"Wave",       "Line",   "Sweep",  "Aiming",     "Multiline",
                                 "Multisweep", "Random", "Spiral", "Multispiral"};
    // A new pattern needs its name added above, since the loop runs to patternCount and indexes
    // names with the same value.
    for (std::int32_t value = 0; value < patternCount; ++value)
        EXPECT_EQ(std::string(patternName(static_cast<Pattern>(value))), names[value]);
}

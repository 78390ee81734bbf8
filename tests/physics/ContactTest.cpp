/*
 * Pins down the geometry under the physics step with tables of hand-computed cases: circle against
 * circle, circle against box, and the vector normalisation. Each test walks its table and prints
 * the failing row's own values or label. Depth and normal are compared only for rows that touch,
 * since the other rows hold mere placeholders there.
 */
#include "base/Vector.hpp"
#include "physics/Contact.hpp"
#include "physics/PhysicsManager.hpp"

#include <gtest/gtest.h>

namespace
{
struct CircleCase
{
    float distance;
    bool touching;
    float depth; // read only when touching
};

struct BoxCase
{
    const char* where;
    // The circle's middle, which is easier to reason about than the top-left position the tested
    // function takes.
    sf::Vector2f centre;
    bool touching;
    sf::Vector2f normal;
};

struct NormalizeCase
{
    sf::Vector2f in;
    sf::Vector2f out;
};
} // namespace

// Radii 10 and 10: the touching rule is the sum of the squared radii (200), not (10 + 10)^2.
TEST(ContactTests, CirclesTouchBelowTheSumOfTheSquaredRadii)
{
    // 14 squared is 196, below 200, so the circles touch; 14.2 squared is 201.64 and they do not.
    // Depth still uses the plain sum of the radii: 20 - 14 = 6.
    const CircleCase cases[] = {
        {15.f, false, 0.f},
        {14.f, true, 6.f},
        {14.2f, false, 0.f},
        {1.f, true, 19.f},
    };
    for (const auto& c : cases)
    {
        const ContactResult result = testCircleCircle({0.f, 0.f}, 10.f, {c.distance, 0.f}, 10.f);
        EXPECT_EQ(result.touching, c.touching) << c.distance;
        if (!c.touching)
            continue;
        EXPECT_NEAR(result.depth, c.depth, 1e-5f) << c.distance;
        // From the second circle toward the first.
        EXPECT_NEAR(result.normal.x, -1.f, 1e-4f) << c.distance;
        // Both circles lie on the x axis, so y must be exactly zero while x is allowed a rounding
        // error.
        EXPECT_EQ(result.normal.y, 0.f) << c.distance;
    }
}

// Box (100, 100) to (200, 150); a circle of radius 10 given by its centre.
TEST(ContactTests, CircleBoxNormalPointsFromTheBoxTowardTheCircle)
{
    // At a corner the larger part of the offset picks the axis. From (100, 100) to (96, 93) it is
    // (-4, -7), so the normal points up; (-5, -5) is a tie and goes to the side. (-8, -8) has
    // squared length 128, more than 100, and misses.
    const BoxCase cases[] = {
        {"left", {95.f, 125.f}, true, {-1.f, 0.f}},
        {"right", {205.f, 125.f}, true, {1.f, 0.f}},
        {"top", {150.f, 95.f}, true, {0.f, -1.f}},
        {"bottom", {150.f, 155.f}, true, {0.f, 1.f}},
        {"top-left corner, mostly above", {96.f, 93.f}, true, {0.f, -1.f}},
        {"bottom-right corner, mostly beside", {207.f, 154.f}, true, {1.f, 0.f}},
        {"corner diagonal ties to the side", {95.f, 95.f}, true, {-1.f, 0.f}},
        {"beyond the corner", {92.f, 92.f}, false, {}},
    };
    for (const auto& c : cases)
    {
        const sf::Vector2f position = c.centre - sf::Vector2f(10.f, 10.f);
        const ContactResult result = testCircleBox(position, 10.f, {100.f, 100.f}, {100.f, 50.f});
        EXPECT_EQ(result.touching, c.touching) << c.where;
        if (c.touching)
        {
            EXPECT_EQ(result.normal, c.normal) << c.where;
        }
    }
}

TEST(ContactTests, CircleBoxDepthIsRadiusLessDistanceToTheClosestPoint)
{
    // The centre is (95, 125) and the closest box point (100, 125), 5 away, so the depth is 10 -
    // 5.
    EXPECT_FLOAT_EQ(testCircleBox({85.f, 115.f}, 10.f, {100.f, 100.f}, {100.f, 50.f}).depth, 5.f);
    EXPECT_FLOAT_EQ(testCircleBox({87.f, 86.f}, 10.f, {100.f, 100.f}, {100.f, 50.f}).depth,
                    5.f); // (-3, -4) off the corner
}

TEST(VectorMath, NormalizeLeavesNearUnitVectorsAndScalesTheRest)
{
    // The last row's squared length, 900000000, still fits a 32-bit integer. The zero vector must
    // come back as zero, without a division by its length.
    const NormalizeCase cases[] = {
        {{0.6f, 0.6f}, {0.6f, 0.6f}},                             // squared length 0.72 truncates to 0
        {{1.f, 0.f}, {1.f, 0.f}},     {{1.f, 0.9f}, {1.f, 0.9f}}, // 1.81 truncates to 1
        {{0.f, 0.f}, {0.f, 0.f}},     {{3.f, 4.f}, {0.6f, 0.8f}}, {{-30000.f, 0.f}, {-1.f, 0.f}},
    };
    for (const auto& c : cases)
    {
        const sf::Vector2f out = normalize(c.in);
        EXPECT_NEAR(out.x, c.out.x, 1e-5f) << c.in.x << ", " << c.in.y;
        EXPECT_NEAR(out.y, c.out.y, 1e-5f) << c.in.x << ", " << c.in.y;
    }
}

#include "gameplay/ScoreComponent.hpp"

#include "objects/GameObject.hpp"
#include "objects/ObjectType.hpp"
#include "objects/UpdateManager.hpp"

#include <gtest/gtest.h>

namespace
{
class Scores : public ::testing::Test
{
protected:
    void SetUp() override
    {
        player = std::make_shared<GameObject>("Player", Player | Level);
        score = std::make_shared<ScoreComponent>(player);
        player->addComponent(score);
    }
    // The player and its score hold each other, as at shut-down.
    void TearDown() override { player->clearComponents(); }

    void run(int frames, float deltaTime)
    {
        for (int i = 0; i < frames; ++i)
            score->update(deltaTime);
    }

    std::shared_ptr<GameObject> player;
    std::shared_ptr<ScoreComponent> score;
};
} // namespace

TEST_F(Scores, QuarterSecondFramesEarnAPointEveryFourthUpdate)
{
    std::vector<std::int32_t> after;
    for (int i = 0; i < 8; ++i)
    {
        score->update(0.25f);
        after.push_back(score->getScore());
    }
    EXPECT_EQ(after, (std::vector<std::int32_t>{0, 0, 0, 1, 1, 1, 1, 2}));
    EXPECT_FLOAT_EQ(score->getTickInterval(), 1.f);
}

TEST_F(Scores, PointEarnedInTheFifteenthSecondShortensTheInterval)
{
    run(14, 1.f);
    score->update(0.9f); // 14.9 s, no point due
    ASSERT_EQ(score->getScore(), 14);
    score->update(0.2f); // 15.1 s: the point falls in second 15
    EXPECT_EQ(score->getScore(), 15);
    EXPECT_FLOAT_EQ(score->getTickInterval(), 0.875f);
}

TEST(ScoreSpeedUp, ShortensOnlyInNonZeroMultiplesOfTheStepAboveTheFloor)
{
    struct Case
    {
        float aliveTime;
        float tickInterval;
        bool shortens;
    };
    const Case cases[] = {
        {0.5f, 1.f, false},      {14.99f, 1.f, false}, {15.f, 1.f, true},   {15.9f, 1.f, true},  {16.f, 1.f, false},
        {29.99f, 0.875f, false}, {30.f, 0.875f, true}, {45.5f, 0.5f, true}, {30.f, 0.01f, true}, {30.f, 0.0099f, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ScoreComponent::shortensInterval(c.aliveTime, c.tickInterval, 15), c.shortens)
            << "at " << c.aliveTime << " s with interval " << c.tickInterval;
}

TEST_F(Scores, IntervalStopsShrinkingOnceBelowTheFloor)
{
    // Short frames put many points into every fifteenth second, so the interval falls fast.
    run(60 * 600, 1.f / 60.f);
    const float floor = score->getTickInterval();
    EXPECT_LT(floor, ScoreComponent::shortestInterval);
    EXPECT_GE(floor, ScoreComponent::shortestInterval * 0.875f);
    run(60 * 60, 1.f / 60.f);
    EXPECT_EQ(score->getTickInterval(), floor);
}

TEST_F(Scores, InactivePlayerIsNotUpdatedAndItsScoreStandsStill)
{
    UpdateManager updates;
    updates.addGameObject(player);
    player->setActive(true);
    for (int i = 0; i < 5; ++i)
        updates.updateActive(0.5f);
    ASSERT_EQ(score->getScore(), 2);

    player->setActive(false);
    for (int i = 0; i < 20; ++i)
        updates.updateActive(0.5f);
    EXPECT_EQ(score->getScore(), 2);
    EXPECT_FLOAT_EQ(score->getAliveTime(), 2.5f);
    EXPECT_FLOAT_EQ(score->getTickTimer(), 0.5f);
}

TEST_F(Scores, ANewMatchStartsEveryTimerFromZero)
{
    // A long survivor: shorter ticks and a part-way timer, all of which would carry over.
    run(31, 1.f);
    score->update(0.5f);
    ASSERT_LT(score->getTickInterval(), 1.f);
    ASSERT_GT(score->getTickTimer(), 0.f);
    player->reset();
    EXPECT_EQ(score->getScore(), 0);
    EXPECT_FLOAT_EQ(score->getAliveTime(), 0.f);
    EXPECT_FLOAT_EQ(score->getTickTimer(), 0.f);
    EXPECT_FLOAT_EQ(score->getTickInterval(), 1.f);
    // The first point of the new match comes after a whole second, as for a newcomer.
    run(3, 0.25f);
    EXPECT_EQ(score->getScore(), 0);
    score->update(0.25f);
    EXPECT_EQ(score->getScore(), 1);
}

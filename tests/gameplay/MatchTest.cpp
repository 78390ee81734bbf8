// The match on its own, without a screen: the countdown, inputs that play only from GO, a
// knock-out told once, and the end with its winners.
#include "gameplay/Match.hpp"

#include "gameplay/PlayerController.hpp"
#include "gameplay/ScoreComponent.hpp"
#include "gameplay/TestArena.hpp"
#include "objects/ObjectType.hpp"

#include <gtest/gtest.h>

#include <vector>

namespace
{
constexpr float step = 1.f / 60.f;

class MatchTest : public ::testing::Test
{
protected:
    MatchTest()
    {
        arena.factory.createPlayer({300.f, 300.f}, {64.f, 64.f}, 0, 500.f, 2, TestArena::sprite(64, 64));
        arena.factory.createPlayer({1600.f, 300.f}, {64.f, 64.f}, 1, 500.f, 2, TestArena::sprite(64, 64));
        for (const auto& player : arena.objects.getAllPlayers())
            for (const auto& component : player->getComponents())
                component->init();
        match.begin(2);
    }

    std::vector<MatchEvent::Kind> takeKinds()
    {
        std::vector<MatchEvent::Kind> kinds;
        for (const MatchEvent& event : match.getEvents().take())
            kinds.push_back(event.kind);
        return kinds;
    }

    // Steps through the countdown, up to and with the step that shows GO.
    void runUntilGo(const MatchInputs& inputs = {})
    {
        while (!match.hasStarted())
            match.step(inputs, step);
    }

    TestArena arena;
    Match match{arena.objects, arena.physics, arena.updates};
    const std::vector<std::shared_ptr<GameObject>>& players = arena.objects.getAllPlayers();
};
} // namespace

TEST_F(MatchTest, CountsDownOnceASecondThenStartsAndPlaysInputsOnlyFromGo)
{
    using Kind = MatchEvent::Kind;
    EXPECT_EQ(match.getCountdownStep(), 0);
    std::vector<MatchEvent> told(match.getEvents().take());
    MatchInputs right{};
    right[0].direction = {1.f, 0.f};
    runUntilGo(right);
    for (const MatchEvent& event : match.getEvents().take())
        told.push_back(event);

    ASSERT_EQ(told.size(), 4u);
    for (int shown = 0; shown < 3; ++shown)
    {
        EXPECT_EQ(told[static_cast<std::size_t>(shown)].kind, Kind::Countdown);
        EXPECT_EQ(told[static_cast<std::size_t>(shown)].playerIndex, shown);
    }
    EXPECT_EQ(told[3].kind, Kind::Started);
    // Held through the countdown, the heading moved nobody.
    EXPECT_EQ(players[0]->getPosition(), players[0]->getSpawnPosition());
    EXPECT_EQ(match.getSeats()[0].score->getScore(), 0);

    // From GO the same record moves player 1 in the step it is given; player 2 stands.
    match.step(right, step);
    EXPECT_GT(players[0]->getPosition().x, players[0]->getSpawnPosition().x);
    EXPECT_EQ(players[1]->getPosition(), players[1]->getSpawnPosition());
    EXPECT_TRUE(match.isRunning());
}

TEST_F(MatchTest, AKnockOutIsToldOnceWhereThePlayerStoodAndTheLastOutWin)
{
    using Kind = MatchEvent::Kind;
    runUntilGo();
    takeKinds();

    players[1]->setPosition(1000.f, 500.f);
    players[1]->setActive(false);
    match.step({}, step);
    const std::vector<MatchEvent> told(match.getEvents().take());
    ASSERT_EQ(told.size(), 1u);
    EXPECT_EQ(told[0].kind, Kind::KnockOut);
    EXPECT_EQ(told[0].playerIndex, 1);
    EXPECT_EQ(told[0].position, sf::Vector2f(1032.f, 532.f));
    for (int more = 0; more < 5; ++more)
        match.step({}, step);
    EXPECT_EQ(takeKinds(), std::vector<Kind>{});
    EXPECT_FALSE(match.isOver());

    match.getSeats()[0].score->setScore(7);
    players[0]->setActive(false);
    match.step({}, step);
    EXPECT_EQ(takeKinds(), (std::vector<Kind>{Kind::KnockOut, Kind::Over}));
    EXPECT_TRUE(match.isOver());
    EXPECT_FALSE(match.isRunning());
    const auto& result = match.getResult().players;
    ASSERT_EQ(result.size(), 2u);
    EXPECT_TRUE(result[0].winner);
    EXPECT_EQ(result[0].score, 7);
    EXPECT_FALSE(result[1].winner);

    // An ended match no longer steps: nothing more is told.
    match.step({}, step);
    EXPECT_EQ(takeKinds(), std::vector<Kind>{});
}

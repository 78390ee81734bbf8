/*
 * Drives a spawner by hand-sized time steps in a private arena and checks when it fires, which
 * pattern and target it picks, and which pooled bullets leave in which direction. A scripted list
 * of numbers replaces chance: the first number sets the starting fire timer, and later ones are
 * drawn when a pattern starts or a target is needed. Drawing past the end of the list fails the
 * test, so a list's length also limits how many choices the spawner may make. Fire and pattern
 * timers both run on ten-second intervals, so update(10.f) on a spawner whose timers start at zero
 * picks a pattern and then fires. Tests that launch bullets create and initialise them before the
 * first update.
 */
#include "gameplay/SpawnerController.hpp"

#include "gameplay/MatchEvents.hpp"
#include "gameplay/MatchPlayers.hpp"
#include "gameplay/ProjectileController.hpp"
#include "gameplay/TestArena.hpp"
#include "objects/ObjectType.hpp"
#include "physics/CircleCollisionComponent.hpp"
#include "physics/RigidBodyComponent.hpp"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
constexpr float pi = 3.14159265f;

// Builds an active, registered spawner with a start delay of zero. The constructor already draws
// from randomNumbers, so the list needs at least one entry even if update is not called.
std::shared_ptr<SpawnerController> makeSpawner(TestArena& arena, sf::Vector2f position, sf::Vector2f facing,
                                               std::deque<int> randomNumbers, float fullAngle = 90.f)
{
    auto owner = std::make_shared<GameObject>("Spawner", Spawner | Level, position);
    auto spawner = std::make_shared<SpawnerController>(owner, facing, 0.f, fullAngle, arena.objects,
                                                       scriptedRandom(std::move(randomNumbers)), MatchRunning{},
                                                       &arena.events);
    owner->addComponent(spawner);
    owner->setActive(true);
    // Registered like the map's spawners, so the arena's registry frees it at the end.
    arena.objects.addGameObject(owner);
    return spawner;
}

// Two players apart at the top, and five bullets to fire at them.
std::vector<std::shared_ptr<GameObject>> addTwoPlayersAndBullets(TestArena& arena)
{
    // Bullets have to exist before initBullets, which initialises just those already in the
    // registry. The players are left uninitialised and inactive; tests index the returned list as
    // 0 for the left one and 1 for the right one.
    arena.addBullets(5);
    arena.initBullets();
    arena.factory.createPlayer({500.f, 100.f}, {64.f, 64.f}, 0, 100.f, 2, TestArena::sprite(64, 64));
    arena.factory.createPlayer({900.f, 100.f}, {64.f, 64.f}, 1, 100.f, 2, TestArena::sprite(64, 64));
    return arena.objects.getPlayers();
}

sf::Vector2f directionOf(const GameObject& bullet)
{
    return bullet.getComponent<ProjectileController>()->getDirection();
}

// The unit vector {1, 0} turned by the given angle. With y pointing down the screen, positive
// angles turn clockwise: 90 gives about {0, 1}, straight down.
sf::Vector2f rightTurnedBy(float degrees) { return {std::cos(degrees * pi / 180.f), std::sin(degrees * pi / 180.f)}; }
} // namespace

TEST(SpawnerTimers, FireTimerStartsAtARandomHundredthBelowTheInterval)
{
    // The start value is the remainder by 1000, in hundredths of a second: 123999 leaves 999,
    // which gives 9.99, and 1000 wraps round to 0.
    const std::pair<int, float> cases[] = {{0, 0.f}, {456, 4.56f}, {1000, 0.f}, {123999, 9.99f}};
    for (const auto& [random, fireTimer] : cases)
    {
        TestArena arena;
        EXPECT_FLOAT_EQ(makeSpawner(arena, {}, {1.f, 0.f}, {random})->getFireTimer(), fireTimer)
            << "rand() = " << random;
    }

    TestArena arena;
    auto owner = std::make_shared<GameObject>("Spawner", Spawner | Level);
    // No random source is passed here, so the exact value is unknown and just the range can be
    // checked.
    const SpawnerController unscripted(owner, {1.f, 0.f}, 0.f, 90.f, arena.objects);
    EXPECT_GE(unscripted.getFireTimer(), 0.f);
    EXPECT_LE(unscripted.getFireTimer(), 9.99f);
}

TEST(SpawnerTimers, FirstVolleyWaitsForTheRestOfTheInterval)
{
    TestArena arena;
    arena.addBullets(3);
    arena.initBullets();
    // The single scripted number also shows that no new pattern is drawn: after 7.5 s the pattern
    // timer is still short of its interval, so the initial Line pattern stays.
    auto spawner = makeSpawner(arena, {}, {1.f, 0.f}, {1250}); // starts 2.5 s in
    spawner->update(7.25f);
    EXPECT_EQ(arena.activeBullets(), 0);
    spawner->update(0.25f);
    EXPECT_EQ(arena.activeBullets(), 1);
    EXPECT_FLOAT_EQ(spawner->getFireTimer(), 0.f);
    EXPECT_EQ(spawner->getPattern(), Pattern::Line);
}

TEST(SpawnerTimers, LongFrameFiresTheMissedVolleysOnePerFrame)
{
    TestArena arena;
    arena.addBullets(5);
    arena.initBullets();
    auto spawner = makeSpawner(arena, {}, {1.f, 0.f}, {0, 1, 1});

    // One interval is taken off per update: 25 leaves 15 with one volley, and the zero-length
    // update leaves 5 with a second. The last update finds 5 s, less than an interval, and fires
    // nothing.
    spawner->update(25.f);
    EXPECT_EQ(arena.activeBullets(), 1);
    EXPECT_FLOAT_EQ(spawner->getFireTimer(), 15.f);
    EXPECT_FLOAT_EQ(spawner->getPatternTimer(), 15.f);

    spawner->update(0.f);
    EXPECT_EQ(arena.activeBullets(), 2);
    EXPECT_FLOAT_EQ(spawner->getFireTimer(), 5.f);
    EXPECT_FLOAT_EQ(spawner->getPatternTimer(), 5.f);

    spawner->update(0.f);
    EXPECT_EQ(arena.activeBullets(), 2);
}

TEST(SpawnerTimers, ChoosingAimingAlwaysPicksANewTarget)
{
    TestArena arena;
    const auto players = addTwoPlayersAndBullets(arena);
    // Aiming then player 0; Aiming again then player 1 (inactive, still eligible); then Line.
    auto spawner = makeSpawner(arena, {}, {1.f, 0.f}, {0, 3, 0, 3, 1, 1});

    spawner->update(10.f);
    EXPECT_EQ(spawner->getPattern(), Pattern::Aiming);
    EXPECT_EQ(spawner->getTarget(), players[0]);
    spawner->update(10.f);
    EXPECT_EQ(spawner->getTarget(), players[1]);
    spawner->update(10.f);
    EXPECT_EQ(spawner->getPattern(), Pattern::Line);
    EXPECT_EQ(spawner->getTarget(), players[1]);
    EXPECT_EQ(arena.activeBullets(), 3);
}

TEST(SpawnerTimers, ATargetSetAsideForTheNextMatchIsReplacedBeforeTheVolley)
{
    TestArena arena;
    const auto players = addTwoPlayersAndBullets(arena);
    // The fire timer starts half-way; a Line volley, then Aiming at player 2.
    auto spawner = makeSpawner(arena, {}, {1.f, 0.f}, {500, 3, 1, 0});
    spawner->update(5.f);
    spawner->update(5.f);
    ASSERT_EQ(spawner->getPattern(), Pattern::Aiming);
    ASSERT_EQ(spawner->getTarget(), players[1]);

    // Player 1 leaves the match while still the target. At the next update the fire timer reaches
    // 10 s but the pattern timer just 5, so the last scripted number, 0, goes to choosing a new
    // target rather than a pattern.
    choosePlayers(arena.objects, 1);
    spawner->update(5.f);
    EXPECT_EQ(spawner->getTarget(), players[0]);
    EXPECT_EQ(arena.activeBullets(), 2);
}

TEST(SpawnerVolleys, MultiBulletVolleysTakeTheirBulletsInPoolOrder)
{
    struct Case
    {
        Pattern pattern;
        std::vector<float> turns;
    };
    // Turns in degrees from the facing, for a full angle of 90, in the order bullets are taken.
    // Sweep and spiral begin at minus half the angle, -45; the sweep's side bullets sit 22.5
    // either side of that, at -67.5 and -22.5.
    const Case cases[] = {
        {Pattern::Multiline, {-22.5f, 0.f, 22.5f}},
        {Pattern::Multisweep, {-45.f, -67.5f, -22.5f}},
        {Pattern::Multispiral, {-45.f, -45.f, -45.f, -45.f}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(patternName(c.pattern));
        TestArena arena;
        // Six bullets exceed the largest volley of four, so the loop below can also check that the
        // rest of the pool stays inactive.
        arena.addBullets(6);
        arena.initBullets();
        auto spawner = makeSpawner(arena, {300.f, 400.f}, {1.f, 0.f}, {0, static_cast<int>(c.pattern)});
        spawner->update(10.f); // the pattern starts and the volley fires at its time 0

        const auto& bullets = arena.objects.getBullets();
        for (std::size_t i = 0; i < bullets.size(); ++i)
        {
            if (i >= c.turns.size())
            {
                EXPECT_FALSE(bullets[i]->isActive()) << "bullet " << i;
                continue;
            }
            EXPECT_TRUE(bullets[i]->isActive()) << "bullet " << i;
            EXPECT_EQ(bullets[i]->getPosition(), sf::Vector2f(300.f, 400.f));
            const sf::Vector2f expected = rightTurnedBy(c.turns[i]);
            EXPECT_NEAR(directionOf(*bullets[i]).x, expected.x, 1e-4) << "bullet " << i;
            EXPECT_NEAR(directionOf(*bullets[i]).y, expected.y, 1e-4) << "bullet " << i;
        }
    }
}

TEST(SpawnerVolleys, BulletStillInFlightIsTakenAgainAndJumpsToTheSpawner)
{
    TestArena arena;
    arena.addBullets(2);
    arena.initBullets();
    const sf::Vector2f spawnerPosition(500.f, 500.f);
    // Three Line volleys from a pool of two: the third has to come back to the first bullet.
    auto spawner = makeSpawner(arena, spawnerPosition, {0.f, -1.f}, {0, 1, 1, 1});
    const auto first = arena.objects.getBullets()[0];

    spawner->update(10.f);
    // Half a second of physics without updating the spawner moves the first bullet well clear, so
    // the later position check proves a real jump.
    for (int i = 0; i < 30; ++i)
        arena.physics.step(1.f / 60.f);
    spawner->update(10.f);
    ASSERT_LT(first->getPosition().y, 490.f);
    ASSERT_TRUE(first->isActive());

    spawner->update(10.f);
    EXPECT_EQ(first->getPosition(), spawnerPosition);
    // The hitbox jumps with the bullet rather than lingering where it flew.
    EXPECT_EQ(first->getComponent<CircleCollisionComponent>()->getPosition(), spawnerPosition);
    // A relaunch must replace the old force; a second one left on the body would add to the
    // bullet's motion.
    EXPECT_EQ(first->getComponent<RigidBodyComponent>()->forces.size(), 1u);
    EXPECT_TRUE(first->isActive());
}

TEST(SpawnerVolleys, AimedBulletHitsAStandingPlayer)
{
    // Up and to the right is the side where aiming corner to corner passes the player by.
    TestArena arena;
    arena.addBullets(1);
    arena.initBullets();
    arena.factory.createPlayer({700.f, 300.f}, {64.f, 64.f}, 0, 100.f, 2, TestArena::sprite(64, 64));
    const auto player = arena.objects.getPlayers().front();
    player->setActive(true);
    auto spawner = makeSpawner(arena, {100.f, 900.f}, {1.f, 0.f}, {0, 3, 0});
    // Drops anything reported during setup, so the count at the end covers the volley and the
    // flight alone.
    arena.events.clear();

    spawner->update(10.f);
    ASSERT_EQ(arena.activeBullets(), 1);
    // Stops at the hit, or after ten simulated seconds so that a miss fails instead of looping
    // forever.
    for (int step = 0; step < 600 && player->isActive(); ++step)
        arena.physics.step(1.f / 60.f);
    EXPECT_FALSE(player->isActive());

    // What the match screen hears of the spawner: the volley, from where it fired.
    const auto events = arena.events.take();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].kind, MatchEvent::Kind::Volley);
    EXPECT_EQ(events[0].position, sf::Vector2f(100.f, 900.f));
}

TEST(SpawnerVolleys, AimingWithoutPlayersFiresNoVolley)
{
    TestArena arena;
    arena.addBullets(3);
    arena.initBullets();
    // No third number is scripted: trying to pick a target from an empty player list would run the
    // script dry and fail.
    auto spawner = makeSpawner(arena, {}, {1.f, 0.f}, {0, 3});
    spawner->update(10.f);
    EXPECT_EQ(spawner->getPattern(), Pattern::Aiming);
    EXPECT_EQ(spawner->getTarget(), nullptr);
    EXPECT_EQ(arena.activeBullets(), 0);
    // The interval is spent even though nothing was fired, so the missed volley is not retried on
    // the next frame.
    EXPECT_FLOAT_EQ(spawner->getFireTimer(), 0.f);
}

TEST(SpawnerVolleys, EmptyPoolFiresNoVolley)
{
    TestArena arena;
    auto spawner = makeSpawner(arena, {}, {1.f, 0.f}, {0, 8});
    spawner->update(10.f);
    EXPECT_EQ(spawner->getPattern(), Pattern::Multispiral);
    EXPECT_FLOAT_EQ(spawner->getFireTimer(), 0.f);
}

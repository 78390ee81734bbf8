#include "gameplay/PlayerController.hpp"
#include "objects/GameObject.hpp"
#include "objects/ObjectType.hpp"
#include "physics/CircleCollisionComponent.hpp"
#include "physics/PhysicsManager.hpp"
#include "physics/PhysicsScene.hpp"
#include "physics/RigidBodyComponent.hpp"
#include "support/LogCapture.hpp"

#include <gtest/gtest.h>

#include <functional>

namespace
{
constexpr float frame = 1.f / 64.f; // exact in binary, so sums of frames are exact too
const std::string playerHitsBullet = "[INFO][RigidBodyComponent]Collision between Player and Bullet";
const std::string bulletHitsPlayer = "[INFO][RigidBodyComponent]Collision between Bullet and Player";
const std::string playerMeetsPlayer = "[INFO][RigidBodyComponent]Collision between Player and Player";

class PhysicsStep : public ::testing::Test
{
protected:
    // The reactions' lines only: building the first player also constructs the input and state singletons.
    std::vector<std::string> collisionLines() const
    {
        std::vector<std::string> result;
        for (const auto& line : log.messages())
            if (line.find("[RigidBodyComponent]") != std::string::npos)
                result.push_back(line);
        return result;
    }

    PhysicsWorld world;
    PhysicsScene scene{world};
    LogCapture log;
};

GameObject& ownerOf(const std::shared_ptr<RigidBodyComponent>& body) { return *body->getOwner(); }
} // namespace

// The hit region sits on the sprite: a player of radius 32 at (0, 0) has its centre at (32, 32).
TEST_F(PhysicsStep, CirclesMeetAtTheirCentresNotTheirCorners)
{
    struct Case
    {
        const char* where;
        sf::Vector2f bullet;
        bool hit;
    };
    const Case cases[] = {
        {"through the lower right", {47.f, 47.f}, true},
        {"beside the upper left", {-20.f, -20.f}, false},
        {"on the centre", {28.f, 28.f}, true},
    };
    for (const auto& c : cases)
    {
        PhysicsWorld local;
        PhysicsScene localScene(local);
        const auto player = localScene.addPlayer({0.f, 0.f}, 32.f);
        localScene.addBullet(c.bullet, 8.f);
        local.step(frame);
        EXPECT_EQ(!ownerOf(player).isActive(), c.hit) << c.where;
    }
}

TEST_F(PhysicsStep, PairsWithoutAPlayerOrWithoutMassNeverInteract)
{
    using Build = std::function<void(PhysicsScene&)>;
    const std::pair<const char*, Build> cases[] = {
        {"bullet and bullet",
         [](PhysicsScene& s) {
             s.addBullet({0.f, 0.f});
             s.addBullet({2.f, 2.f});
         }},
        {"bullet and blocker",
         [](PhysicsScene& s) {
             s.addBullet({0.f, 0.f});
             s.addBlocker({0.f, 0.f}, {50.f, 50.f});
         }},
        {"blocker and bullet",
         [](PhysicsScene& s) {
             s.addBlocker({0.f, 0.f}, {50.f, 50.f});
             s.addBullet({0.f, 0.f});
         }},
        {"blocker and blocker",
         [](PhysicsScene& s) {
             s.addBlocker({0.f, 0.f}, {50.f, 50.f});
             s.addBlocker({10.f, 10.f}, {50.f, 50.f});
         }},
        {"two massless players",
         [](PhysicsScene& s) {
             s.addCircle(s.addBody("Player", Player | Level, {0.f, 0.f}, 0.f), 32.f);
             s.addCircle(s.addBody("Player", Player | Level, {4.f, 0.f}, 0.f), 32.f);
         }},
        {"a trigger circle on a player",
         [](PhysicsScene& s) {
             s.addPlayer({0.f, 0.f});
             s.addCircle(s.addBody("Player", Player | Level, {4.f, 0.f}, 0.25f), 32.f, true);
         }},
        {"a blocker given a circle",
         [](PhysicsScene& s) {
             s.addPlayer({0.f, 0.f});
             s.addCircle(s.addBody("Blocker", Blocker | Level, {4.f, 0.f}, 1e30f), 32.f);
         }},
    };
    for (const auto& [name, build] : cases)
    {
        PhysicsWorld local;
        PhysicsScene localScene(local);
        build(localScene);
        log.clear();
        local.step(frame);
        EXPECT_TRUE(local.getCollisions().empty()) << name;
        EXPECT_TRUE(collisionLines().empty()) << name;
        for (const auto& body : local.getBodies())
            EXPECT_TRUE(ownerOf(body).isActive()) << name;
    }
}

// Overlapping bullets sit beside the player; the first contact in body order knocks it out and
// later pairs of the same walk no longer see it.
TEST_F(PhysicsStep, BulletKnocksThePlayerOutInTheSameStepOnce)
{
    struct Case
    {
        const char* order;
        std::string line;
    };
    const Case cases[] = {
        {"PB", playerHitsBullet},
        {"BP", bulletHitsPlayer},
        {"PBB", playerHitsBullet},
        {"BPB", bulletHitsPlayer},
    };
    for (const auto& c : cases)
    {
        PhysicsWorld local;
        PhysicsScene localScene(local);
        std::shared_ptr<RigidBodyComponent> player;
        std::vector<std::shared_ptr<RigidBodyComponent>> bullets;
        for (const char* kind = c.order; *kind; ++kind)
        {
            if (*kind == 'P')
                player = localScene.addPlayer({0.f, 0.f});
            else
                bullets.push_back(localScene.addBullet({40.f, 40.f}));
        }
        player->velocity = {64.f, 0.f};
        bullets.front()->velocity = {64.f, 0.f};
        log.clear();
        local.step(frame);
        EXPECT_EQ(collisionLines(), std::vector<std::string>{c.line}) << c.order;
        EXPECT_FALSE(ownerOf(player).isActive()) << c.order;
        // Out before integration: the player stays where it was hit, the bullet flies on.
        EXPECT_EQ(ownerOf(player).getPosition(), sf::Vector2f(0.f, 0.f)) << c.order;
        EXPECT_GT(ownerOf(bullets.front()).getPosition().x, 40.f) << c.order;
        EXPECT_TRUE(local.getCollisions().empty()) << c.order;
    }
}

// The rules live with the game: a body handed no reaction only logs its contacts.
TEST_F(PhysicsStep, WithoutAContactReactionABulletOnlyLogsItsContact)
{
    const auto player = scene.addPlayer({0.f, 0.f});
    const auto bullet = scene.addBullet({40.f, 40.f});
    player->setContactReaction(nullptr);
    bullet->setContactReaction(nullptr);
    log.clear();
    world.step(frame);
    EXPECT_EQ(collisionLines(), std::vector<std::string>{playerHitsBullet});
    EXPECT_TRUE(ownerOf(player).isActive());
    EXPECT_TRUE(ownerOf(bullet).isActive());
}

// Player A at (0, 0) moves right with direction (1, 0); player B at (40, 0) has direction (0, -1).
// Both carry an old impulse of (5, 5); a dasher arrives with speed 300.
TEST_F(PhysicsStep, DashingPlayerThrowsTheOtherAlongItsDash)
{
    struct Case
    {
        bool aDashing;
        bool bDashing;
        sf::Vector2f accelerationA;
        sf::Vector2f accelerationB;
    };
    const Case cases[] = {
        {true, false, {0.f, 0.f}, {120000.f, 0.f}}, // (30000, 0) on mass 0.25
        {false, true, {0.f, -120000.f}, {0.f, 0.f}},
        {true, true, {0.f, -120000.f}, {120000.f, 0.f}}, // each thrown along the other's dash
        {false, false, {20.f, 20.f}, {20.f, 20.f}},      // the old impulses stand
    };
    for (const auto& c : cases)
    {
        PhysicsWorld local;
        PhysicsScene localScene(local);
        const auto a = localScene.addPlayer({0.f, 0.f});
        const auto b = localScene.addPlayer({40.f, 0.f});
        PhysicsScene::controllerOf(*a).setDirection({1.f, 0.f});
        PhysicsScene::controllerOf(*b).setDirection({0.f, -1.f});
        PhysicsScene::controllerOf(*a).setDashing(c.aDashing);
        PhysicsScene::controllerOf(*b).setDashing(c.bDashing);
        a->impulses = {{5.f, 5.f}};
        b->impulses = {{5.f, 5.f}};
        if (c.aDashing)
            a->velocity = {300.f, 0.f};
        if (c.bDashing)
            b->velocity = {0.f, -300.f};
        log.clear();
        local.step(frame);
        const std::string label = std::string(c.aDashing ? "A" : "-") + (c.bDashing ? "B" : "-");
        EXPECT_EQ(collisionLines(), std::vector<std::string>{playerMeetsPlayer}) << label;
        ASSERT_EQ(local.getCollisions().size(), 1u) << label;
        EXPECT_EQ(a->acceleration, c.accelerationA) << label;
        EXPECT_EQ(b->acceleration, c.accelerationB) << label;
        EXPECT_TRUE(a->impulses.empty() && b->impulses.empty()) << label;
        // A lone dasher stops dead.
        if (c.aDashing && !c.bDashing)
        {
            EXPECT_EQ(a->velocity, sf::Vector2f(0.f, 0.f));
        }
        if (c.bDashing && !c.aDashing)
        {
            EXPECT_EQ(b->velocity, sf::Vector2f(0.f, 0.f));
        }
    }
}

// The blocker spans (60, 0) to (160, 64); the player of radius 32 at (0, 0) reaches 4 pixels into
// it while moving right. Records point the other way round, the push is the same.
TEST_F(PhysicsStep, PlayerIsPushedOutOfABlockerTheSameWayWhicheverBodyComesFirst)
{
    struct Outcome
    {
        sf::Vector2f position;
        sf::Vector2f velocity;
        sf::Vector2f normal;
    };
    const auto run = [](bool playerFirst) {
        PhysicsWorld local;
        PhysicsScene localScene(local);
        std::shared_ptr<RigidBodyComponent> player;
        if (playerFirst)
            player = localScene.addPlayer({0.f, 0.f});
        const auto blocker = localScene.addBlocker({60.f, 0.f}, {100.f, 64.f});
        if (!playerFirst)
            player = localScene.addPlayer({0.f, 0.f});
        player->velocity = {50.f, 0.f};
        local.step(frame);
        EXPECT_EQ(ownerOf(blocker).getPosition(), sf::Vector2f(60.f, 0.f));
        EXPECT_EQ(local.getCollisions().size(), 1u);
        EXPECT_EQ(local.getCollisions().front()->bodyA, playerFirst ? player : blocker);
        EXPECT_FLOAT_EQ(local.getCollisions().front()->depth, 4.f);
        return Outcome{ownerOf(player).getPosition(), player->velocity, local.getCollisions().front()->normal};
    };
    const Outcome before = run(true);
    const Outcome after = run(false);
    EXPECT_EQ(before.normal, sf::Vector2f(-1.f, 0.f));
    EXPECT_EQ(after.normal, sf::Vector2f(1.f, 0.f));
    EXPECT_EQ(before.position, after.position);
    EXPECT_EQ(before.velocity, after.velocity);
    // Stopped and moved back by a fifth of the depth beyond the slop.
    EXPECT_EQ(before.velocity, sf::Vector2f(0.f, 0.f));
    EXPECT_NEAR(before.position.x, -(4.f - 0.01f) * 0.2f, 1e-5f);
}

// The world reuses the records of earlier steps; one that somebody still holds must keep what
// it said, and each step's records must describe that step.
TEST_F(PhysicsStep, HeldRecordsSurviveLaterSteps)
{
    const auto player = scene.addPlayer({0.f, 0.f});
    scene.addBlocker({60.f, 0.f}, {100.f, 64.f});
    player->forces.push_back({400.f, 0.f});
    world.step(frame);
    ASSERT_EQ(world.getCollisions().size(), 1u);
    const std::shared_ptr<CollisionData> held = world.getCollisions().front();
    const float heldDepth = held->depth;
    std::vector<float> depths;
    for (int i = 0; i < 6; ++i)
    {
        world.step(frame);
        ASSERT_EQ(world.getCollisions().size(), 1u);
        EXPECT_NE(world.getCollisions().front(), held);
        depths.push_back(world.getCollisions().front()->depth);
    }
    EXPECT_EQ(held->depth, heldDepth);
    EXPECT_EQ(held->bodyA, player);
    // Pushed on, the player sinks deeper step by step: every record is its own step's.
    for (std::size_t i = 1; i < depths.size(); ++i)
        EXPECT_NE(depths[i], depths[i - 1]);
}

TEST_F(PhysicsStep, SeparatingRecordIsSkippedAndLaterRecordsResolve)
{
    const auto a = scene.addPlayer({10.f, 0.f});
    const auto b = scene.addPlayer({0.f, 0.f});
    const auto c = scene.addPlayer({10.f, 100.f});
    const auto d = scene.addPlayer({0.f, 100.f});
    a->velocity = {10.f, 0.f}; // a and b move apart
    b->velocity = {-10.f, 0.f};
    c->velocity = {-10.f, 0.f}; // c and d close in
    d->velocity = {10.f, 0.f};
    const std::vector<std::shared_ptr<CollisionData>> records = {
        std::make_shared<CollisionData>(CollisionData{a, b, 5.f, {1.f, 0.f}}),
        std::make_shared<CollisionData>(CollisionData{c, d, 5.f, {1.f, 0.f}}),
    };
    resolveCollisionRecords(records);
    EXPECT_EQ(a->velocity, sf::Vector2f(10.f, 0.f));
    EXPECT_EQ(b->velocity, sf::Vector2f(-10.f, 0.f));
    EXPECT_EQ(ownerOf(a).getPosition(), sf::Vector2f(10.f, 0.f));
    EXPECT_EQ(ownerOf(b).getPosition(), sf::Vector2f(0.f, 0.f));
    // Equal masses, no bounce: both stop and each moves half the corrected depth apart.
    EXPECT_EQ(c->velocity, sf::Vector2f(0.f, 0.f));
    EXPECT_EQ(d->velocity, sf::Vector2f(0.f, 0.f));
    EXPECT_NEAR(ownerOf(c).getPosition().x, 10.f + 0.499f, 1e-5f);
    EXPECT_NEAR(ownerOf(d).getPosition().x, -0.499f, 1e-5f);
}

TEST_F(PhysicsStep, VelocityDecaysByTheDampingFactorEachStep)
{
    const auto body = scene.addBullet({0.f, 0.f});
    body->velocity = {100.f, -40.f};
    world.step(frame);
    EXPECT_FLOAT_EQ(body->velocity.x, 95.f);
    EXPECT_FLOAT_EQ(body->velocity.y, -38.f);
    world.step(frame);
    EXPECT_FLOAT_EQ(body->velocity.x, 90.25f);
    EXPECT_FLOAT_EQ(body->velocity.y, -36.1f);
    // Moved by each step's damped velocity; the collider moved with the owner.
    EXPECT_FLOAT_EQ(ownerOf(body).getPosition().x, (95.f + 90.25f) * frame);
    EXPECT_EQ(ownerOf(body).getComponent<CircleCollisionComponent>()->getPosition(), ownerOf(body).getPosition());
}

TEST_F(PhysicsStep, ForcesActEveryStepAndImpulsesOnce)
{
    const auto body = scene.addBody("Bullet", Bullet, {0.f, 0.f}, 0.5f);
    body->forces = {{10.f, 0.f}, {0.f, 2.f}};
    body->impulses = {{0.f, 20.f}};
    world.step(0.5f);
    EXPECT_EQ(body->acceleration, sf::Vector2f(20.f, 44.f));
    EXPECT_TRUE(body->impulses.empty());
    world.step(0.5f);
    EXPECT_EQ(body->acceleration, sf::Vector2f(20.f, 4.f));
    EXPECT_EQ(body->forces.size(), 2u);
}

// An inactive body keeps its velocity and pending impulse, does not move and meets nothing;
// switched on between steps by other code, the next step sees it.
TEST_F(PhysicsStep, InactiveBodiesAreNeitherTestedNorIntegrated)
{
    const auto sleepingPlayer = scene.addPlayer({0.f, 0.f});
    scene.addBullet({20.f, 20.f});
    const auto player = scene.addPlayer({300.f, 0.f});
    const auto sleepingBullet = scene.addBullet({320.f, 20.f});
    ownerOf(sleepingPlayer).setActive(false);
    ownerOf(sleepingBullet).setActive(false);
    sleepingPlayer->velocity = {64.f, 0.f};
    sleepingPlayer->impulses = {{1.f, 1.f}};
    world.step(frame);
    EXPECT_TRUE(collisionLines().empty());
    EXPECT_TRUE(ownerOf(player).isActive());
    EXPECT_EQ(ownerOf(sleepingPlayer).getPosition(), sf::Vector2f(0.f, 0.f));
    EXPECT_EQ(sleepingPlayer->velocity, sf::Vector2f(64.f, 0.f));
    EXPECT_EQ(sleepingPlayer->impulses.size(), 1u);

    ownerOf(sleepingBullet).setActive(true);
    world.step(frame);
    EXPECT_EQ(collisionLines(), std::vector<std::string>{playerHitsBullet});
    EXPECT_FALSE(ownerOf(player).isActive());
}

// The world hears of every switch of an owner's flag: an owner with two bodies moves both, an
// owner in two worlds is followed by both, and a world that is gone or cleared hears no more.
TEST(PhysicsActiveList, FollowsEveryBodyOfAnOwnerInEveryWorldWhileTheWorldLasts)
{
    auto owner = std::make_shared<GameObject>("Bullet", Bullet | Level);
    auto first = std::make_shared<RigidBodyComponent>(owner, 0.f, 1.f);
    auto second = std::make_shared<RigidBodyComponent>(owner, 0.f, 1.f);
    PhysicsWorld world;
    world.addBody(first);
    world.addBody(second);
    {
        PhysicsWorld other;
        other.addBody(first);
        owner->setActive(true);
        first->velocity = {64.f, 0.f};
        other.step(frame);
        EXPECT_EQ(owner->getPosition(), sf::Vector2f(0.95f * 64.f * frame, 0.f));
    }
    owner->setPosition(0.f, 0.f);
    first->velocity = {64.f, 0.f};
    second->velocity = {0.f, 64.f};
    world.step(frame);
    EXPECT_EQ(owner->getPosition(), sf::Vector2f(0.95f * 64.f * frame, 0.95f * 64.f * frame));

    owner->setActive(false);
    world.step(frame);
    owner->setActive(true);
    owner->setActive(true); // no change, nothing to hear
    world.step(frame);
    EXPECT_EQ(owner->getPosition().x, 0.95f * 64.f * frame + 0.95f * 0.95f * 64.f * frame);

    world.clear();
    owner->setActive(false);
    owner->setActive(true);
    world.step(frame);
    EXPECT_EQ(owner->getPosition().x, 0.95f * 64.f * frame + 0.95f * 0.95f * 64.f * frame);
    owner->clearComponents();
}

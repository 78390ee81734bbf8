// The game's detection visits only the active bodies' pairs that contain a hub (a player); on random
// crowded scenes, with a pool of inactive bullets of which some are fired between steps, it
// must do exactly what the walk over every pair does: the same records, the same reactions
// in the same order (seen in the log), and bit for bit the same bodies afterwards.
#include "gameplay/PlayerController.hpp"
#include "objects/GameObject.hpp"
#include "objects/ObjectType.hpp"
#include "physics/AllPairsReference.hpp"
#include "physics/ContactReaction.hpp"
#include "physics/PhysicsManager.hpp"
#include "physics/PhysicsScene.hpp"
#include "physics/RigidBodyComponent.hpp"
#include "support/LogCapture.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <random>

namespace
{
constexpr int sceneCount = 300;
constexpr int stepsPerScene = 6;
constexpr float frame = 1.f / 60.f;

enum class Kind
{
    Player,
    Bullet,
    Blocker,
    MasslessPlayer,
    TriggerPlayer,
    PlayerWithBox, // a second collider of a shape no rule expects for it
    RoundBlocker,  // a blocker given a circle
    MasslessBullet,
};

struct BodyPlan
{
    Kind kind;
    sf::Vector2f position;
    sf::Vector2f size;
    sf::Vector2f velocity;
    sf::Vector2f force;
    sf::Vector2f direction;
    bool dashing;
    bool active;
};

struct Toggle
{
    int step;
    std::size_t body;
    bool active;
    bool dashing;
};

struct ScenePlan
{
    std::vector<BodyPlan> bodies;
    std::vector<Toggle> toggles;
};

// Dense scenes in a small arena, so that most steps have contacts of every kind.
ScenePlan makePlan(std::uint32_t seed)
{
    std::mt19937 random(seed);
    const auto uniform = [&](float low, float high) {
        return std::uniform_real_distribution<float>(low, high)(random);
    };
    const auto chance = [&](float p) { return uniform(0.f, 1.f) < p; };
    const auto count = [&](int low, int high) { return std::uniform_int_distribution<int>(low, high)(random); };
    const float arena = uniform(150.f, 400.f);
    const auto somewhere = [&] { return sf::Vector2f(uniform(0.f, arena), uniform(0.f, arena)); };
    const auto speed = [&](float top) { return sf::Vector2f(uniform(-top, top), uniform(-top, top)); };
    const sf::Vector2f ways[] = {{1.f, 0.f}, {-1.f, 0.f}, {0.f, 1.f}, {0.f, -1.f}, {0.707f, 0.707f}, {0.707f, -0.707f}};

    ScenePlan plan;
    const auto add = [&](Kind kind, int howMany) {
        for (int i = 0; i < howMany; ++i)
        {
            BodyPlan body{kind, somewhere(), {}, speed(300.f), {}, ways[count(0, 5)], chance(0.4f), chance(0.8f)};
            if (kind == Kind::Blocker)
                body.size = {uniform(10.f, 200.f), uniform(10.f, 200.f)};
            else if (kind == Kind::Bullet || kind == Kind::MasslessBullet)
                body.size = {8.f, 8.f};
            else
                body.size = {uniform(20.f, 40.f), 0.f};
            if (kind == Kind::Bullet)
                body.force = speed(1000.f);
            if (kind == Kind::Blocker || kind == Kind::RoundBlocker)
                body.velocity = {};
            plan.bodies.push_back(body);
        }
    };
    add(Kind::Player, count(1, 4));
    add(Kind::Bullet, count(0, 80));
    add(Kind::Blocker, count(0, 8));
    if (chance(0.3f))
    {
        add(Kind::MasslessPlayer, count(0, 2));
        add(Kind::TriggerPlayer, count(0, 1));
        add(Kind::PlayerWithBox, count(0, 1));
        add(Kind::RoundBlocker, count(0, 1));
        add(Kind::MasslessBullet, count(0, 2));
    }
    std::shuffle(plan.bodies.begin(), plan.bodies.end(), random);
    // A pool of parked bullets registered first, as the game's is; the toggles fire some.
    const std::size_t firstPooled = plan.bodies.size();
    add(Kind::Bullet, count(0, 200));
    for (std::size_t i = firstPooled; i < plan.bodies.size(); ++i)
        plan.bodies[i].active = false;
    std::rotate(plan.bodies.begin(), plan.bodies.begin() + static_cast<std::ptrdiff_t>(firstPooled), plan.bodies.end());

    // Other code switches flags between steps: spawners fire and retire bullets, matches restart.
    for (int step = 1; step < stepsPerScene; ++step)
        for (int i = count(0, 6); i > 0; --i)
            plan.toggles.push_back({step, static_cast<std::size_t>(count(0, static_cast<int>(plan.bodies.size()) - 1)),
                                    chance(0.6f), chance(0.4f)});
    return plan;
}

bool isPlayerKind(Kind kind)
{
    return kind == Kind::Player || kind == Kind::MasslessPlayer || kind == Kind::TriggerPlayer ||
           kind == Kind::PlayerWithBox;
}

// The kinds that are one circle on a body of their own.
struct CircleKind
{
    Kind kind;
    const char* name;
    std::uint32_t type;
    float mass;
    bool trigger;
};
const CircleKind circleKinds[] = {
    {Kind::Player, "Player", Player | Level, 0.25f, false},
    {Kind::Bullet, "Bullet", Bullet | Level, 1.f, false},
    {Kind::MasslessPlayer, "Player", Player | Level, 0.f, false},
    {Kind::TriggerPlayer, "Player", Player | Level, 0.25f, true},
    {Kind::RoundBlocker, "Blocker", Blocker | Level, 1e30f, false},
    {Kind::MasslessBullet, "Bullet", Bullet | Level, 0.f, false},
};

std::shared_ptr<RigidBodyComponent> buildBody(PhysicsScene& scene, const BodyPlan& b)
{
    if (b.kind == Kind::Blocker)
        return scene.addBlocker(b.position, b.size);
    if (b.kind == Kind::PlayerWithBox)
    {
        auto body = scene.addPlayer(b.position, b.size.x);
        scene.addBox(body, {b.size.x, b.size.x});
        scene.addCircle(body, b.size.x * 0.5f);
        return body;
    }
    const auto& k = *std::find_if(std::begin(circleKinds), std::end(circleKinds),
                                  [&](const CircleKind& c) { return c.kind == b.kind; });
    auto body = scene.addBody(k.name, k.type, b.position, k.mass);
    scene.addCircle(body, b.size.x, k.trigger);
    return body;
}

void build(PhysicsScene& scene, const ScenePlan& plan)
{
    for (const auto& b : plan.bodies)
    {
        const auto body = buildBody(scene, b);
        body->velocity = b.velocity;
        if (b.force != sf::Vector2f())
            body->forces.push_back(b.force);
        PhysicsScene::ownerOf(*body).setActive(b.active);
        if (isPlayerKind(b.kind))
        {
            PhysicsScene::controllerOf(*body).setDirection(b.direction);
            PhysicsScene::controllerOf(*body).setDashing(b.dashing);
        }
    }
}

void applyToggles(const BodyList& bodies, const ScenePlan& plan, int step)
{
    for (const auto& toggle : plan.toggles)
    {
        if (toggle.step != step)
            continue;
        PhysicsScene::ownerOf(*bodies[toggle.body]).setActive(toggle.active);
        if (isPlayerKind(plan.bodies[toggle.body].kind))
            PhysicsScene::controllerOf(*bodies[toggle.body]).setDashing(toggle.dashing);
    }
}

// Bit for bit: a massless body's values turn NaN (zero force times infinite inverse mass) the
// same way in both walks, and NaN never equals itself.
bool same(float a, float b) { return std::memcmp(&a, &b, sizeof a) == 0; }
bool same(sf::Vector2f a, sf::Vector2f b) { return same(a.x, b.x) && same(a.y, b.y); }
template <class List>
bool same(const List& a, const List& b)
{
    return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                      [](sf::Vector2f x, sf::Vector2f y) { return same(x, y); });
}

struct RecordView
{
    std::size_t a;
    std::size_t b;
    float depth;
    sf::Vector2f normal;
    bool operator==(const RecordView& o) const
    {
        return a == o.a && b == o.b && same(depth, o.depth) && same(normal, o.normal);
    }
};

std::vector<RecordView> view(const BodyList& bodies, const RecordList& records)
{
    std::map<const RigidBodyComponent*, std::size_t> index;
    for (std::size_t i = 0; i < bodies.size(); ++i)
        index[bodies[i].get()] = i;
    std::vector<RecordView> result;
    for (const auto& r : records)
        result.push_back({index.at(r->bodyA.get()), index.at(r->bodyB.get()), r->depth, r->normal});
    return result;
}

void expectSameBodies(const BodyList& game, const BodyList& reference, const std::string& where)
{
    ASSERT_EQ(game.size(), reference.size());
    for (std::size_t i = 0; i < game.size(); ++i)
    {
        const auto& g = *game[i];
        const auto& r = *reference[i];
        EXPECT_EQ(g.getOwner()->isActive(), r.getOwner()->isActive()) << where << " body " << i;
        EXPECT_TRUE(same(g.getOwner()->getPosition(), r.getOwner()->getPosition())) << where << " body " << i;
        EXPECT_TRUE(same(g.velocity, r.velocity)) << where << " body " << i;
        EXPECT_TRUE(same(g.acceleration, r.acceleration)) << where << " body " << i;
        EXPECT_TRUE(same(g.impulses, r.impulses)) << where << " body " << i;
    }
}

std::size_t countLines(const std::vector<std::string>& lines, const std::string& text)
{
    return static_cast<std::size_t>(std::count_if(lines.begin(), lines.end(), [&](const std::string& line) {
        return line.find(text) != std::string::npos;
    }));
}
} // namespace

TEST(PhysicsReference, PrunedDetectionMatchesTheWalkOverEveryPair)
{
    LogCapture log;
    std::size_t records = 0;
    std::size_t knockOuts = 0;
    std::size_t playerContacts = 0;
    for (std::uint32_t seed = 1; seed <= sceneCount; ++seed)
    {
        const ScenePlan plan = makePlan(seed);
        PhysicsWorld gameWorld;
        PhysicsWorld referenceWorld; // only holds the bodies; the reference walk steps them
        PhysicsScene gameScene(gameWorld);
        PhysicsScene referenceScene(referenceWorld);
        build(gameScene, plan);
        build(referenceScene, plan);
        const BodyList& gameBodies = gameWorld.getBodies();
        const BodyList& referenceBodies = referenceWorld.getBodies();
        RecordList referenceRecords;
        for (int step = 0; step < stepsPerScene; ++step)
        {
            const std::string where = "seed " + std::to_string(seed) + " step " + std::to_string(step);
            applyToggles(gameBodies, plan, step);
            applyToggles(referenceBodies, plan, step);

            log.clear();
            gameWorld.step(frame);
            const auto gameLines = log.lines();
            log.clear();
            stepAllPairs(referenceBodies, referenceRecords, frame);
            const auto referenceLines = log.lines();

            ASSERT_EQ(view(gameBodies, gameWorld.getCollisions()), view(referenceBodies, referenceRecords)) << where;
            ASSERT_EQ(gameLines, referenceLines) << where;
            expectSameBodies(gameBodies, referenceBodies, where);
            if (::testing::Test::HasFailure())
                return;

            records += referenceRecords.size();
            knockOuts += countLines(referenceLines, "Bullet");
            playerContacts += countLines(referenceLines, "Player and Player");
        }
    }
    // The scenes are worth comparing only if they exercise every kind of contact.
    EXPECT_GT(records, 100u);
    EXPECT_GT(knockOuts, 100u);
    EXPECT_GT(playerContacts, 50u);
}

namespace
{
// In the middle of the walk: switches the other owner off and on again, knocks its own out and
// wakes a parked body.
class Flicker : public ContactReaction
{
public:
    void react(RigidBodyComponent& self, RigidBodyComponent& other) const override
    {
        other.getOwner()->setActive(false);
        other.getOwner()->setActive(true);
        self.getOwner()->setActive(false);
        if (parked)
            parked->setActive(true);
    }

    GameObject* parked = nullptr;
};

// A parked bullet far from everything, a player with two bullets on it, two players on each other.
void buildFlickering(PhysicsScene& scene, Flicker& flicker)
{
    const auto parked = scene.addBullet({1000.f, 1000.f});
    PhysicsScene::ownerOf(*parked).setActive(false);
    parked->velocity = {640.f, 0.f};
    flicker.parked = &PhysicsScene::ownerOf(*parked);
    scene.addPlayer({0.f, 0.f});
    scene.addBullet({40.f, 40.f});
    scene.addBullet({20.f, 20.f});
    scene.addPlayer({300.f, 0.f})->velocity = {64.f, 0.f};
    scene.addPlayer({320.f, 0.f});
}
} // namespace

TEST(PhysicsReference, ReactionsSwitchingOwnersDuringTheWalkLeaveTheActiveListRight)
{
    LogCapture log;
    PhysicsWorld gameWorld;
    PhysicsWorld referenceWorld;
    PhysicsScene gameScene(gameWorld);
    PhysicsScene referenceScene(referenceWorld);
    Flicker gameFlicker;
    Flicker referenceFlicker;
    buildFlickering(gameScene, gameFlicker);
    buildFlickering(referenceScene, referenceFlicker);
    const BodyList& gameBodies = gameWorld.getBodies();
    const BodyList& referenceBodies = referenceWorld.getBodies();
    for (const auto& body : gameBodies)
        body->setContactReaction(&gameFlicker);
    for (const auto& body : referenceBodies)
        body->setContactReaction(&referenceFlicker);

    RecordList referenceRecords;
    // The second step shows the list the first left: the knocked-out players stay put, the woken
    // bullet and the flickered bodies move on.
    for (int step = 0; step < 3; ++step)
    {
        const std::string where = "step " + std::to_string(step);
        log.clear();
        gameWorld.step(frame);
        const auto gameLines = log.lines();
        log.clear();
        stepAllPairs(referenceBodies, referenceRecords, frame);
        ASSERT_EQ(view(gameBodies, gameWorld.getCollisions()), view(referenceBodies, referenceRecords)) << where;
        ASSERT_EQ(gameLines, log.lines()) << where;
        expectSameBodies(gameBodies, referenceBodies, where);
        if (step == 0)
        {
            EXPECT_EQ(gameLines.size(), 2u); // the second bullet finds its player knocked out
        }
    }
    EXPECT_GT(PhysicsScene::ownerOf(*gameBodies[0]).getPosition().x, 1000.f);
    EXPECT_FALSE(PhysicsScene::ownerOf(*gameBodies[1]).isActive());
    EXPECT_TRUE(PhysicsScene::ownerOf(*gameBodies[2]).isActive());
}

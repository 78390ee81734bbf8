// One physics step of the same scene three ways: the walk over every pair that the tests hold
// the game against, the game's own step, and a Box2D 2.4 world built to match.
#include "BenchScene.hpp"

#include "base/Debug.hpp"
#include "objects/GameObject.hpp"
#include "physics/AllPairsReference.hpp"
#include "physics/CollisionComponent.hpp"
#include "physics/PhysicsManager.hpp"
#include "physics/PhysicsScene.hpp"
#include "physics/RigidBodyComponent.hpp"

#include <benchmark/benchmark.h>
#include <box2d/box2d.h>

#include <ostream>

namespace
{
using namespace bench;

// The scene in a world of the game's bodies, registered as the game registers them: the bullet
// pool first, then the map's players and blockers.
class GameBodies
{
public:
    explicit GameBodies(const ScenePlan& plan)
    {
        for (const auto& bullet : plan.bullets)
        {
            auto body = scene.addBullet(bullet.position, bulletRadius);
            body->forces.push_back({bullet.direction * bulletForce, 0.f});
            bullets.push_back(body.get());
        }
        for (const auto& player : plan.players)
            scene.addPlayer(player.position, playerRadius)->forces.push_back(player.push);
        for (const auto& blocker : plan.blockers)
            scene.addBlocker({blocker.left, blocker.top}, {blocker.width, blocker.height});
    }

    void wrapBullets()
    {
        for (RigidBodyComponent* body : bullets)
        {
            GameObject& owner = PhysicsScene::ownerOf(*body);
            const sf::Vector2f position = owner.getPosition();
            const float x = wrapX(position.x);
            if (x == position.x)
                continue;
            owner.setPosition(x, position.y);
            for (const auto& collider : body->colliders)
                collider->setPosition(owner.getPosition());
        }
    }

    PhysicsWorld world;

private:
    PhysicsScene scene{world};
    std::vector<RigidBodyComponent*> bullets;
};

// Box2D in metres; 32 pixels to the metre keeps every body within its comfortable sizes.
constexpr float pixelsPerMetre = 32.f;
constexpr std::uint16_t playerBits = 0x1;
constexpr std::uint16_t bulletBits = 0x2;
constexpr std::uint16_t blockerBits = 0x4;
// Box2D damps by 1 / (1 + dt c) per step; this c keeps the game's 0.95.
constexpr float linearDamping = (1.f / damping - 1.f) / stepTime;

b2Vec2 metres(sf::Vector2f pixels) { return {pixels.x / pixelsPerMetre, pixels.y / pixelsPerMetre}; }

class Box2dBodies
{
public:
    explicit Box2dBodies(const ScenePlan& plan) : world(b2Vec2(0.f, 0.f))
    {
        // The game integrates every active body every step, so nothing may fall asleep here,
        // and forces stay applied like the game's lasting forces.
        world.SetAllowSleeping(false);
        world.SetAutoClearForces(false);
        for (const auto& bullet : plan.bullets)
        {
            // Sensors: bullets only report touching players, as the game's bullets only knock out.
            b2Body* body = addCircle(bullet.position, bulletRadius, bulletMass, bulletBits, playerBits, true);
            body->ApplyForceToCenter(metres({bullet.direction * bulletForce * bulletMass, 0.f}), true);
            bullets.push_back(body);
        }
        for (const auto& player : plan.players)
        {
            b2Body* body = addCircle(player.position, playerRadius, playerMass, playerBits,
                                     playerBits | bulletBits | blockerBits, false);
            body->ApplyForceToCenter(metres(player.push), true);
        }
        for (const auto& blocker : plan.blockers)
        {
            b2BodyDef definition;
            definition.type = b2_staticBody;
            definition.position = metres({blocker.left + blocker.width * 0.5f, blocker.top + blocker.height * 0.5f});
            b2Body* body = world.CreateBody(&definition);
            b2PolygonShape box;
            box.SetAsBox(blocker.width * 0.5f / pixelsPerMetre, blocker.height * 0.5f / pixelsPerMetre);
            b2FixtureDef fixture;
            fixture.shape = &box;
            fixture.filter.categoryBits = blockerBits;
            fixture.filter.maskBits = playerBits;
            body->CreateFixture(&fixture);
        }
    }

    void step() { world.Step(stepTime, 8, 3); }

    void wrapBullets()
    {
        for (b2Body* body : bullets)
        {
            const b2Vec2 position = body->GetPosition();
            const float x = wrapX(position.x * pixelsPerMetre);
            if (x != position.x * pixelsPerMetre)
                body->SetTransform({x / pixelsPerMetre, position.y}, 0.f);
        }
    }

    int touchingContacts()
    {
        int count = 0;
        for (b2Contact* contact = world.GetContactList(); contact; contact = contact->GetNext())
            count += contact->IsTouching() ? 1 : 0;
        return count;
    }

private:
    b2Body* addCircle(sf::Vector2f topLeft, float radius, float mass, std::uint16_t category, std::uint16_t mask,
                      bool sensor)
    {
        b2BodyDef definition;
        definition.type = b2_dynamicBody;
        definition.position = metres(topLeft + sf::Vector2f(radius, radius));
        definition.fixedRotation = true;
        definition.linearDamping = linearDamping;
        b2Body* body = world.CreateBody(&definition);
        b2CircleShape circle;
        circle.m_radius = radius / pixelsPerMetre;
        b2FixtureDef fixture;
        fixture.shape = &circle;
        fixture.isSensor = sensor;
        fixture.filter.categoryBits = category;
        fixture.filter.maskBits = mask;
        body->CreateFixture(&fixture);
        b2MassData massData{mass, b2Vec2(0.f, 0.f), 0.f};
        body->SetMassData(&massData);
        return body;
    }

    b2World world;
    std::vector<b2Body*> bullets;
};

// The reactions log every contact; the lines are made as in the game but go nowhere, so the
// figures do not depend on whether a log file happens to be open.
class DiscardedLog
{
public:
    DiscardedLog() { Debug::setOutput(&sink); }
    ~DiscardedLog() { Debug::setOutput(nullptr); }

private:
    std::ostream sink{nullptr};
};

constexpr int settleSteps = 60;

// Runs one step per iteration, wrapping the bullets now and then with the clock stopped. The
// step returns how many contact records it made; their mean per step becomes a counter.
template <class Step, class Wrap>
void runSteps(benchmark::State& state, Step step, Wrap wrap)
{
    for (int i = 0; i < settleSteps; ++i)
        step();
    wrap();
    int steps = 0;
    double records = 0.;
    for (auto _ : state)
    {
        records += static_cast<double>(step());
        if (++steps % wrapInterval == 0)
        {
            state.PauseTiming();
            wrap();
            state.ResumeTiming();
        }
    }
    state.counters["contacts"] = benchmark::Counter(records, benchmark::Counter::kAvgIterations);
}

void BM_PhysicsStepReference(benchmark::State& state)
{
    DiscardedLog log;
    GameBodies bodies(makeScenePlan(static_cast<int>(state.range(0))));
    RecordList records;
    runSteps(
        state,
        [&] {
            stepAllPairs(bodies.world.getBodies(), records, stepTime);
            return records.size();
        },
        [&] { bodies.wrapBullets(); });
}

void BM_PhysicsStepGame(benchmark::State& state)
{
    DiscardedLog log;
    GameBodies bodies(makeScenePlan(static_cast<int>(state.range(0))));
    runSteps(
        state,
        [&] {
            bodies.world.step(stepTime);
            return bodies.world.getCollisions().size();
        },
        [&] { bodies.wrapBullets(); });
}

// Box2D keeps its contacts in a list; counting them each step would cost more than some steps,
// so its counter is 0 and the touching contacts are counted once, after the run.
void BM_PhysicsStepBox2d(benchmark::State& state)
{
    Box2dBodies bodies(makeScenePlan(static_cast<int>(state.range(0))));
    runSteps(
        state,
        [&] {
            bodies.step();
            return std::size_t(0);
        },
        [&] { bodies.wrapBullets(); });
    state.counters["contacts"] = bodies.touchingContacts();
}

} // namespace

BENCHMARK(BM_PhysicsStepReference)
    ->Name("BM_PhysicsStep/reference")
    ->Apply(addBulletCounts)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PhysicsStepGame)->Name("BM_PhysicsStep/game")->Apply(addBulletCounts)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PhysicsStepBox2d)->Name("BM_PhysicsStep/box2d")->Apply(addBulletCounts)->Unit(benchmark::kMicrosecond);

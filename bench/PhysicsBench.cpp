// One physics step of the same scene three ways: the walk over every pair that the tests hold
// the game against, the game's own step, and a Box2D 2.4 world built to match.
#include "BenchScene.hpp"

#include "base/Debug.hpp"
#include "gameplay/GameObjectFactory.hpp"
#include "objects/GameObject.hpp"
#include "objects/GameObjectRegistry.hpp"
#include "objects/ObjectType.hpp"
#include "objects/UpdateManager.hpp"
#include "physics/AllPairsReference.hpp"
#include "physics/CollisionComponent.hpp"
#include "physics/Contact.hpp"
#include "physics/PhysicsManager.hpp"
#include "physics/PhysicsScene.hpp"
#include "physics/RigidBodyComponent.hpp"
#include "rendering/DrawList.hpp"

#include <SFML/Graphics/Sprite.hpp>

#include <benchmark/benchmark.h>
#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>
#include <ostream>

namespace
{
using namespace bench;

// The pool the game builds at start-up; a benchmark with more live bullets grows its own.
constexpr std::size_t gamePoolSize = 2000;

// Puts a live bullet that flew off one side back on the other, with its collider.
void wrapBody(RigidBodyComponent& body)
{
    GameObject& owner = *body.getOwner();
    const sf::Vector2f position = owner.getPosition();
    const float x = wrapX(position.x);
    if (x == position.x)
        return;
    owner.setPosition(x, position.y);
    for (const auto& collider : body.colliders)
        collider->setPosition(owner.getPosition());
}

// The scene as the game holds it: built by the game's own factory, the bullet pool first (the
// full pool, N of it live and the rest parked and inactive), then the map's players and
// blockers, all reacting by the game's contact rules.
class GameBodies
{
public:
    explicit GameBodies(const ScenePlan& plan)
        : factory(&objects, &world, &drawing, &updates), sprite(std::make_shared<sf::Sprite>())
    {
        const sf::Vector2f bulletSize(2.f * bulletRadius, 2.f * bulletRadius);
        for (std::size_t i = 0; i < std::max(gamePoolSize, plan.bullets.size()); ++i)
            factory.createBullet(bulletSize, {arenaWidth, 1080.f}, std::make_shared<sf::Sprite>(*sprite));
        for (std::size_t i = 0; i < plan.players.size(); ++i)
            factory.createPlayer(plan.players[i].position, {2.f * playerRadius, 2.f * playerRadius},
                                 static_cast<std::int32_t>(i), 300.f, 20, sprite);
        for (const auto& blocker : plan.blockers)
            factory.createBlocker({blocker.left, blocker.top}, {blocker.width, blocker.height});

        const auto& pool = objects.getBullets();
        for (std::size_t i = 0; i < plan.bullets.size(); ++i)
        {
            auto body = pool[i]->getComponent<RigidBodyComponent>();
            pool[i]->setPosition(plan.bullets[i].position);
            body->forces.push_back({plan.bullets[i].direction * bulletForce, 0.f});
            pool[i]->setActive(true);
            bullets.push_back(body.get());
        }
        const auto players = objects.getPlayers();
        for (std::size_t i = 0; i < players.size(); ++i)
        {
            players[i]->getComponent<RigidBodyComponent>()->forces.push_back(plan.players[i].push);
            players[i]->setActive(true);
        }
        for (const auto& object : objects.getGameObjects())
            if (object->hasType(Blocker))
                object->setActive(true);
        // What the frame loop's updates do before the first step: colliders onto their owners.
        for (const auto& body : world.getBodies())
            body->update(0.f);
    }
    ~GameBodies()
    {
        for (const auto& object : objects.getGameObjects())
        {
            if (const auto body = object->getComponent<RigidBodyComponent>())
                body->colliders.clear();
            object->clearComponents();
        }
    }
    GameBodies(const GameBodies&) = delete;
    GameBodies& operator=(const GameBodies&) = delete;

    void wrapBullets()
    {
        for (RigidBodyComponent* body : bullets)
            wrapBody(*body);
    }

    GameObjectRegistry objects;
    PhysicsWorld world;

private:
    DrawList drawing;
    UpdateManager updates;
    GameObjectFactory factory;
    std::shared_ptr<sf::Sprite> sprite;
    std::vector<RigidBodyComponent*> bullets;
};

// The scene with no pool: only the N live bullets, the players and the blockers, each a bare
// object with its body and collider.
class BareBodies
{
public:
    explicit BareBodies(const ScenePlan& plan)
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
            wrapBody(*body);
    }

    PhysicsWorld world;

private:
    PhysicsScene scene{world};
    std::vector<RigidBodyComponent*> bullets;
};

// The limit the page holds the game's step against: the same scene in flat arrays of its own,
// with the same tests of the players against each other, the blockers and every bullet, the same
// resolution and the same integration, and nothing else: no objects, no reactions, no log.
class FloorBodies
{
public:
    explicit FloorBodies(const ScenePlan& plan)
    {
        for (const auto& player : plan.players)
            players.push_back({player.position, {}, player.push});
        blockers = plan.blockers;
        for (const auto& bullet : plan.bullets)
        {
            bulletX.push_back(bullet.position.x);
            bulletY.push_back(bullet.position.y);
            bulletForce.push_back(bullet.direction * bench::bulletForce);
        }
        bulletVelocityX.assign(bulletX.size(), 0.f);
        bulletVelocityY.assign(bulletX.size(), 0.f);
    }

    std::size_t step()
    {
        contacts.clear();
        const sf::Vector2f centreShift(playerRadius, playerRadius);
        for (std::size_t a = 0; a < players.size(); ++a)
        {
            for (std::size_t b = a + 1; b < players.size(); ++b)
            {
                const auto c = testCircleCircle(players[a].position + centreShift, playerRadius,
                                                players[b].position + centreShift, playerRadius);
                if (c.touching)
                    contacts.push_back({a, b, c.depth, c.normal});
            }
            for (const auto& box : blockers)
            {
                const auto c = testCircleBox(players[a].position, playerRadius, {box.left, box.top},
                                             {box.width, box.height});
                if (c.touching)
                    contacts.push_back({a, blockerIndex, c.depth, c.normal});
            }
        }
        // Every bullet against every player, as the game's step screens them.
        const float reach = playerRadius * playerRadius + bulletRadius * bulletRadius;
        const std::size_t count = bulletX.size();
        for (const auto& player : players)
        {
            const float px = player.position.x + playerRadius - bulletRadius;
            const float py = player.position.y + playerRadius - bulletRadius;
            for (std::size_t i = 0; i < count; ++i)
            {
                const float dx = bulletX[i] - px;
                const float dy = bulletY[i] - py;
                hits += reach > dx * dx + dy * dy ? 1 : 0;
            }
        }
        for (const Contact& contact : contacts)
        {
            Player& a = players[contact.a];
            const float inverseMassA = 1.f / playerMass;
            const float inverseMassB = contact.b == blockerIndex ? 1.f / blockerMass : 1.f / playerMass;
            const sf::Vector2f velocityB = contact.b == blockerIndex ? sf::Vector2f() : players[contact.b].velocity;
            const float vn = (a.velocity.x - velocityB.x) * contact.normal.x +
                             (a.velocity.y - velocityB.y) * contact.normal.y;
            if (vn > 0.f)
                continue;
            const float j = -vn / (inverseMassA + inverseMassB);
            a.velocity += inverseMassA * j * contact.normal;
            const float c = std::max(contact.depth - 0.01f, 0.f) / (inverseMassA + inverseMassB) * 0.2f;
            a.position += inverseMassA * c * contact.normal;
            if (contact.b != blockerIndex)
            {
                players[contact.b].velocity -= inverseMassB * j * contact.normal;
                players[contact.b].position -= inverseMassB * c * contact.normal;
            }
        }
        for (Player& player : players)
        {
            player.velocity += player.force * (1.f / playerMass) * stepTime;
            player.velocity *= damping;
            player.position += player.velocity * stepTime;
        }
        for (std::size_t i = 0; i < count; ++i)
        {
            bulletVelocityX[i] = (bulletVelocityX[i] + bulletForce[i] * (1.f / bulletMass) * stepTime) * damping;
            bulletVelocityY[i] *= damping;
            bulletX[i] += bulletVelocityX[i] * stepTime;
            bulletY[i] += bulletVelocityY[i] * stepTime;
        }
        return contacts.size();
    }

    void wrapBullets()
    {
        for (float& x : bulletX)
            x = wrapX(x);
    }

    // Kept so the compiler cannot drop the bullet tests.
    std::size_t hits = 0;

private:
    static constexpr std::size_t blockerIndex = ~std::size_t(0);
    struct Player
    {
        sf::Vector2f position;
        sf::Vector2f velocity;
        sf::Vector2f force;
    };
    struct Contact
    {
        std::size_t a;
        std::size_t b;
        float depth;
        sf::Vector2f normal;
    };

    std::vector<Player> players;
    std::vector<sf::FloatRect> blockers;
    std::vector<Contact> contacts;
    std::vector<float> bulletX;
    std::vector<float> bulletY;
    std::vector<float> bulletVelocityX;
    std::vector<float> bulletVelocityY;
    std::vector<float> bulletForce;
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

template <class Bodies>
void runGameSteps(benchmark::State& state)
{
    DiscardedLog log;
    Bodies bodies(makeScenePlan(static_cast<int>(state.range(0))));
    runSteps(
        state,
        [&] {
            bodies.world.step(stepTime);
            return bodies.world.getCollisions().size();
        },
        [&] { bodies.wrapBullets(); });
}

void BM_PhysicsStepGame(benchmark::State& state) { runGameSteps<GameBodies>(state); }
void BM_PhysicsStepGameBare(benchmark::State& state) { runGameSteps<BareBodies>(state); }

void BM_PhysicsStepFloor(benchmark::State& state)
{
    FloorBodies bodies(makeScenePlan(static_cast<int>(state.range(0))));
    runSteps(
        state, [&] { return bodies.step(); }, [&] { bodies.wrapBullets(); });
    benchmark::DoNotOptimize(bodies.hits);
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
    ->Apply(addStepCounts)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PhysicsStepGame)->Name("BM_PhysicsStep/game")->Apply(addStepCounts)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PhysicsStepGameBare)->Name("BM_PhysicsStep/gameBare")->Apply(addStepCounts)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PhysicsStepFloor)->Name("BM_PhysicsStep/floor")->Apply(addStepCounts)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PhysicsStepBox2d)->Name("BM_PhysicsStep/box2d")->Apply(addStepCounts)->Unit(benchmark::kMicrosecond);

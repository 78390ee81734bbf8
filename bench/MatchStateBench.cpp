// The match's state as a rollback session uses it: saved every step, restored and stepped on,
// hashed to compare. The scene is the game's own objects built by its factory: four players
// pushing about, blockers, and the pool of 2000 bullets, all of them live and flying.
#include "BenchScene.hpp"

#include "gameplay/GameObjectFactory.hpp"
#include "gameplay/Match.hpp"
#include "gameplay/Replay.hpp"
#include "objects/GameObject.hpp"
#include "objects/GameObjectRegistry.hpp"
#include "objects/UpdateManager.hpp"
#include "physics/PhysicsWorld.hpp"
#include "physics/RigidBodyComponent.hpp"
#include "rendering/DrawList.hpp"
#include "support/ScriptedReplay.hpp"

#include <SFML/Graphics/Sprite.hpp>

#include <benchmark/benchmark.h>

#include <vector>

namespace
{
using namespace bench;

class BusyMatch
{
public:
    explicit BusyMatch(int bulletCount)
    {
        const ScenePlan plan = makeScenePlan(bulletCount);
        const auto sprite = std::make_shared<sf::Sprite>();
        const sf::Vector2f bulletSize(2.f * bulletRadius, 2.f * bulletRadius);
        for (std::size_t i = 0; i < plan.bullets.size(); ++i)
            factory.createBullet(bulletSize, {arenaWidth, 1080.f}, sprite);
        for (std::size_t i = 0; i < plan.players.size(); ++i)
            factory.createPlayer(plan.players[i].position, {2.f * playerRadius, 2.f * playerRadius},
                                 static_cast<std::int32_t>(i), 300.f, 20, sprite);
        for (const auto& blocker : plan.blockers)
            factory.createBlocker({blocker.left, blocker.top}, {blocker.width, blocker.height});
        for (const auto& object : objects.getGameObjects())
            for (const auto& component : object->getComponents())
                component->init();
        match.begin(static_cast<std::int32_t>(plan.players.size()));

        const auto& pool = objects.getBullets();
        for (std::size_t i = 0; i < plan.bullets.size(); ++i)
        {
            pool[i]->setPosition(plan.bullets[i].position);
            pool[i]->getComponent<RigidBodyComponent>()->forces.push_back(
                {plan.bullets[i].direction * bulletForce, 0.f});
            pool[i]->setActive(true);
        }
        for (int i = 0; i < 30; ++i)
            match.step(inputs, stepTime);
    }
    BusyMatch(const BusyMatch&) = delete;
    BusyMatch& operator=(const BusyMatch&) = delete;

    GameObjectRegistry objects;
    PhysicsWorld world;
    DrawList drawing;
    UpdateManager updates;
    Match match{objects, world, updates};
    GameObjectFactory factory{
        &objects, &world, &drawing, &updates, {nullptr, nullptr, &match.getEvents(), {}, &match.getRandom()}};
    MatchInputs inputs{};
};

void BM_MatchSave(benchmark::State& state)
{
    BusyMatch busy(static_cast<int>(state.range(0)));
    std::vector<unsigned char> bytes;
    for (auto _ : state)
    {
        busy.match.save(bytes);
        benchmark::DoNotOptimize(bytes.data());
    }
    state.counters["bytes"] = static_cast<double>(bytes.size());
}

void BM_MatchHash(benchmark::State& state)
{
    BusyMatch busy(static_cast<int>(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(busy.match.hash());
}

// What a rollback of eight steps costs: the state put back, then eight steps played again.
void BM_MatchRestoreAndEightSteps(benchmark::State& state)
{
    BusyMatch busy(static_cast<int>(state.range(0)));
    std::vector<unsigned char> bytes;
    busy.match.save(bytes);
    for (auto _ : state)
    {
        busy.match.restore(bytes);
        for (int i = 0; i < 8; ++i)
            busy.match.step(busy.inputs, stepTime);
        busy.match.getEvents().clear();
    }
}
// The file of a three-minute match of four keyboard players, each changing keys about four
// times a second: its size is the figure, the time is that of writing it.
void BM_ReplayFileOfThreeMinutes(benchmark::State& state)
{
    const Replay replay = replayTesting::scriptedMatch(180, 4, 42);
    std::size_t bytes = 0;
    for (auto _ : state)
        bytes = encodeReplay(replay).size();
    state.counters["bytes"] = static_cast<double>(bytes);
}
} // namespace

BENCHMARK(BM_MatchSave)->Arg(2000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_MatchHash)->Arg(2000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_MatchRestoreAndEightSteps)->Arg(2000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ReplayFileOfThreeMinutes)->Unit(benchmark::kMillisecond);

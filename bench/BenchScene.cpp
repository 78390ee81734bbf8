#include "BenchScene.hpp"

#include <benchmark/benchmark.h>

#include <random>

namespace bench
{
void addBulletCounts(benchmark::internal::Benchmark* benchmark)
{
    for (const int bullets : {0, 250, 500, 1000, 2000})
        benchmark->Arg(bullets);
    benchmark->UseRealTime();
}

void addStepCounts(benchmark::internal::Benchmark* benchmark)
{
    for (const int bullets : {0, 250, 500, 1000, 2000, 4000, 8000, 16000})
        benchmark->Arg(bullets);
    benchmark->UseRealTime();
}

ScenePlan makeScenePlan(int bulletCount)
{
    ScenePlan plan;
    // Strong enough to beat the position correction, so the contacts hold in every step.
    const float push = 3000.f;
    // Two players overlapping and pushed together (players meet closer than their radii add
    // up: the sum of the squared radii decides); one pushed up into a blocker's underside, one
    // pushed right into a blocker's side.
    plan.players = {
        {{200.f, 100.f}, {push, 0.f}},
        {{240.f, 100.f}, {-push, 0.f}},
        {{600.f, 96.f}, {0.f, -push}},
        {{1000.f, 100.f}, {push, 0.f}},
    };
    plan.blockers.push_back({500.f, 20.f, 300.f, 80.f});
    plan.blockers.push_back({1060.f, 40.f, 80.f, 200.f});
    // The rest on a grid over the bullets' lanes, which bullets fly through.
    for (int row = 0; row < 6 && plan.blockers.size() < 50; ++row)
        for (int column = 0; column < 8 && plan.blockers.size() < 50; ++column)
            plan.blockers.push_back({120.f + 230.f * float(column), 360.f + 110.f * float(row), 64.f, 64.f});

    std::mt19937 random(2024);
    std::uniform_real_distribution<float> x(0.f, arenaWidth);
    std::uniform_real_distribution<float> y(340.f, 1040.f);
    for (int i = 0; i < bulletCount; ++i)
        plan.bullets.push_back({{x(random), y(random)}, i % 2 == 0 ? 1.f : -1.f});
    return plan;
}
} // namespace bench

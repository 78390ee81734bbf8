// The physics benchmarks' scene, as plain numbers every variant builds its own world from:
// four players of radius 32 in the top strip of the 1920 x 1080 arena, two pushed into each
// other and two into blockers, so every step has player-player and player-blocker contacts;
// 50 blockers; and the live bullets, radius 8, flying left or right under their flight force
// in lanes below the players, so none knocks a player out and every step costs the same.
#pragma once

#include <SFML/Graphics/Rect.hpp>
#include <SFML/System/Vector2.hpp>

#include <vector>

namespace benchmark::internal
{
class Benchmark;
}

namespace bench
{
// The live-bullet counts the frame benchmarks run at, timed by the wall clock.
void addBulletCounts(benchmark::internal::Benchmark* benchmark);
// The same for the physics step, on to eight times the game's pool, where a linear step shows.
void addStepCounts(benchmark::internal::Benchmark* benchmark);

constexpr float stepTime = 1.f / 60.f;
constexpr float arenaWidth = 1920.f;
constexpr float playerRadius = 32.f;
constexpr float playerMass = 0.25f;
constexpr float bulletRadius = 8.f;
constexpr float bulletMass = 1.f;
constexpr float bulletForce = 1000.f; // the bullets' flight force, as the game fires them
constexpr float blockerMass = 1e30f;
constexpr float damping = 0.95f; // velocity kept per step
// Bullets leave one side and come back on the other, every wrapInterval steps, so the crowd
// stays on the arena however long a benchmark runs.
constexpr int wrapInterval = 64;
constexpr float wrapMargin = 50.f;

struct PlayerPlan
{
    sf::Vector2f position; // top-left of the circle's square, like the game's colliders
    sf::Vector2f push;     // a steady force, like a held direction key
};

struct BulletPlan
{
    sf::Vector2f position;
    float direction; // +1 to the right, -1 to the left
};

struct ScenePlan
{
    std::vector<PlayerPlan> players;
    std::vector<sf::FloatRect> blockers;
    std::vector<BulletPlan> bullets;
};

ScenePlan makeScenePlan(int bulletCount);

// Where a bullet that flew off one side re-enters; unchanged while it is on the arena.
inline float wrapX(float x)
{
    const float span = arenaWidth + 2.f * wrapMargin;
    if (x > arenaWidth + wrapMargin)
        return x - span;
    if (x < -wrapMargin)
        return x + span;
    return x;
}
} // namespace bench

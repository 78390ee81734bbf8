// A player's survival score: one point per tick while the player is alive (its object active,
// so updated), the ticks growing shorter the longer the player has lived. Each match starts
// from nothing: carried-over time alive would let earlier survivors score faster than the rest.
#pragma once

#include "objects/Component.hpp"

#include <cstdint>

class ScoreComponent : public Component
{
public:
    explicit ScoreComponent(std::shared_ptr<GameObject> owner);
    ~ScoreComponent() override;

    void update(float deltaTime) override;
    // A new match starts from no points, no time alive and the first tick length.
    void reset() override;

    std::int32_t getScore() const { return score; }
    void setScore(std::int32_t value) { score = value; }
    float getAliveTime() const { return aliveTime; }
    float getTickTimer() const { return tickTimer; }
    float getTickInterval() const { return tickInterval; }

    // The speed-up rule for a point earned at aliveTime: the whole second is a non-zero multiple
    // of speedUpEvery and the interval has not yet fallen below the floor.
    static bool shortensInterval(float aliveTime, float tickInterval, std::int32_t speedUpEvery);

    static constexpr float shortestInterval = 0.01f;

private:
    struct State
    {
        std::int32_t score = 0;
        float aliveTime = 0.f;
        float tickTimer = 0.f;
        float tickInterval = 1.f;
    };
    State ownState;
    // Kept where the owner keeps its own.
    State& state;
    std::int32_t& score;
    float& aliveTime;
    float& tickTimer;
    float& tickInterval;
    std::int32_t speedUpEvery = 15;
    float speedUpFactor = 0.875f;
};

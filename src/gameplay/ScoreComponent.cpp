/*
 * Turns time alive into points: update feeds two clocks and adds a point when the tick timer
 * reaches the interval. The references alias one state record, so each write lands there.
 */
#include "gameplay/ScoreComponent.hpp"

#include "objects/GameObject.hpp"

// The parameter is moved from, hence this->owner.
ScoreComponent::ScoreComponent(std::shared_ptr<GameObject> owner)
    : Component(std::move(owner)), state(this->owner->keepState(ownState, "score")), score(state.score),
      aliveTime(state.aliveTime), tickTimer(state.tickTimer), tickInterval(state.tickInterval)
{
}

ScoreComponent::~ScoreComponent() = default;

void ScoreComponent::reset()
{
    score = 0;
    aliveTime = 0.f;
    tickTimer = 0.f;
    tickInterval = 1.f;
}

bool ScoreComponent::shortensInterval(float aliveTime, float tickInterval, std::int32_t speedUpEvery)
{
    // 15.9 seconds count as 15 and shorten the interval; second 0 is excluded because 0 % 15 is
    // also 0.
    const auto second = static_cast<std::int32_t>(aliveTime);
    return second != 0 && second % speedUpEvery == 0 && tickInterval >= shortestInterval;
}

void ScoreComponent::update(float deltaTime)
{
    aliveTime += deltaTime;
    tickTimer += deltaTime;
    if (tickTimer < tickInterval)
        return;
    if (shortensInterval(aliveTime, tickInterval, speedUpEvery))
        tickInterval *= speedUpFactor;
    ++score;
    // The excess over the interval is dropped, so a point always waits a whole interval.
    tickTimer = 0.f;
}

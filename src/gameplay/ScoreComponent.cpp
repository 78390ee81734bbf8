#include "gameplay/ScoreComponent.hpp"

#include "base/StateBuffer.hpp"

ScoreComponent::ScoreComponent(std::shared_ptr<GameObject> owner) : Component(std::move(owner)) {}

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

void ScoreComponent::saveState(StateWriter& writer) const
{
    writer.beginPart("score");
    writer.write(score);
    writer.write(aliveTime);
    writer.write(tickTimer);
    writer.write(tickInterval);
}

bool ScoreComponent::loadState(StateReader& reader)
{
    return reader.read(score) && reader.read(aliveTime) && reader.read(tickTimer) && reader.read(tickInterval);
}

#include "gameplay/Match.hpp"

#include "gameplay/MatchPlayers.hpp"
#include "gameplay/PlayerController.hpp"
#include "gameplay/ScoreComponent.hpp"
#include "objects/GameObject.hpp"
#include "objects/GameObjectRegistry.hpp"
#include "objects/ObjectType.hpp"
#include "objects/UpdateManager.hpp"
#include "physics/CircleCollisionComponent.hpp"
#include "physics/PhysicsWorld.hpp"

#include <algorithm>

namespace
{
// Where a knock-out shows: the character's centre.
sf::Vector2f centreOf(const GameObject& player)
{
    const auto circle = player.getComponent<CircleCollisionComponent>();
    const float radius = circle ? circle->getRadius() : 0.f;
    return player.getPosition() + sf::Vector2f(radius, radius);
}
} // namespace

Match::Match(GameObjectRegistry& objects, PhysicsWorld& physics, const UpdateManager& updates)
    : objects(objects), physics(physics), updates(updates)
{
}

void Match::begin(std::int32_t playerCount)
{
    choosePlayers(objects, playerCount);
    // Every arena object but the bullets, which wait in the pool until a spawner fires them, and
    // the players set aside, who stay inactive and bind nothing.
    std::vector<std::shared_ptr<GameObject>> arena;
    for (const auto& object : objects.getGameObjects())
        if ((object->getType() & (Level | Bullet)) == Level &&
            (!object->hasType(Player) || objects.isTakingPart(*object)))
            arena.push_back(object);
    for (const auto& object : arena)
        object->reset();

    seats.clear();
    for (const auto& player : objects.getPlayers())
    {
        const auto controller = player->getComponent<PlayerController>();
        const auto order = static_cast<std::int32_t>(seats.size());
        seats.push_back({player, controller, player->getComponent<ScoreComponent>(),
                         controller ? controller->getPlayerIndex() : order, -1.f});
    }
    events.clear();
    countdownTime = 0.f;
    countdownShown = -1;
    started = false;
    over = false;
    time = 0.f;
    result = {};
    advanceCountdown(0.f);
}

void Match::step(const MatchInputs& inputs, float seconds)
{
    if (over)
        return;
    if (isRunning())
        for (const Seat& seat : seats)
            if (seat.controller && seat.player->isActive() && seat.playerIndex >= 0 &&
                static_cast<std::size_t>(seat.playerIndex) < inputs.size())
                seat.controller->play(inputs[static_cast<std::size_t>(seat.playerIndex)]);
    physics.step(seconds);
    updates.updateActive(seconds);
    advanceCountdown(seconds);
    if (started)
        time += seconds;
    noteKnockOuts();
    finishIfOver();
}

void Match::advanceCountdown(float seconds)
{
    countdownTime += seconds;
    const int step = std::min(static_cast<int>(countdownTime / countdownStep), goStep + 1);
    const bool goOver = step >= goStep && countdownTime >= goStep * countdownStep + goShown;
    const int shown = goOver ? goStep + 1 : std::min(step, goStep);
    if (shown == countdownShown)
        return;
    countdownShown = shown;
    if (shown < goStep)
        events.record({MatchEvent::Kind::Countdown, shown, {}});
    else if (shown == goStep)
        start();
}

void Match::start()
{
    started = true;
    // The points count from GO: the seconds of the countdown earn nothing.
    for (const Seat& seat : seats)
        if (seat.score)
            seat.score->reset();
    events.record({MatchEvent::Kind::Started, -1, {}});
}

void Match::noteKnockOuts()
{
    // Whatever switched a player off (a bullet through the contact rules, most often), it is out
    // from this step on, and told once.
    for (Seat& seat : seats)
        if (!seat.player->isActive() && seat.outAt < 0.f)
        {
            seat.outAt = time;
            events.record({MatchEvent::Kind::KnockOut, seat.playerIndex, centreOf(*seat.player)});
        }
}

void Match::finishIfOver()
{
    if (seats.empty())
        return;
    for (const Seat& seat : seats)
        if (seat.player->isActive())
            return;
    over = true;
    float lastOut = -1.f;
    for (const Seat& seat : seats)
        lastOut = std::max(lastOut, seat.outAt);
    result = {};
    for (const Seat& seat : seats)
        result.players.push_back({seat.playerIndex, seat.score ? seat.score->getScore() : 0, seat.outAt >= lastOut});
    events.record({MatchEvent::Kind::Over, -1, {}});
}

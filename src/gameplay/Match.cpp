#include "gameplay/Match.hpp"

#include "base/Hash.hpp"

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

void Match::begin(std::int32_t playerCount, std::uint32_t matchSeed)
{
    choosePlayers(objects, playerCount);
    seed = matchSeed;
    random.reseed(seed);
    objects.setBulletCursor(0);
    gatherArena();
    // The bullets go back to their spawn state too, so that nothing of an earlier match flies
    // on in this one, and wait inactive until a spawner fires them. The players set aside stay
    // inactive and bind nothing.
    for (GameObject* object : arena)
        if (object->hasType(Bullet))
        {
            object->reset();
            object->setActive(false);
        }
        else if (!object->hasType(Player) || objects.isTakingPart(*object))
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

void Match::gatherArena()
{
    arena.clear();
    for (const auto& object : objects.getGameObjects())
        if (object->hasType(Level))
            arena.push_back(object.get());
}

void Match::saveState(StateWriter& writer) const
{
    writer.beginPart("match");
    writer.write(countdownTime);
    writer.write(countdownShown);
    writer.write(started);
    writer.write(over);
    writer.write(time);
    for (const Seat& seat : seats)
        writer.write(seat.outAt);
    writer.beginPart("result");
    writer.write(static_cast<std::uint32_t>(result.players.size()));
    // Field by field: the padding of a struct is not state, and would make the hash wander.
    for (const MatchResult::Entry& entry : result.players)
    {
        writer.write(entry.playerIndex);
        writer.write(entry.score);
        writer.write(entry.winner);
    }
    writer.beginPart("random generator");
    writer.write(random.getState());
    writer.beginPart("bullet pool");
    writer.write(objects.getBulletCursor());
    writer.write(static_cast<std::uint32_t>(arena.size()));
    for (const GameObject* object : arena)
        object->saveState(writer);
}

void Match::save(std::vector<unsigned char>& bytes) const
{
    bytes.clear();
    StateWriter writer(bytes);
    saveState(writer);
}

bool Match::restore(const std::vector<unsigned char>& bytes)
{
    StateReader reader(bytes);
    std::uint32_t resultCount = 0;
    bool ok = reader.read(countdownTime) && reader.read(countdownShown) && reader.read(started) && reader.read(over) &&
              reader.read(time);
    for (Seat& seat : seats)
        ok = ok && reader.read(seat.outAt);
    ok = ok && reader.read(resultCount) && resultCount <= maxPlayers;
    if (ok)
    {
        result.players.resize(resultCount);
        for (MatchResult::Entry& entry : result.players)
            ok = ok && reader.read(entry.playerIndex) && reader.read(entry.score) && reader.read(entry.winner);
    }
    RandomGenerator::State randomState;
    std::uint32_t cursor = 0;
    std::uint32_t arenaSize = 0;
    ok = ok && reader.read(randomState) && reader.read(cursor) && reader.read(arenaSize) && arenaSize == arena.size();
    if (!ok)
        return false;
    random.setState(randomState);
    objects.setBulletCursor(cursor);
    for (GameObject* object : arena)
        if (!object->loadState(reader))
            return false;
    return reader.atEnd();
}

std::uint64_t Match::hash() const
{
    save(hashScratch);
    return hashBytes(hashScratch.data(), hashScratch.size());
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

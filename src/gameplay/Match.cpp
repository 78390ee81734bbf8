/*
 * Runs a match on state kept in the registry's arena, with the seats and the result held outside
 * it. begin comes before the first step, since it chooses the players and fills the seats that the
 * other methods walk. Each step then goes through inputs, physics, updates, countdown, clock,
 * knock-outs and the end check in that order, so every stage works on what the earlier ones
 * changed. Restoring loads the arena and derives the result from it again.
 */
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
// A player set aside goes back to its spawn state like the others, so that every match of the
// same players starts from the same state, but stays inactive and binds nothing.
void resetAside(GameObject& player)
{
    player.setActive(false);
    player.setPosition(player.getSpawnPosition());
    player.setRotation(0.f);
    // A controller's reset also calls init, which would bind its keys and gamepad, so only its
    // play state is put back here.
    for (const auto& component : player.getComponents())
        if (const auto controller = std::dynamic_pointer_cast<PlayerController>(component))
            controller->resetPlay();
        else
            component->reset();
}

// Where a knock-out shows: the character's centre.
sf::Vector2f centreOf(const GameObject& player)
{
    // The position is the top left corner of the circle's box: radius 20 at (100, 50) gives (120,
    // 70). Without a circle the position itself is used.
    const auto circle = player.getComponent<CircleCollisionComponent>();
    const float radius = circle ? circle->getRadius() : 0.f;
    return player.getPosition() + sf::Vector2f(radius, radius);
}
} // namespace

Match::Match(GameObjectRegistry& objects, PhysicsWorld& physics, const UpdateManager& updates)
    : objects(objects), physics(physics), updates(updates), state(objects.getStateArena().make(State{}, "", "match")),
      random(objects.getStateArena().make(RandomGenerator::State{}, "", "random generator"), defaultSeed)
{
}

void Match::begin(std::int32_t playerCount, std::uint32_t seed)
{
    // Chosen before anything else, because isTakingPart and getPlayers below answer by this
    // choice.
    choosePlayers(objects, playerCount);
    state = State{};
    state.seed = seed;
    random.reseed(seed);
    objects.setBulletCursor(0);
    // The bullets go back to their spawn state too, so that nothing of an earlier match flies
    // on in this one, and wait inactive until a spawner fires them.
    for (const auto& object : objects.getGameObjects())
        if (!object->hasType(Level))
            continue;
        else if (object->hasType(Bullet))
        {
            object->reset();
            object->setActive(false);
        }
        else if (object->hasType(Player) && !objects.isTakingPart(*object))
            resetAside(*object);
        else
            object->reset();

    seats.clear();
    for (const auto& player : objects.getPlayers())
    {
        const auto controller = player->getComponent<PlayerController>();
        const auto order = static_cast<std::int32_t>(seats.size());
        // A player without a controller is numbered by its place in the list, so the third seat
        // gets index 2.
        seats.push_back({player, controller, player->getComponent<ScoreComponent>(),
                         controller ? controller->getPlayerIndex() : order, -1.f});
    }
    // Cleared before the countdown first advances: the fresh state has countdownShown at -1, so
    // even zero seconds move it to 0 and record the "3", which a later clear would lose.
    events.clear();
    result = {};
    advanceCountdown(0.f);
}

const std::vector<Match::Seat>& Match::getSeats() const
{
    // Steps and restores change outAt in the state only, so the seats' copies are brought up to
    // date here.
    for (std::size_t i = 0; i < seats.size() && i < maxPlayers; ++i)
        seats[i].outAt = state.outAt[i];
    return seats;
}

void Match::save(std::vector<unsigned char>& bytes) const { objects.saveState(bytes); }

bool Match::restore(const std::vector<unsigned char>& bytes)
{
    if (!objects.loadState(bytes))
        return false;
    // The result is not in the arena, so it is worked out again from the loaded state, or emptied
    // when that state is from before the end.
    if (state.over)
        writeResult();
    else
        result = {};
    return true;
}

std::uint64_t Match::hash() const { return objects.hashState(); }

std::string Match::describeDifference(const std::vector<unsigned char>& bytes) const
{
    const StateArena& arena = objects.getStateArena();
    const std::size_t at = arena.firstDifference(bytes);
    return at == StateArena::noDifference ? std::string() : arena.describe(at);
}

void Match::step(const MatchInputs& inputs, float seconds)
{
    if (state.over)
        return;
    // Inputs are looked up by player index, not by seat: when player 2 is listed first, seat 0
    // reads inputs[1]. During the countdown only this part is left out; physics and updates still
    // run.
    if (isRunning())
        for (const Seat& seat : seats)
            if (seat.controller && seat.player->isActive() && seat.playerIndex >= 0 &&
                static_cast<std::size_t>(seat.playerIndex) < inputs.size())
                seat.controller->play(inputs[static_cast<std::size_t>(seat.playerIndex)]);
    physics.step(seconds);
    updates.updateActive(seconds);
    advanceCountdown(seconds);
    if (state.started)
        state.time += seconds;
    // Noted after the clock has moved, so all who go out in one step get the same time and can win
    // together.
    noteKnockOuts();
    finishIfOver();
}

void Match::advanceCountdown(float seconds)
{
    state.countdownTime += seconds;
    // At 2.5 seconds shown is 2; at 3.2 it is 3, which starts the match; from 3.7 on goOver makes
    // it 4, which records nothing.
    const int step = std::min(static_cast<int>(state.countdownTime / countdownStep), goStep + 1);
    const bool goOver = step >= goStep && state.countdownTime >= goStep * countdownStep + goShown;
    const int shown = goOver ? goStep + 1 : std::min(step, goStep);
    if (shown == state.countdownShown)
        return;
    state.countdownShown = shown;
    if (shown < goStep)
        events.record({MatchEvent::Kind::Countdown, shown, {}});
    else if (shown == goStep)
        start();
}

void Match::start()
{
    state.started = 1;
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
    for (std::size_t i = 0; i < seats.size() && i < maxPlayers; ++i)
        if (!seats[i].player->isActive() && state.outAt[i] < 0.f)
        {
            // A knock-out during the countdown is noted as 0, which is no longer negative, so it
            // too is told once.
            state.outAt[i] = state.time;
            events.record({MatchEvent::Kind::KnockOut, seats[i].playerIndex, centreOf(*seats[i].player)});
        }
}

void Match::finishIfOver()
{
    // With no seats the loop below would find nobody active and end the match at once.
    if (seats.empty())
        return;
    // A last player standing keeps the match going until it is out as well.
    for (const Seat& seat : seats)
        if (seat.player->isActive())
            return;
    state.over = 1;
    writeResult();
    events.record({MatchEvent::Kind::Over, -1, {}});
}

void Match::writeResult()
{
    // With outAt at 2.5, 4 and 4 the latest is 4, so the second and third seats win and the first
    // does not.
    float lastOut = -1.f;
    for (std::size_t i = 0; i < seats.size() && i < maxPlayers; ++i)
        lastOut = std::max(lastOut, state.outAt[i]);
    result = {};
    for (std::size_t i = 0; i < seats.size() && i < maxPlayers; ++i)
        result.players.push_back(
            {seats[i].playerIndex, seats[i].score ? seats[i].score->getScore() : 0, state.outAt[i] >= lastOut});
}

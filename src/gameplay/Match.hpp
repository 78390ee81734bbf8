// One match of the arena, from its countdown to its end: which players take part, the
// countdown's clock, each fixed step of play from one input record per player, knock-outs, the
// end and the winners. It steps the world it is handed (the players' inputs, the physics, then
// the objects' updates) and tells what happened through its events, each once. The screen that
// shows a match feeds it inputs, draws it and plays its events; it decides nothing itself.
#pragma once

#include "base/RandomGenerator.hpp"
#include "gameplay/MatchEvents.hpp"
#include "gameplay/PlayerInput.hpp"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class GameObject;
class GameObjectRegistry;
class PhysicsWorld;
class PlayerController;
class ScoreComponent;
class UpdateManager;

// How a match ended, for the results screen.
struct MatchResult
{
    struct Entry
    {
        std::int32_t playerIndex; // 0 to 3; texts show it plus one
        std::int32_t score;
        bool winner; // among the last standing (several when they went out together)
    };
    std::vector<Entry> players; // in the registry's player order
};

class Match
{
public:
    // None of them is owned; all must outlive the match.
    Match(GameObjectRegistry& objects, PhysicsWorld& physics, const UpdateManager& updates);
    Match(const Match&) = delete;
    Match& operator=(const Match&) = delete;

    // A new match of the first playerCount players from the given seed: the others are set
    // aside, every arena object goes back to its spawn state (the pooled bullets too, which wait
    // inactive until a spawner fires them), the match's random generator starts from the seed,
    // and the countdown shows "3". The same arena, players, seed and inputs give the same match.
    void begin(std::int32_t playerCount, std::uint32_t seed = defaultSeed);
    // One step of the given length: while the match runs each active player plays its input,
    // then the physics and the objects' updates run, then the countdown, knock-outs and the end.
    // A match that has ended does not step.
    void step(const MatchInputs& inputs, float seconds);

    // From GO on; the players play and the spawners fire only then.
    bool isRunning() const { return state.started && !state.over; }
    bool hasStarted() const { return state.started != 0; }
    // No player taking part is left; the result is written.
    bool isOver() const { return state.over != 0; }
    // The countdown's step on show: 0 to 2 for "3" to "1", 3 for GO, 4 once GO has gone; -1
    // before the first match.
    int getCountdownStep() const { return state.countdownShown; }
    // Seconds since GO.
    float getTime() const { return state.time; }
    const MatchResult& getResult() const { return result; }
    MatchEvents& getEvents() { return events; }
    // Drawn by the spawners, so that it is saved with the rest of the match.
    RandomGenerator& getRandom() { return random; }
    std::uint32_t getSeed() const { return state.seed; }

    // The whole simulation as bytes: the registry's state arena, which holds the match's own
    // state, its random generator, the bullet pool's cursor and the state of every object built
    // for the arena (players, bullets, spawners, blockers) and of their components. Restoring a
    // saved state and stepping on gives exactly what stepping on from it gave. The events
    // already told are not part of it. Restore takes a state saved from this match since the
    // players were chosen by begin; false, nothing changed, when the bytes are of another size.
    void save(std::vector<unsigned char>& bytes) const;
    bool restore(const std::vector<unsigned char>& bytes);
    // A 64-bit hash of the state: two matches with the same hash are in the same state.
    std::uint64_t hash() const;
    // What holds the first byte where the state and saved bytes differ; empty when none does.
    std::string describeDifference(const std::vector<unsigned char>& bytes) const;

    // The players taking part, in the registry's order, with what the screen shows of them.
    struct Seat
    {
        std::shared_ptr<GameObject> player;
        std::shared_ptr<PlayerController> controller; // may be empty
        std::shared_ptr<ScoreComponent> score;        // may be empty
        std::int32_t playerIndex;                     // the controller's, else the order
        float outAt;                                  // seconds after GO; negative while in
    };
    // The seats as the state has them now.
    const std::vector<Seat>& getSeats() const;

    // The countdown's steps, one a second; the match starts with GO, which stays a little longer.
    static constexpr float countdownStep = 1.f;
    static constexpr float goShown = 0.7f;
    static constexpr int goStep = 3;
    // Seed 1 draws what the C library's unseeded generator draws.
    static constexpr std::uint32_t defaultSeed = 1;

private:
    void advanceCountdown(float seconds);
    void start();
    void noteKnockOuts();
    void finishIfOver();

    GameObjectRegistry& objects;
    PhysicsWorld& physics;
    const UpdateManager& updates;
    void writeResult();

    // What of the match itself a step changes, kept in the registry's state arena.
    struct State
    {
        float countdownTime = 0.f;
        std::int32_t countdownShown = -1;
        std::uint32_t started = 0;
        std::uint32_t over = 0;
        float time = 0.f;
        float outAt[maxPlayers] = {-1.f, -1.f, -1.f, -1.f}; // by seat: seconds after GO; negative while in
        std::uint32_t seed = defaultSeed;
    };
    State& state;
    RandomGenerator random;
    MatchEvents events;
    // Refreshed from the state when asked for.
    mutable std::vector<Seat> seats;
    // Written when the match ends, from the state.
    MatchResult result;
};

// One match of the arena, from its countdown to its end: which players take part, the
// countdown's clock, each fixed step of play from one input record per player, knock-outs, the
// end and the winners. It steps the world it is handed (the players' inputs, the physics, then
// the objects' updates) and tells what happened through its events, each once. The screen that
// shows a match feeds it inputs, draws it and plays its events; it decides nothing itself.
#pragma once

#include "gameplay/MatchEvents.hpp"
#include "gameplay/PlayerInput.hpp"

#include <cstdint>
#include <memory>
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

    // A new match of the first playerCount players: the others are set aside, every arena object
    // but the pooled bullets goes back to its spawn state, and the countdown shows "3".
    void begin(std::int32_t playerCount);
    // One step of the given length: while the match runs each active player plays its input,
    // then the physics and the objects' updates run, then the countdown, knock-outs and the end.
    // A match that has ended does not step.
    void step(const MatchInputs& inputs, float seconds);

    // From GO on; the players play and the spawners fire only then.
    bool isRunning() const { return started && !over; }
    bool hasStarted() const { return started; }
    // No player taking part is left; the result is written.
    bool isOver() const { return over; }
    // The countdown's step on show: 0 to 2 for "3" to "1", 3 for GO, 4 once GO has gone; -1
    // before the first match.
    int getCountdownStep() const { return countdownShown; }
    // Seconds since GO.
    float getTime() const { return time; }
    const MatchResult& getResult() const { return result; }
    MatchEvents& getEvents() { return events; }

    // The players taking part, in the registry's order, with what the screen shows of them.
    struct Seat
    {
        std::shared_ptr<GameObject> player;
        std::shared_ptr<PlayerController> controller; // may be empty
        std::shared_ptr<ScoreComponent> score;        // may be empty
        std::int32_t playerIndex;                     // the controller's, else the order
        float outAt;                                  // seconds after GO; negative while in
    };
    const std::vector<Seat>& getSeats() const { return seats; }

    // The countdown's steps, one a second; the match starts with GO, which stays a little longer.
    static constexpr float countdownStep = 1.f;
    static constexpr float goShown = 0.7f;
    static constexpr int goStep = 3;

private:
    void advanceCountdown(float seconds);
    void start();
    void noteKnockOuts();
    void finishIfOver();

    GameObjectRegistry& objects;
    PhysicsWorld& physics;
    const UpdateManager& updates;
    MatchEvents events;
    std::vector<Seat> seats;
    float countdownTime = 0.f;
    int countdownShown = -1;
    bool started = false;
    bool over = false;
    float time = 0.f;
    MatchResult result;
};

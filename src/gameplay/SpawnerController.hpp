// Behaviour of a bullet spawner: every patternDuration seconds it picks one of the nine firing
// patterns at random, every fireInterval seconds it fires one volley of it with bullets taken
// in turn from the shared pool. Randomness is the C library's unseeded rand unless a random
// source is handed in, so every run repeats.
#pragma once

#include "gameplay/ControllerComponent.hpp"
#include "gameplay/Pattern.hpp"

#include <functional>

class GameObjectRegistry;
class MatchEvents;

class SpawnerController : public ControllerComponent
{
public:
    using RandomSource = std::function<int()>;

    // The registry gives the players to aim at and the bullets to fire; an empty random means
    // std::rand, and volleys are told to events when there are any. The facing direction is
    // normalised; fireTimer starts at a random 0.00 to 9.99 s so that spawners built together
    // fire out of step.
    SpawnerController(std::shared_ptr<GameObject> owner, sf::Vector2f direction, float speed, float fullAngle,
                      GameObjectRegistry& gameObjectManager, RandomSource random = nullptr,
                      MatchRunning matchRunning = {}, MatchEvents* events = nullptr);
    ~SpawnerController() override;

    // At most one pattern change and one volley per call, however long the frame: a longer
    // frame leaves the excess in the timers and the missed volleys follow one per frame.
    // Nothing happens while no match runs (the countdown before one): the timers wait too.
    void update(float deltaTime) override;
    // A match's start: the first pattern, a fresh random fire timer (drawn as at construction,
    // so spawners reset in a fixed order from a seeded source fire the same way each time).
    void reset() override;

    Pattern getPattern() const { return static_cast<Pattern>(state.pattern); }
    // Empty when there is none.
    std::shared_ptr<GameObject> getTarget() const;
    float getFireInterval() const { return fireInterval; }
    float getFireTimer() const { return state.fireTimer; }
    float getPatternDuration() const { return patternDuration; }
    float getPatternTimer() const { return state.patternTimer; }
    float getFullAngle() const { return fullAngle; }
    float getHalfAngle() const { return halfAngle; }

    static constexpr float defaultFireInterval = 10.f;
    static constexpr float defaultPatternDuration = 10.f;

private:
    void drawFireTimer();
    void chooseTarget();
    void fireVolley();

    GameObjectRegistry* gameObjectManager;
    RandomSource random;
    MatchRunning matchRunning;
    MatchEvents* events;
    void setTarget(const std::shared_ptr<GameObject>& player);

    struct State
    {
        float fireTimer = 0.f;
        float patternTimer = 0.f;
        std::int32_t pattern = static_cast<std::int32_t>(Pattern::Line);
        // Any player of the registry, active or not, by its place among all the players (-1 for
        // none); kept until Aiming is chosen again or the player no longer takes part.
        std::int32_t target = -1;
    };
    State ownState;
    // Kept where the owner keeps its own.
    State& state;
    float fireInterval = defaultFireInterval;
    float patternDuration = defaultPatternDuration;
    float fullAngle;
    float halfAngle;
};

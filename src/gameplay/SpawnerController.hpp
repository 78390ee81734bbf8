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
    // The timers, the pattern and the target (by its place in the registry's player list).
    void saveState(StateWriter& writer) const override;
    bool loadState(StateReader& reader) override;

    Pattern getPattern() const { return pattern; }
    const std::shared_ptr<GameObject>& getTarget() const { return target; }
    float getFireInterval() const { return fireInterval; }
    float getFireTimer() const { return fireTimer; }
    float getPatternDuration() const { return patternDuration; }
    float getPatternTimer() const { return patternTimer; }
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
    float fireInterval = defaultFireInterval;
    float fireTimer = 0.f;
    float patternDuration = defaultPatternDuration;
    float patternTimer = 0.f;
    float fullAngle;
    float halfAngle;
    // Any player of the list, active or not; kept until Aiming is chosen again or the player
    // leaves the list.
    std::shared_ptr<GameObject> target;
    Pattern pattern = Pattern::Line;
};

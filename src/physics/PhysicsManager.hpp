// Steps every active body: detects contacts among players, bullets and blockers, lets the
// bodies react, pushes overlapping bodies apart and integrates forces and impulses.
#pragma once

#include <SFML/System/Vector2.hpp>

#include <memory>
#include <vector>

class RigidBodyComponent;

struct CollisionData
{
    std::shared_ptr<RigidBodyComponent> bodyA;
    std::shared_ptr<RigidBodyComponent> bodyB;
    float depth = 0.f;
    sf::Vector2f normal; // the way bodyA must move to leave bodyB
};

// The world itself, constructible by tests; the game's one instance is PhysicsManager::getInstance.
class PhysicsWorld
{
public:
    void addBody(std::shared_ptr<RigidBodyComponent> body);
    void step(float deltaTime);
    void detectCollisions();
    void resolveCollisions();

    const std::vector<std::shared_ptr<RigidBodyComponent>>& getBodies() const { return bodies; }
    const std::vector<std::shared_ptr<CollisionData>>& getCollisions() const { return collisions; }
    void clear();

    // Seconds carried between frames by the main loop.
    float accumulator = 0.f;

private:
    void integrate(float deltaTime);

    std::vector<std::shared_ptr<RigidBodyComponent>> bodies;
    std::vector<std::shared_ptr<CollisionData>> collisions;
};

class PhysicsManager : public PhysicsWorld
{
public:
    static PhysicsManager& getInstance();

private:
    PhysicsManager() = default;
};

// The frame loop's stepping rule: add the frame time, then step while more than one frame time
// is banked. Returns the number of steps run.
int advancePhysics(PhysicsWorld& world, float deltaTime);

// Pure collision tests, shared by the step and the tests.
struct ContactResult
{
    bool touching = false;
    float depth = 0.f;
    sf::Vector2f normal;
};
ContactResult testCircleCircle(sf::Vector2f centerA, float radiusA, sf::Vector2f centerB, float radiusB);
ContactResult testCircleBox(sf::Vector2f circlePosition, float radius, sf::Vector2f boxPosition, sf::Vector2f boxSize);

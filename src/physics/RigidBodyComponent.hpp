// A point body that moves its owner under forces and impulses and carries the colliders.
// Its fields are plain data: controllers, reset and the collision response write them directly.
#pragma once

#include "objects/Component.hpp"

#include <SFML/System/Vector2.hpp>

#include <vector>

class CollisionComponent;

class RigidBodyComponent : public Component
{
public:
    RigidBodyComponent(std::shared_ptr<GameObject> owner, float bounciness, float mass);
    ~RigidBodyComponent() override;

    // Keeps the colliders on the owner however it was moved.
    void update(float deltaTime) override;
    // The game's reaction to a contact found by the physics step.
    void onCollision(RigidBodyComponent& other);
    void release() override { colliders.clear(); }

    std::vector<sf::Vector2f> forces;   // act every step until reset
    std::vector<sf::Vector2f> impulses; // act in the next step only
    sf::Vector2f acceleration;
    sf::Vector2f velocity;
    // Shared with the owner's component list; the prefab appends them in a fixed order.
    std::vector<std::shared_ptr<CollisionComponent>> colliders;
    float bounciness;
    float mass;
    float inverseMass;
};

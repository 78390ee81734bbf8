// A point body that moves its owner under forces and impulses and carries the colliders.
// Its fields are plain data: controllers, reset and the collision response write them directly.
// The motion (forces, impulses, acceleration, velocity) is the body's state, kept where its
// owner keeps its own: in the simulation's state arena, or in the body.
#pragma once

#include "objects/Component.hpp"
#include "physics/PushList.hpp"

#include <SFML/System/Vector2.hpp>

#include <cstdint>
#include <vector>

class CollisionComponent;
class ContactReaction;

class RigidBodyComponent : public Component
{
public:
    // Room for what a body gathers in one step: a bullet's flight force, a player's steering
    // and dash and the knock-backs of a crowded step.
    using Forces = PushList<2>;
    using Impulses = PushList<4>;
    struct Motion
    {
        Forces forces;
        Impulses impulses;
        sf::Vector2f acceleration;
        sf::Vector2f velocity;
    };

private:
    Motion ownMotion;
    Motion& motion;

public:
    RigidBodyComponent(std::shared_ptr<GameObject> owner, float bounciness, float mass);
    ~RigidBodyComponent() override;

    // Keeps the colliders on the owner however it was moved.
    void update(float deltaTime) override;
    // Logs the contact found by the physics step and hands it to the contact reaction.
    void onCollision(RigidBodyComponent& other);
    // At rest on the owner's spawn position, with no force or impulse left.
    void reset() override;
    void release() override { colliders.clear(); }

    // The reaction is not owned and must outlive the body; without one a contact is only logged.
    void setContactReaction(const ContactReaction* reaction) { contactReaction = reaction; }
    const ContactReaction* getContactReaction() const { return contactReaction; }

    Forces& forces;     // act every step until reset
    Impulses& impulses; // act in the next step only
    sf::Vector2f& acceleration;
    sf::Vector2f& velocity;
    // Shared with the owner's component list; the prefab appends them in a fixed order.
    std::vector<std::shared_ptr<CollisionComponent>> colliders;
    float bounciness;
    float mass;
    float inverseMass;
    // What the body is and what it meets, as Box2D filters: a pair is tested only when each
    // body's category shares a bit with the other's mask. A world reads them when the body is
    // added to it.
    std::uint32_t categoryBits = 0x1;
    std::uint32_t maskBits = ~std::uint32_t(0);

private:
    const ContactReaction* contactReaction = nullptr;
};

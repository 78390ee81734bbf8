/*
 * Ties a body's colliders, contact reaction and motion to its owner: update and reset place the
 * colliders, and onCollision passes a contact on.
 */
#include "physics/RigidBodyComponent.hpp"

#include "base/Debug.hpp"
#include "objects/GameObject.hpp"
#include "physics/CollisionComponent.hpp"
#include "physics/ContactReaction.hpp"

#include <limits>

// The parameter has already been moved from, hence this->owner. The references are bound through
// motion, so motion must stay declared ahead of them.
RigidBodyComponent::RigidBodyComponent(std::shared_ptr<GameObject> owner, float bounciness, float mass)
    : Component(std::move(owner)), motion(this->owner->keepState(ownMotion, "rigid body")), forces(motion.forces),
      impulses(motion.impulses), acceleration(motion.acceleration), velocity(motion.velocity), bounciness(bounciness),
      mass(mass), inverseMass(mass == 0.f ? std::numeric_limits<float>::infinity() : 1.f / mass)
{
}

RigidBodyComponent::~RigidBodyComponent() = default;

void RigidBodyComponent::update(float)
{
    for (const auto& collider : colliders)
        collider->setPosition(owner->getPosition());
}

void RigidBodyComponent::onCollision(RigidBodyComponent& other)
{
    Debug::logPieces<RigidBodyComponent>(Info, "Collision between ", owner->getName(), " and ", other.owner->getName());
    if (contactReaction)
        contactReaction->react(*this, other);
}

void RigidBodyComponent::reset()
{
    // Takes the spawn position rather than the current one, so it does not matter whether the
    // owner has been moved back yet.
    for (const auto& collider : colliders)
        collider->setPosition(owner->getSpawnPosition());
    forces.clear();
    impulses.clear();
    acceleration = {0.f, 0.f};
    velocity = {0.f, 0.f};
}

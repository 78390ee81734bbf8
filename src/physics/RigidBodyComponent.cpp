#include "physics/RigidBodyComponent.hpp"

#include "core/Debug.hpp"
#include "gameplay/PlayerController.hpp"
#include "objects/GameObject.hpp"
#include "objects/ObjectType.hpp"
#include "physics/CollisionComponent.hpp"

#include <limits>

namespace
{
constexpr float dashKnockback = 30000.f;

void stop(RigidBodyComponent& body)
{
    body.acceleration = {0.f, 0.f};
    body.velocity = {0.f, 0.f};
}
} // namespace

RigidBodyComponent::RigidBodyComponent(std::shared_ptr<GameObject> owner, float bounciness, float mass)
    : Component(std::move(owner)), bounciness(bounciness), mass(mass),
      inverseMass(mass == 0.f ? std::numeric_limits<float>::infinity() : 1.f / mass)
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
    GameObject& self = *owner;
    GameObject& that = *other.owner;
    Debug::logPieces<RigidBodyComponent>(Info, "Collision between ", self.getName(), " and ", that.getName());

    const bool selfPlayer = self.getType() & Player;
    const bool otherPlayer = that.getType() & Player;
    if (selfPlayer && (that.getType() & Bullet))
    {
        self.setActive(false);
        return;
    }
    if ((self.getType() & Bullet) && otherPlayer)
    {
        that.setActive(false);
        return;
    }
    if (!selfPlayer || !otherPlayer)
        return;

    const auto selfController = self.getComponent<PlayerController>();
    const auto otherController = that.getComponent<PlayerController>();
    if (!selfController || !otherController)
        return;
    const bool selfDashing = selfController->isDashing();
    const bool otherDashing = otherController->isDashing();
    if (!selfDashing && !otherDashing)
        return;

    impulses.clear();
    other.impulses.clear();
    if (selfDashing)
        stop(*this);
    if (otherDashing)
        stop(other);
    if (otherDashing)
        impulses.push_back(otherController->getDirection() * dashKnockback);
    if (selfDashing)
        other.impulses.push_back(selfController->getDirection() * dashKnockback);
}

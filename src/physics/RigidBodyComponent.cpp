#include "physics/RigidBodyComponent.hpp"

#include "base/Debug.hpp"
#include "base/StateBuffer.hpp"
#include "objects/GameObject.hpp"
#include "physics/CollisionComponent.hpp"
#include "physics/ContactReaction.hpp"

#include <limits>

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
    Debug::logPieces<RigidBodyComponent>(Info, "Collision between ", owner->getName(), " and ", other.owner->getName());
    if (contactReaction)
        contactReaction->react(*this, other);
}

namespace
{
// Far more than any body gathers in one step; a longer list is not a saved state.
constexpr std::uint32_t maxPushes = 1024;
} // namespace

void RigidBodyComponent::saveState(StateWriter& writer) const
{
    writer.beginPart("rigid body");
    writer.writeList(forces);
    writer.writeList(impulses);
    writer.write(acceleration);
    writer.write(velocity);
}

bool RigidBodyComponent::loadState(StateReader& reader)
{
    return reader.readList(forces, maxPushes) && reader.readList(impulses, maxPushes) && reader.read(acceleration) &&
           reader.read(velocity);
}

void RigidBodyComponent::reset()
{
    for (const auto& collider : colliders)
        collider->setPosition(owner->getSpawnPosition());
    forces.clear();
    impulses.clear();
    acceleration = {0.f, 0.f};
    velocity = {0.f, 0.f};
}

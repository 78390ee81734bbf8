// Collider base: the body it belongs to and its trigger flag.
#include "physics/CollisionComponent.hpp"

#include "objects/GameObject.hpp"
#include "physics/RigidBodyComponent.hpp"

// Tags the collider Other, which matches no contact rule's shapes and is skipped by the painter.
CollisionComponent::CollisionComponent(bool isTrigger, std::shared_ptr<GameObject> owner,
                                       std::shared_ptr<RigidBodyComponent> rigidBody)
    : CollisionComponent(ColliderShape::Other, isTrigger, std::move(owner), std::move(rigidBody))
{
}

// A derived class must pass the tag of its own type, since callers static_cast on it.
CollisionComponent::CollisionComponent(ColliderShape shape, bool isTrigger, std::shared_ptr<GameObject> owner,
                                       std::shared_ptr<RigidBodyComponent> rigidBody)
    : Component(std::move(owner)), rigidBody(std::move(rigidBody)), isTrigger(isTrigger), shape(shape)
{
}

CollisionComponent::~CollisionComponent() = default;

// Without a body the collider's own owner is dereferenced, so it must not be null.
const GameObject& CollisionComponent::bodyOwner() const { return rigidBody ? *rigidBody->getOwner() : *owner; }

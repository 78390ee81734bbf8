/*
 * Ties a behaviour's direction to storage obtained from its owner, and defers the rigid body
 * lookup to init.
 */
#include "gameplay/ControllerComponent.hpp"

#include "objects/GameObject.hpp"
#include "physics/RigidBodyComponent.hpp"

// this->owner is needed here: the parameter of the same name has already been moved from.
ControllerComponent::ControllerComponent(std::shared_ptr<GameObject> owner, sf::Vector2f direction, float speed)
    : Component(std::move(owner)), ownDirection(direction),
      direction(this->owner->keepState(ownDirection, "controller")), speed(speed)
{
}

ControllerComponent::~ControllerComponent() = default;

bool ControllerComponent::init()
{
    rigidBody = owner->getComponent<RigidBodyComponent>();
    return true;
}

/*
 * Places a circle collider at its owner's position, then sets it through the reference that
 * keepState returned.
 */
#include "physics/CircleCollisionComponent.hpp"

#include "objects/GameObject.hpp"

CircleCollisionComponent::CircleCollisionComponent(bool isTrigger, float radius, std::shared_ptr<GameObject> owner,
                                                   std::shared_ptr<RigidBodyComponent> rigidBody)
    : CollisionComponent(ColliderShape::Circle, isTrigger, std::move(owner), std::move(rigidBody)),
      position(this->owner->keepState(ownPosition, "circle")), radius(radius)
{
    // No half-size shift as for a box: radius 8 at (100, 50) puts the centre at (108, 58).
    position = bodyOwner().getPosition();
}

CircleCollisionComponent::~CircleCollisionComponent() = default;

void CircleCollisionComponent::setPosition(sf::Vector2f value) { position = value; }

#include "physics/BoxCollisionComponent.hpp"

#include "objects/GameObject.hpp"

BoxCollisionComponent::BoxCollisionComponent(bool isTrigger, sf::Vector2f size, std::shared_ptr<GameObject> owner,
                                             std::shared_ptr<RigidBodyComponent> rigidBody)
    : CollisionComponent(ColliderShape::Box, isTrigger, std::move(owner), std::move(rigidBody)),
      position(this->owner->keepState(ownPosition, "box")), size(size)
{
    // Centred on the owner until the body's first update puts the top-left corner there.
    position = bodyOwner().getPosition() - size * 0.5f;
}

BoxCollisionComponent::~BoxCollisionComponent() = default;

void BoxCollisionComponent::setPosition(sf::Vector2f value) { position = value; }

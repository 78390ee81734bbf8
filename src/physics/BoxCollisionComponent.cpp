#include "physics/BoxCollisionComponent.hpp"

#include "base/StateBuffer.hpp"
#include "objects/GameObject.hpp"

BoxCollisionComponent::BoxCollisionComponent(bool isTrigger, sf::Vector2f size, std::shared_ptr<GameObject> owner,
                                             std::shared_ptr<RigidBodyComponent> rigidBody)
    : CollisionComponent(ColliderShape::Box, isTrigger, std::move(owner), std::move(rigidBody)), size(size)
{
    // Centred on the owner until the body's first update puts the top-left corner there.
    position = bodyOwner().getPosition() - size * 0.5f;
}

BoxCollisionComponent::~BoxCollisionComponent() = default;

void BoxCollisionComponent::setPosition(sf::Vector2f value) { position = value; }

void BoxCollisionComponent::saveState(StateWriter& writer) const
{
    writer.beginPart("box");
    writer.write(position);
}

bool BoxCollisionComponent::loadState(StateReader& reader) { return reader.read(position); }

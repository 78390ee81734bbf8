#include "physics/CircleCollisionComponent.hpp"

#include "base/StateBuffer.hpp"
#include "objects/GameObject.hpp"

CircleCollisionComponent::CircleCollisionComponent(bool isTrigger, float radius, std::shared_ptr<GameObject> owner,
                                                   std::shared_ptr<RigidBodyComponent> rigidBody)
    : CollisionComponent(ColliderShape::Circle, isTrigger, std::move(owner), std::move(rigidBody)), radius(radius)
{
    position = bodyOwner().getPosition();
}

CircleCollisionComponent::~CircleCollisionComponent() = default;

void CircleCollisionComponent::setPosition(sf::Vector2f value) { position = value; }

void CircleCollisionComponent::saveState(StateWriter& writer) const
{
    writer.beginPart("circle");
    writer.write(position);
}

bool CircleCollisionComponent::loadState(StateReader& reader) { return reader.read(position); }

#include "physics/CircleCollisionComponent.hpp"

#include "objects/GameObject.hpp"

CircleCollisionComponent::CircleCollisionComponent(bool isTrigger, float radius, std::shared_ptr<GameObject> owner,
                                                   std::shared_ptr<RigidBodyComponent> rigidBody)
    : CollisionComponent(ColliderShape::Circle, isTrigger, std::move(owner), std::move(rigidBody)), radius(radius),
      outline(0.f, 30)
{
    position = bodyOwner().getPosition();
    styleOutline(outline);
    outline.setRadius(radius);
    outline.setPointCount(40);
}

CircleCollisionComponent::~CircleCollisionComponent() = default;

void CircleCollisionComponent::setPosition(sf::Vector2f value) { place(position, outline, value); }

void CircleCollisionComponent::move(sf::Vector2f delta) { position += delta; }

const sf::CircleShape& CircleCollisionComponent::getOutline() const
{
    outline.setPosition(position);
    return outline;
}

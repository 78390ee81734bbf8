// Collider base: the body it belongs to, its trigger flag and the look of its overlay outline.
#include "physics/CollisionComponent.hpp"

#include "objects/GameObject.hpp"
#include "physics/RigidBodyComponent.hpp"

#include <SFML/Graphics/Shape.hpp>

CollisionComponent::CollisionComponent(bool isTrigger, std::shared_ptr<GameObject> owner,
                                       std::shared_ptr<RigidBodyComponent> rigidBody)
    : CollisionComponent(ColliderShape::Other, isTrigger, std::move(owner), std::move(rigidBody))
{
}

CollisionComponent::CollisionComponent(ColliderShape shape, bool isTrigger, std::shared_ptr<GameObject> owner,
                                       std::shared_ptr<RigidBodyComponent> rigidBody)
    : Component(std::move(owner)), rigidBody(std::move(rigidBody)), isTrigger(isTrigger), shape(shape)
{
}

CollisionComponent::~CollisionComponent() = default;

sf::Color CollisionComponent::outlineColor(std::uint32_t ownerType)
{
    if (ownerType & 0x4)
        return sf::Color::Green;
    if (ownerType & 0x8)
        return sf::Color::Red;
    return sf::Color::Yellow;
}

const GameObject& CollisionComponent::bodyOwner() const { return rigidBody ? *rigidBody->getOwner() : *owner; }

void CollisionComponent::styleOutline(sf::Shape& outline) const
{
    const GameObject& body = bodyOwner();
    outline.setPosition(body.getPosition());
    outline.setOrigin(body.getOrigin());
    outline.setFillColor(sf::Color::Transparent);
    outline.setOutlineThickness(1.f);
    outline.setOutlineColor(outlineColor(body.getType()));
}

void CollisionComponent::place(sf::Vector2f& position, sf::Shape& outline, sf::Vector2f value) const
{
    position = value;
    outline.setPosition(value);
}

void CollisionComponent::shift(sf::Vector2f& position, sf::Shape& outline, sf::Vector2f delta)
{
    position += delta;
    outline.move(delta);
}

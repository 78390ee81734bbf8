/*
 * Gives box and circle colliders a position for collision tests and an SFML outline for drawing,
 * and moves the two together. Construction reads the position, origin and type of the body's owner
 * once. After that, setPosition and move are what shift the collider, and the outline keeps the
 * colour chosen at the start.
 */
#include "physics/BoxCollisionComponent.hpp"
#include "physics/CircleCollisionComponent.hpp"
#include "physics/RigidBodyComponent.hpp"

#include "objects/GameObject.hpp"

CollisionComponent::CollisionComponent(bool isTrigger, std::shared_ptr<GameObject> owner,
                                       std::shared_ptr<RigidBodyComponent> rigidBody)
    : Component(std::move(owner)), rigidBody(std::move(rigidBody)), isTrigger(isTrigger)
{
}

CollisionComponent::~CollisionComponent() = default;

sf::Color CollisionComponent::outlineColor(std::uint32_t ownerType)
{
    // The bits are tested in order, so a type with both, such as 0xC, comes out green; 0x1 has
    // neither and gives yellow.
    if (ownerType & 0x4)
        return sf::Color::Green;
    if (ownerType & 0x8)
        return sf::Color::Red;
    return sf::Color::Yellow;
}

namespace
{
// Falls back to the collider's own owner when there is no body, so one of the two must be set.
const GameObject& bodyOwner(const std::shared_ptr<RigidBodyComponent>& body, const std::shared_ptr<GameObject>& fallback)
{
    return body ? *body->getOwner() : *fallback;
}
} // namespace

BoxCollisionComponent::BoxCollisionComponent(bool isTrigger, sf::Vector2f size, std::shared_ptr<GameObject> owner,
                                             std::shared_ptr<RigidBodyComponent> rigidBody)
    : CollisionComponent(isTrigger, std::move(owner), std::move(rigidBody)), size(size), outline({0.f, 0.f})
{
    // The members are read through this-> because the parameters of the same names have been moved
    // from and are null by now.
    const GameObject& body = bodyOwner(this->rigidBody, this->owner);
    // Centres the box on the owner: size (40, 20) at (100, 50) gives the corner (80, 40).
    position = body.getPosition() - size * 0.5f;
    outline.setPosition(body.getPosition());
    outline.setOrigin(body.getOrigin());
    outline.setSize(size);
    outline.setFillColor(sf::Color::Transparent);
    outline.setOutlineThickness(1.f);
    outline.setOutlineColor(outlineColor(body.getType()));
}

BoxCollisionComponent::~BoxCollisionComponent() = default;

void BoxCollisionComponent::setPosition(sf::Vector2f value)
{
    // The offset is added on every absolute placement, while move shifts by the bare delta, so it
    // never accumulates.
    position = value + offset;
    outline.setPosition(value + offset);
}

void BoxCollisionComponent::move(sf::Vector2f delta)
{
    position += delta;
    outline.move(delta);
}

CircleCollisionComponent::CircleCollisionComponent(bool isTrigger, float radius, std::shared_ptr<GameObject> owner,
                                                   std::shared_ptr<RigidBodyComponent> rigidBody)
    : CollisionComponent(isTrigger, std::move(owner), std::move(rigidBody)), radius(radius), outline(0.f, 30)
{
    const GameObject& body = bodyOwner(this->rigidBody, this->owner);
    position = body.getPosition();
    outline.setPosition(body.getPosition());
    outline.setOrigin(body.getOrigin());
    outline.setRadius(radius);
    // Replaces the 30 points given in the initializer list, as setRadius replaces the zero radius.
    outline.setPointCount(40);
    outline.setFillColor(sf::Color::Transparent);
    outline.setOutlineThickness(1.f);
    outline.setOutlineColor(outlineColor(body.getType()));
}

CircleCollisionComponent::~CircleCollisionComponent() = default;

void CircleCollisionComponent::setPosition(sf::Vector2f value)
{
    position = value + offset;
    outline.setPosition(value + offset);
}

void CircleCollisionComponent::move(sf::Vector2f delta)
{
    position += delta;
    outline.move(delta);
}

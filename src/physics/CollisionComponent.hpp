// Base of the colliders: a shape for collision detection that belongs to one rigid body.
// The shape tag lets the physics step pick the test without a dynamic cast per pair.
#pragma once

#include "objects/Component.hpp"

#include <SFML/System/Vector2.hpp>

#include <cstdint>

class RigidBodyComponent;

enum class ColliderShape : std::uint8_t
{
    Box,
    Circle,
    Other
};

class CollisionComponent : public Component
{
public:
    CollisionComponent(bool isTrigger, std::shared_ptr<GameObject> owner,
                       std::shared_ptr<RigidBodyComponent> rigidBody);
    ~CollisionComponent() override;

    virtual void setPosition(sf::Vector2f position) = 0;
    virtual void move(sf::Vector2f delta) = 0;

    bool getIsTrigger() const { return isTrigger; }
    ColliderShape getShape() const { return shape; }
    const std::shared_ptr<RigidBodyComponent>& getRigidBody() const { return rigidBody; }

protected:
    CollisionComponent(ColliderShape shape, bool isTrigger, std::shared_ptr<GameObject> owner,
                       std::shared_ptr<RigidBodyComponent> rigidBody);

    // The object the collider is placed on: the rigid body's owner, or its own without a body.
    const GameObject& bodyOwner() const;

    std::shared_ptr<RigidBodyComponent> rigidBody;
    bool isTrigger;

private:
    ColliderShape shape;
};

// A circle collider. Its position is the owner's position (the sprite's top-left corner);
// the circle's centre is position + (radius, radius).
#pragma once

#include "physics/CollisionComponent.hpp"

class CircleCollisionComponent : public CollisionComponent
{
public:
    CircleCollisionComponent(bool isTrigger, float radius, std::shared_ptr<GameObject> owner,
                             std::shared_ptr<RigidBodyComponent> rigidBody);
    ~CircleCollisionComponent() override;

    void setPosition(sf::Vector2f position) override;
    void move(sf::Vector2f delta) override { position += delta; }

    sf::Vector2f getPosition() const { return position; }
    float getRadius() const { return radius; }

private:
    // The state, kept where the owner keeps its own.
    sf::Vector2f ownPosition;
    sf::Vector2f& position;
    float radius;
};

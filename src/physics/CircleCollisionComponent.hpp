// A circle collider. Its position is the owner's position (the sprite's top-left corner);
// the circle's centre is position + (radius, radius).
#pragma once

#include "physics/CollisionComponent.hpp"

#include <SFML/Graphics/CircleShape.hpp>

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
    // The outline sits on the circle's position; it is brought there when asked for, because
    // the physics moves every circle every step and the outline is seldom drawn. It is built on
    // first use too: its vertices are ten times the size of the collider, and the bullet pool
    // has two thousand colliders the physics walks every step.
    const sf::CircleShape& getOutline() const;

private:
    sf::Vector2f position;
    float radius;
    mutable std::unique_ptr<sf::CircleShape> outline;
};

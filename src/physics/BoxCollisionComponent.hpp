// An axis-aligned box collider; position is its top-left corner in world coordinates.
#pragma once

#include "physics/CollisionComponent.hpp"

class BoxCollisionComponent : public CollisionComponent
{
public:
    BoxCollisionComponent(bool isTrigger, sf::Vector2f size, std::shared_ptr<GameObject> owner,
                          std::shared_ptr<RigidBodyComponent> rigidBody);
    ~BoxCollisionComponent() override;

    void setPosition(sf::Vector2f position) override;
    void move(sf::Vector2f delta) override { position += delta; }

    sf::Vector2f getPosition() const { return position; }
    sf::Vector2f getSize() const { return size; }

private:
    // The state, kept where the owner keeps its own.
    sf::Vector2f ownPosition;
    sf::Vector2f& position;
    sf::Vector2f size;
};

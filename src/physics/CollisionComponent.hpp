// Base of the colliders: a shape for collision detection that belongs to one rigid body.
#pragma once

#include "objects/Component.hpp"

#include <SFML/Graphics/Color.hpp>
#include <SFML/System/Vector2.hpp>

#include <cstdint>

class RigidBodyComponent;

class CollisionComponent : public Component
{
public:
    CollisionComponent(bool isTrigger, std::shared_ptr<GameObject> owner, std::shared_ptr<RigidBodyComponent> rigidBody);
    ~CollisionComponent() override;

    virtual void setPosition(sf::Vector2f position) = 0;
    virtual void move(sf::Vector2f delta) = 0;

    bool getIsTrigger() const { return isTrigger; }
    const std::shared_ptr<RigidBodyComponent>& getRigidBody() const { return rigidBody; }
    sf::Vector2f getOffset() const { return offset; }

    // Overlay colour: green for players, red for the unused 0x8 flag, yellow otherwise.
    static sf::Color outlineColor(std::uint32_t ownerType);

protected:
    std::shared_ptr<RigidBodyComponent> rigidBody;
    sf::Vector2f offset;
    bool isTrigger;
};

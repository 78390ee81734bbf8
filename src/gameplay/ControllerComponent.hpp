// Base of the behaviour components (players, bullets, spawners): a direction, a speed and
// the owner's rigid body, found at init.
#pragma once

#include "objects/Component.hpp"

#include <SFML/System/Vector2.hpp>

#include <functional>

class RigidBodyComponent;

// Whether a match is under way now (not counting down, paused or over); an empty one means always.
using MatchRunning = std::function<bool()>;

class ControllerComponent : public Component
{
public:
    ControllerComponent(std::shared_ptr<GameObject> owner, sf::Vector2f direction, float speed);
    ~ControllerComponent() override;

    bool init() override;
    void update(float deltaTime) override = 0;

    const std::shared_ptr<RigidBodyComponent>& getRigidBody() const { return rigidBody; }
    sf::Vector2f getDirection() const { return direction; }
    void setDirection(sf::Vector2f value) { direction = value; }
    float getSpeed() const { return speed; }

private:
    sf::Vector2f ownDirection;

protected:
    std::shared_ptr<RigidBodyComponent> rigidBody;
    // The state, kept where the owner keeps its own.
    sf::Vector2f& direction;
    float speed;
};

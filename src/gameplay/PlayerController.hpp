// Behaviour of a player character: binds the player's keys or gamepad, turns input into a
// movement direction and dashes, pushes the rigid body and turns the character to face its way.
#pragma once

#include "objects/ControllerComponent.hpp"

#include <cstdint>

class PlayerController : public ControllerComponent
{
public:
    PlayerController(std::shared_ptr<GameObject> owner, std::int32_t playerIndex, sf::Vector2f direction, float speed);
    ~PlayerController() override;

    bool init() override;
    void update(float deltaTime) override;

    std::int32_t getPlayerIndex() const { return playerIndex; }
    bool isDashing() const { return dashing; }
    // Lets tests stage a dash without the input chain.
    void setDashing(bool value) { dashing = value; }

private:
    std::int32_t playerIndex;
    bool dashing = false;
};

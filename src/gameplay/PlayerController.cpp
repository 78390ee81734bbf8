// Placeholder until input lands: the player only finds its rigid body.
#include "gameplay/PlayerController.hpp"

PlayerController::PlayerController(std::shared_ptr<GameObject> owner, std::int32_t playerIndex, sf::Vector2f direction,
                                   float speed)
    : ControllerComponent(std::move(owner), direction, speed), playerIndex(playerIndex)
{
}

PlayerController::~PlayerController() = default;

bool PlayerController::init() { return ControllerComponent::init(); }

void PlayerController::update(float) {}

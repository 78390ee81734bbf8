/*
 * Drives a bullet with one constant force: fire swaps the body's forces for speed along the new
 * direction, and update deactivates the object once it is past the margin.
 */
#include "gameplay/ProjectileController.hpp"

#include "base/Vector.hpp"
#include "objects/GameObject.hpp"
#include "physics/RigidBodyComponent.hpp"

ProjectileController::ProjectileController(std::shared_ptr<GameObject> owner, sf::Vector2f direction, float speed,
                                           sf::Vector2f areaSize)
    : ControllerComponent(std::move(owner), direction, speed), areaSize(areaSize), builtDirection(direction)
{
}

ProjectileController::~ProjectileController() = default;

void ProjectileController::fire(float x, float y)
{
    direction = normalize({x, y});
    // Before init there is no body to push; the direction still takes effect on the next fire.
    if (!rigidBody)
        return;
    // Without the clear, a reused bullet would fly under its old and new force together.
    rigidBody->forces.clear();
    rigidBody->forces.push_back(direction * speed);
}

void ProjectileController::update(float)
{
    const sf::Vector2f position = owner->getPosition();
    const bool outside = position.x < -outOfAreaMargin || position.x > areaSize.x + outOfAreaMargin ||
                         position.y < -outOfAreaMargin || position.y > areaSize.y + outOfAreaMargin;
    // With an area 800 wide, x = 850 is still inside and 850.5 retires.
    if (outside)
        owner->setActive(false);
}

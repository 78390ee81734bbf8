// Behaviour of a pooled bullet: launched by a spawner under a constant force along its
// direction, retired (made inactive) once it has left the play area by more than a margin.
#pragma once

#include "gameplay/ControllerComponent.hpp"

class ProjectileController : public ControllerComponent
{
public:
    ProjectileController(std::shared_ptr<GameObject> owner, sf::Vector2f direction, float speed, sf::Vector2f areaSize);
    ~ProjectileController() override;

    void update(float deltaTime) override;
    // Back to the direction it was built with, as at its first match.
    void reset() override { direction = builtDirection; }

    // Replaces the flight force with speed along the normalised (x, y). Leaves position,
    // velocity and the active flag alone: the spawner places and activates the bullet.
    void fire(float x, float y);

    sf::Vector2f getAreaSize() const { return areaSize; }

    // How far outside the play area a bullet may fly before it retires.
    static constexpr float outOfAreaMargin = 50.f;

private:
    sf::Vector2f areaSize;
    sf::Vector2f builtDirection;
};

#include "gameplay/SpawnerController.hpp"

#include "base/StateBuffer.hpp"
#include "base/Vector.hpp"
#include "gameplay/MatchEvents.hpp"
#include "gameplay/ProjectileController.hpp"
#include "objects/GameObject.hpp"
#include "objects/GameObjectRegistry.hpp"
#include "physics/CircleCollisionComponent.hpp"
#include "physics/RigidBodyComponent.hpp"

#include <cstdlib>

namespace
{
// Where a circle collider's circle is centred; objects without one count as points.
sf::Vector2f centreOf(const GameObject& object)
{
    const auto circle = object.getComponent<CircleCollisionComponent>();
    const float radius = circle ? circle->getRadius() : 0.f;
    return object.getPosition() + sf::Vector2f(radius, radius);
}

// Moves the bullet and its hitbox together, so a bullet taken again in flight cannot hit
// anything where it was before the next physics step.
void place(GameObject& bullet, sf::Vector2f position)
{
    bullet.setPosition(position);
    if (const auto body = bullet.getComponent<RigidBodyComponent>())
        for (const auto& collider : body->colliders)
            collider->setPosition(position);
}
} // namespace

SpawnerController::SpawnerController(std::shared_ptr<GameObject> owner, sf::Vector2f direction, float speed,
                                     float fullAngle, GameObjectRegistry& gameObjectManager, RandomSource random,
                                     MatchRunning matchRunning, MatchEvents* events)
    : ControllerComponent(std::move(owner), normalize(direction), speed), gameObjectManager(&gameObjectManager),
      random(random ? std::move(random) : RandomSource([] { return std::rand(); })),
      matchRunning(std::move(matchRunning)), events(events), fullAngle(fullAngle), halfAngle(fullAngle * 0.5f)
{
    drawFireTimer();
}

void SpawnerController::drawFireTimer()
{
    const int steps = static_cast<int>(fireInterval) * 100;
    fireTimer = static_cast<float>(random() % steps) / 100.f;
}

void SpawnerController::reset()
{
    patternTimer = 0.f;
    pattern = Pattern::Line;
    target = nullptr;
    drawFireTimer();
}

void SpawnerController::saveState(StateWriter& writer) const
{
    ControllerComponent::saveState(writer);
    writer.beginPart("spawner");
    writer.write(fireTimer);
    writer.write(patternTimer);
    writer.write(pattern);
    std::int32_t targetIndex = -1;
    const auto& players = gameObjectManager->getPlayers();
    for (std::size_t i = 0; i < players.size(); ++i)
        if (players[i] == target)
            targetIndex = static_cast<std::int32_t>(i);
    writer.write(targetIndex);
}

bool SpawnerController::loadState(StateReader& reader)
{
    std::int32_t targetIndex = -1;
    Pattern loaded = Pattern::Line;
    if (!ControllerComponent::loadState(reader) || !reader.read(fireTimer) || !reader.read(patternTimer) ||
        !reader.read(loaded) || !reader.read(targetIndex))
        return false;
    if (static_cast<std::int32_t>(loaded) < 0 || static_cast<std::int32_t>(loaded) >= patternCount)
        return false;
    pattern = loaded;
    const auto& players = gameObjectManager->getPlayers();
    target = targetIndex >= 0 && static_cast<std::size_t>(targetIndex) < players.size()
                 ? players[static_cast<std::size_t>(targetIndex)]
                 : nullptr;
    return true;
}

SpawnerController::~SpawnerController() = default;

void SpawnerController::update(float deltaTime)
{
    if (matchRunning && !matchRunning())
        return;
    patternTimer += deltaTime;
    if (patternTimer >= patternDuration)
    {
        pattern = static_cast<Pattern>(random() % patternCount);
        if (pattern == Pattern::Aiming)
            chooseTarget();
        patternTimer -= patternDuration;
    }
    fireTimer += deltaTime;
    if (fireTimer >= fireInterval)
    {
        fireVolley();
        fireTimer -= fireInterval;
    }
}

void SpawnerController::chooseTarget()
{
    const auto players = gameObjectManager->getPlayers();
    if (players.empty())
    {
        target = nullptr;
        return;
    }
    target = players[static_cast<std::size_t>(random()) % players.size()];
}

void SpawnerController::fireVolley()
{
    // A target kept from an earlier match may have been set aside since: it is aimed at no more.
    if (pattern == Pattern::Aiming && (!target || !gameObjectManager->isTakingPart(*target)))
        chooseTarget();
    // Nobody to aim at: no volley rather than a shot in an arbitrary direction.
    if (pattern == Pattern::Aiming && !target)
        return;

    // A volley takes all its bullets first, then fires them in order.
    const std::size_t count = bulletsPerVolley(pattern);
    std::array<std::shared_ptr<GameObject>, maxVolleyBullets> bullets;
    for (std::size_t i = 0; i < count; ++i)
    {
        bullets[i] = gameObjectManager->getNextBullet();
        if (!bullets[i])
            return;
    }

    const sf::Vector2f origin = owner->getPosition();
    const int randomValue = pattern == Pattern::Random ? random() : 0;
    sf::Vector2f toTarget;
    if (pattern == Pattern::Aiming)
    {
        // Centre to centre: aiming corner to corner misses a standing player from some sides.
        const sf::Vector2f bulletCentreOffset = centreOf(*bullets[0]) - bullets[0]->getPosition();
        toTarget = centreOf(*target) - (origin + bulletCentreOffset);
    }
    const Volley volley = volleyDirections(pattern, direction, patternTimer, patternDuration, fullAngle, randomValue,
                                           toTarget);

    for (std::size_t i = 0; i < volley.count; ++i)
    {
        GameObject& bullet = *bullets[i];
        place(bullet, origin);
        if (const auto projectile = bullet.getComponent<ProjectileController>())
            projectile->fire(volley.directions[i].x, volley.directions[i].y);
        bullet.setActive(true);
    }
    if (events)
        events->record({MatchEvent::Kind::Volley, -1, origin});
}

#include "gameplay/SpawnerController.hpp"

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
      matchRunning(std::move(matchRunning)), events(events), state(this->owner->keepState(ownState, "spawner")),
      fullAngle(fullAngle), halfAngle(fullAngle * 0.5f)
{
    drawFireTimer();
}

void SpawnerController::drawFireTimer()
{
    const int steps = static_cast<int>(fireInterval) * 100;
    state.fireTimer = static_cast<float>(random() % steps) / 100.f;
}

void SpawnerController::reset()
{
    state.patternTimer = 0.f;
    state.pattern = static_cast<std::int32_t>(Pattern::Line);
    state.target = -1;
    drawFireTimer();
}

std::shared_ptr<GameObject> SpawnerController::getTarget() const
{
    const auto& players = gameObjectManager->getAllPlayers();
    if (state.target < 0 || static_cast<std::size_t>(state.target) >= players.size())
        return nullptr;
    return players[static_cast<std::size_t>(state.target)];
}

void SpawnerController::setTarget(const std::shared_ptr<GameObject>& player)
{
    state.target = -1;
    const auto& players = gameObjectManager->getAllPlayers();
    for (std::size_t i = 0; i < players.size(); ++i)
        if (players[i] == player)
            state.target = static_cast<std::int32_t>(i);
}

SpawnerController::~SpawnerController() = default;

void SpawnerController::update(float deltaTime)
{
    if (matchRunning && !matchRunning())
        return;
    state.patternTimer += deltaTime;
    if (state.patternTimer >= patternDuration)
    {
        state.pattern = random() % patternCount;
        if (getPattern() == Pattern::Aiming)
            chooseTarget();
        state.patternTimer -= patternDuration;
    }
    state.fireTimer += deltaTime;
    if (state.fireTimer >= fireInterval)
    {
        fireVolley();
        state.fireTimer -= fireInterval;
    }
}

void SpawnerController::chooseTarget()
{
    const auto players = gameObjectManager->getPlayers();
    if (players.empty())
    {
        state.target = -1;
        return;
    }
    setTarget(players[static_cast<std::size_t>(random()) % players.size()]);
}

void SpawnerController::fireVolley()
{
    const Pattern pattern = getPattern();
    std::shared_ptr<GameObject> target = getTarget();
    // A target kept from an earlier match may have been set aside since: it is aimed at no more.
    if (pattern == Pattern::Aiming && (!target || !gameObjectManager->isTakingPart(*target)))
    {
        chooseTarget();
        target = getTarget();
    }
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
    const Volley volley = volleyDirections(pattern, direction, state.patternTimer, patternDuration, fullAngle,
                                           randomValue, toTarget);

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

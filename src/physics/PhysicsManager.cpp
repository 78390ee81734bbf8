#include "physics/PhysicsManager.hpp"

#include "objects/GameObject.hpp"
#include "objects/ObjectType.hpp"
#include "physics/BoxCollisionComponent.hpp"
#include "physics/CircleCollisionComponent.hpp"
#include "physics/RigidBodyComponent.hpp"
#include "physics/Vector.hpp"

#include <algorithm>
#include <cmath>

namespace
{
constexpr float damping = 0.95f;
constexpr float correctionSlop = 0.01f;
constexpr float correctionPercent = 0.2f;

void moveBody(RigidBodyComponent& body, sf::Vector2f delta)
{
    body.getOwner()->move(delta);
    for (const auto& collider : body.colliders)
        collider->move(delta);
}

void addRecord(std::vector<std::shared_ptr<CollisionData>>& collisions, const std::shared_ptr<RigidBodyComponent>& a,
               const std::shared_ptr<RigidBodyComponent>& b, const ContactResult& contact, float normalSign)
{
    auto record = std::make_shared<CollisionData>();
    record->bodyA = a;
    record->bodyB = b;
    record->depth = contact.depth;
    record->normal = contact.normal * normalSign;
    collisions.push_back(std::move(record));
}
} // namespace

ContactResult testCircleCircle(sf::Vector2f centerA, float radiusA, sf::Vector2f centerB, float radiusB)
{
    ContactResult result;
    const sf::Vector2f between = centerB - centerA;
    const float distanceSquared = lengthSquared(between);
    result.touching = radiusA * radiusA + radiusB * radiusB > distanceSquared;
    result.normal = normalize(centerA - centerB);
    result.depth = radiusA + radiusB - std::sqrt(distanceSquared);
    return result;
}

ContactResult testCircleBox(sf::Vector2f circlePosition, float radius, sf::Vector2f boxPosition, sf::Vector2f boxSize)
{
    ContactResult result;
    const sf::Vector2f k = circlePosition + sf::Vector2f(radius, radius);
    sf::Vector2f q;
    q.x = boxPosition.x > k.x ? boxPosition.x : std::min(boxPosition.x + boxSize.x, k.x);
    q.y = boxPosition.y > k.y ? boxPosition.y : std::min(boxPosition.y + boxSize.y, k.y);
    const sf::Vector2f e = k - q;
    result.touching = radius * radius > lengthSquared(e);
    if (e.y * e.y > e.x * e.x)
        result.normal = e.y > 0.f ? sf::Vector2f(0.f, 1.f) : sf::Vector2f(0.f, -1.f);
    else
        result.normal = e.x > 0.f ? sf::Vector2f(1.f, 0.f) : sf::Vector2f(-1.f, 0.f);
    result.depth = radius - length(e);
    return result;
}

void PhysicsWorld::addBody(std::shared_ptr<RigidBodyComponent> body) { bodies.push_back(std::move(body)); }

void PhysicsWorld::clear()
{
    bodies.clear();
    collisions.clear();
    accumulator = 0.f;
}

void PhysicsWorld::step(float deltaTime)
{
    collisions.clear();
    detectCollisions();
    resolveCollisions();
    integrate(deltaTime);
}

void PhysicsWorld::detectCollisions()
{
    for (std::size_t i = 0; i < bodies.size(); ++i)
    {
        for (std::size_t j = i + 1; j < bodies.size(); ++j)
        {
            const auto& a = bodies[i];
            const auto& b = bodies[j];
            const GameObject& ownerA = *a->getOwner();
            const GameObject& ownerB = *b->getOwner();
            if (!ownerA.isActive() || !ownerB.isActive())
                continue;
            const std::uint32_t tA = ownerA.getType();
            const std::uint32_t tB = ownerB.getType();
            const std::uint32_t shared = tA & tB & (Player | Bullet | Blocker);
            if (shared == Bullet || shared == Blocker)
                continue;
            if (a->mass == 0.f && b->mass == 0.f)
                continue;
            for (const auto& colliderA : a->colliders)
            {
                for (const auto& colliderB : b->colliders)
                {
                    const bool trigger = colliderA->getIsTrigger() || colliderB->getIsTrigger();
                    const auto circleA = std::dynamic_pointer_cast<CircleCollisionComponent>(colliderA);
                    const auto circleB = std::dynamic_pointer_cast<CircleCollisionComponent>(colliderB);
                    const auto boxA = std::dynamic_pointer_cast<BoxCollisionComponent>(colliderA);
                    const auto boxB = std::dynamic_pointer_cast<BoxCollisionComponent>(colliderB);
                    const bool playerBullet = ((tA | tB) & (Player | Bullet)) == (Player | Bullet);
                    if (playerBullet || (tA & tB & Player))
                    {
                        if (!circleA || !circleB)
                            continue;
                        // Circles meet at their centres, not at the sprites' corners.
                        const float ra = circleA->getRadius();
                        const float rb = circleB->getRadius();
                        const ContactResult contact = testCircleCircle(circleA->getPosition() + sf::Vector2f(ra, ra), ra,
                                                                       circleB->getPosition() + sf::Vector2f(rb, rb), rb);
                        if (!contact.touching || trigger)
                            continue;
                        if (!playerBullet)
                            addRecord(collisions, a, b, contact, 1.f);
                        a->onCollision(*b);
                    }
                    else if ((tB & Blocker) && (tA & Player))
                    {
                        if (!circleA || !boxB)
                            continue;
                        const ContactResult contact = testCircleBox(circleA->getPosition(), circleA->getRadius(),
                                                                    boxB->getPosition(), boxB->getSize());
                        if (!contact.touching || trigger)
                            continue;
                        addRecord(collisions, a, b, contact, 1.f);
                        a->onCollision(*b);
                    }
                    else if ((tA & Blocker) && (tB & Player))
                    {
                        if (!boxA || !circleB)
                            continue;
                        const ContactResult contact = testCircleBox(circleB->getPosition(), circleB->getRadius(),
                                                                    boxA->getPosition(), boxA->getSize());
                        if (!contact.touching || trigger)
                            continue;
                        addRecord(collisions, a, b, contact, -1.f);
                        a->onCollision(*b);
                    }
                }
            }
        }
    }
}

void PhysicsWorld::resolveCollisions()
{
    for (const auto& record : collisions)
    {
        RigidBodyComponent& a = *record->bodyA;
        RigidBodyComponent& b = *record->bodyB;
        const sf::Vector2f n = record->normal;
        const float vn = dot(a.velocity - b.velocity, n);
        if (vn > 0.f)
            continue;
        const float inverseMassSum = a.inverseMass + b.inverseMass;
        const float j = -(1.f + a.bounciness) * vn / inverseMassSum;
        a.velocity += a.inverseMass * j * n;
        b.velocity -= b.inverseMass * j * n;
        const float c = std::max(record->depth - correctionSlop, 0.f) / inverseMassSum * correctionPercent;
        moveBody(a, a.inverseMass * c * n);
        moveBody(b, -b.inverseMass * c * n);
    }
}

void PhysicsWorld::integrate(float deltaTime)
{
    for (const auto& body : bodies)
    {
        if (!body->getOwner()->isActive())
            continue;
        sf::Vector2f force;
        for (const auto& f : body->forces)
            force += f;
        for (const auto& f : body->impulses)
            force += f;
        body->impulses.clear();
        body->acceleration = force * body->inverseMass;
        body->velocity += body->acceleration * deltaTime;
        body->velocity *= damping;
        moveBody(*body, body->velocity * deltaTime);
    }
}

PhysicsManager& PhysicsManager::getInstance()
{
    static PhysicsManager instance;
    return instance;
}

int advancePhysics(PhysicsWorld& world, float deltaTime)
{
    int steps = 0;
    world.accumulator += deltaTime;
    while (world.accumulator > deltaTime)
    {
        world.step(deltaTime);
        world.accumulator -= deltaTime;
        ++steps;
    }
    return steps;
}

#include "physics/PhysicsWorld.hpp"

#include "base/Vector.hpp"
#include "objects/GameObject.hpp"
#include "objects/ObjectType.hpp"
#include "physics/BoxCollisionComponent.hpp"
#include "physics/CircleCollisionComponent.hpp"
#include "physics/Contact.hpp"
#include "physics/RigidBodyComponent.hpp"

#include <algorithm>
#include <cmath>

namespace
{
constexpr float damping = 0.95f;
constexpr float correctionSlop = 0.01f;
constexpr float correctionPercent = 0.2f;

// The contact rules, decided by the owners' types alone; the first that matches applies.
enum class Rule
{
    None,
    PlayerBullet,  // reaction only, no record
    PlayerPlayer,  // circle against circle
    PlayerBlocker, // the player's circle against the blocker's box
    BlockerPlayer  // the same with the blocker first: the normal is turned to point at bodyA
};

Rule ruleFor(std::uint32_t typeA, std::uint32_t typeB)
{
    if (((typeA | typeB) & (Player | Bullet)) == (Player | Bullet))
        return Rule::PlayerBullet;
    if (typeA & typeB & Player)
        return Rule::PlayerPlayer;
    if ((typeB & Blocker) && (typeA & Player))
        return Rule::PlayerBlocker;
    if ((typeA & Blocker) && (typeB & Player))
        return Rule::BlockerPlayer;
    return Rule::None;
}

sf::Vector2f centerOf(const CircleCollisionComponent& circle)
{
    const float r = circle.getRadius();
    return circle.getPosition() + sf::Vector2f(r, r);
}

ContactResult circleAgainstBox(const CollisionComponent& circle, const CollisionComponent& box)
{
    const auto& c = static_cast<const CircleCollisionComponent&>(circle);
    const auto& b = static_cast<const BoxCollisionComponent&>(box);
    return testCircleBox(c.getPosition(), c.getRadius(), b.getPosition(), b.getSize());
}

// The contact of two colliders under a rule; a collider of the wrong shape for the rule, or a
// trigger, never touches.
bool findContact(Rule rule, const CollisionComponent& a, const CollisionComponent& b, ContactResult& contact)
{
    if (a.getIsTrigger() || b.getIsTrigger())
        return false;
    switch (rule)
    {
    case Rule::PlayerBullet:
    case Rule::PlayerPlayer:
    {
        if (a.getShape() != ColliderShape::Circle || b.getShape() != ColliderShape::Circle)
            return false;
        const auto& circleA = static_cast<const CircleCollisionComponent&>(a);
        const auto& circleB = static_cast<const CircleCollisionComponent&>(b);
        // Circles meet at their centres, not at the sprites' corners.
        contact = testCircleCircle(centerOf(circleA), circleA.getRadius(), centerOf(circleB), circleB.getRadius());
        break;
    }
    case Rule::PlayerBlocker:
        if (a.getShape() != ColliderShape::Circle || b.getShape() != ColliderShape::Box)
            return false;
        contact = circleAgainstBox(a, b);
        break;
    case Rule::BlockerPlayer:
        if (a.getShape() != ColliderShape::Box || b.getShape() != ColliderShape::Circle)
            return false;
        contact = circleAgainstBox(b, a);
        contact.normal = -contact.normal;
        break;
    case Rule::None: return false;
    }
    return contact.touching;
}

void moveBody(RigidBodyComponent& body, sf::Vector2f delta)
{
    body.getOwner()->move(delta);
    for (const auto& collider : body.colliders)
        collider->move(delta);
}
} // namespace

void resolveCollisionRecords(const std::vector<std::shared_ptr<CollisionData>>& records)
{
    for (const auto& record : records)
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

void integrateBody(RigidBodyComponent& body, float deltaTime)
{
    sf::Vector2f force;
    for (const auto& f : body.forces)
        force += f;
    for (const auto& f : body.impulses)
        force += f;
    body.impulses.clear();
    body.acceleration = force * body.inverseMass;
    body.velocity += body.acceleration * deltaTime;
    body.velocity *= damping;
    moveBody(body, body.velocity * deltaTime);
}

void PhysicsWorld::addBody(std::shared_ptr<RigidBodyComponent> body)
{
    const GameObject* owner = body->getOwner().get();
    if (owner->getType() & Player)
        playerSlots.push_back(static_cast<std::uint32_t>(slots.size()));
    slots.push_back({body.get(), owner, owner->getType(), false});
    bodies.push_back(std::move(body));
}

void PhysicsWorld::clear()
{
    bodies.clear();
    slots.clear();
    playerSlots.clear();
    clearScratch();
    collisions.clear();
    spareRecords.clear();
    accumulator = 0.f;
}

void PhysicsWorld::recycleRecords()
{
    for (auto& record : collisions)
        if (record.use_count() == 1)
            spareRecords.push_back(std::move(record));
    collisions.clear();
}

std::shared_ptr<CollisionData> PhysicsWorld::makeRecord(std::uint32_t i, std::uint32_t j, float depth,
                                                        sf::Vector2f normal)
{
    if (spareRecords.empty())
        return std::make_shared<CollisionData>(CollisionData{bodies[i], bodies[j], depth, normal});
    std::shared_ptr<CollisionData> record = std::move(spareRecords.back());
    spareRecords.pop_back();
    *record = CollisionData{bodies[i], bodies[j], depth, normal};
    return record;
}

void PhysicsWorld::clearScratch()
{
    activePlayers.clear();
    activeBodies.clear();
    screenedBodies.clear();
    shapes.clear();
    playerEntries.clear();
    candidates.clear();
}

void PhysicsWorld::step(float deltaTime)
{
    recycleRecords();
    gatherBodies(&deltaTime);
    findCandidates();
    for (const std::uint64_t pair : candidates)
        testPair(static_cast<std::uint32_t>(pair >> 32), static_cast<std::uint32_t>(pair));
    resolveCollisions();
    integrate(deltaTime);
}

void PhysicsWorld::detectCollisions()
{
    gatherBodies(nullptr);
    findCandidates();
    for (const std::uint64_t pair : candidates)
        testPair(static_cast<std::uint32_t>(pair >> 32), static_cast<std::uint32_t>(pair));
}

inline PhysicsWorld::ShapeCopy PhysicsWorld::copyShape(const BodySlot& slot) const
{
    const auto& colliders = slot.body->colliders;
    if (colliders.size() == 1 && !colliders.front()->getIsTrigger())
    {
        const CollisionComponent& collider = *colliders.front();
        if (collider.getShape() == ColliderShape::Circle)
        {
            const auto& circle = static_cast<const CircleCollisionComponent&>(collider);
            return {centerOf(circle), {circle.getRadius(), 0.f}, slot.type, Outline::Circle};
        }
        if (collider.getShape() == ColliderShape::Box)
        {
            const auto& box = static_cast<const BoxCollisionComponent&>(collider);
            return {box.getPosition(), box.getSize(), slot.type, Outline::Box};
        }
    }
    return {{}, {}, slot.type, Outline::Other};
}

namespace
{
// Whether two shapes may touch under any rule: true whenever the full test can find a contact.
// The sums are those of the full tests, with a little room on top so that no rounding can make
// the screen stricter than the test it stands in for.
inline bool mayTouch(sf::Vector2f centre, float radius, sf::Vector2f point, sf::Vector2f extent, bool box)
{
    sf::Vector2f e;
    float reach;
    if (box)
    {
        const sf::Vector2f q(point.x > centre.x ? point.x : std::min(point.x + extent.x, centre.x),
                             point.y > centre.y ? point.y : std::min(point.y + extent.y, centre.y));
        e = centre - q;
        reach = radius * radius;
    }
    else
    {
        e = point - centre;
        reach = radius * radius + extent.x * extent.x;
    }
    return reach * 1.001f + 1.f > lengthSquared(e);
}

std::uint64_t pairKey(std::uint64_t i, std::uint64_t j) { return i < j ? (i << 32) | j : (j << 32) | i; }

// A bullet's data sits in several heap objects (the owner, the body, its force list, its
// collider), so the gathering pass mostly waits for memory. It asks for the owners and bodies
// a few slots ahead, and for what those point to once they are at hand, so the waits overlap.
constexpr std::size_t lookAhead = 8;

inline void prefetchBytes(const void* memory, std::size_t size)
{
    const char* bytes = static_cast<const char*>(memory);
    for (std::size_t offset = 0; offset < size; offset += 64)
        __builtin_prefetch(bytes + offset);
}

inline void prefetchFollowing(const RigidBodyComponent& body)
{
    if (!body.colliders.empty())
        prefetchBytes(body.colliders.front().get(),
                      sizeof(CircleCollisionComponent) < 128 ? sizeof(CircleCollisionComponent) : 128);
    if (!body.forces.empty())
        __builtin_prefetch(body.forces.data());
}
} // namespace

// Other code switches active flags and moves bodies between steps without telling the world,
// so each walk starts with this one pass over the bodies. No shape moves before the
// integration (reactions change only flags, velocities and impulses), so the shapes copied
// here stay true for the whole walk.
void PhysicsWorld::gatherBodies(const float* deltaTime)
{
    // Only grows after bodies were added, so a running match allocates nothing here.
    activePlayers.reserve(playerSlots.size());
    activeBodies.reserve(slots.size());
    screenedBodies.reserve(slots.size());
    shapes.reserve(slots.size());
    playerEntries.reserve(playerSlots.size());
    candidates.reserve(slots.size());
    clearScratch();

    for (const std::uint32_t i : playerSlots)
    {
        BodySlot& slot = slots[i];
        slot.active = slot.owner->isActive();
        if (slot.active)
            activePlayers.push_back({copyShape(slot), i});
    }
    std::size_t nextPlayer = 0;
    const std::size_t count = slots.size();
    for (std::uint32_t i = 0; i < count; ++i)
    {
        if (i + 2 * lookAhead < count)
        {
            prefetchBytes(slots[i + 2 * lookAhead].owner, sizeof(GameObject));
            prefetchBytes(slots[i + 2 * lookAhead].body, sizeof(RigidBodyComponent));
        }
        if (i + lookAhead < count)
            prefetchFollowing(*slots[i + lookAhead].body);
        BodySlot& slot = slots[i];
        if (slot.type & Player)
        {
            if (!slot.active)
                continue;
            playerEntries.push_back(static_cast<std::uint32_t>(screenedBodies.size()));
            screenedBodies.push_back(i);
            shapes.push_back(activePlayers[nextPlayer++].shape);
            activeBodies.push_back(i);
            continue;
        }
        slot.active = slot.owner->isActive();
        if (!slot.active)
            continue;
        const ShapeCopy shape = copyShape(slot);
        if ((slot.type & Blocker) || shape.outline != Outline::Circle)
        {
            screenedBodies.push_back(i);
            shapes.push_back(shape);
            activeBodies.push_back(i);
            continue;
        }
        bool near = false;
        for (const PlayerShape& player : activePlayers)
        {
            const bool keep = player.shape.outline == Outline::Circle
                                  ? mayTouch(player.shape.point, player.shape.extent.x, shape.point, shape.extent,
                                             false)
                                  : player.shape.outline == Outline::Other;
            if (!keep)
                continue;
            candidates.push_back(pairKey(player.index, i));
            near = true;
        }
        if (deltaTime && !near)
            integrateBody(*slot.body, *deltaTime);
        else
            activeBodies.push_back(i);
    }
}

// Screens the pairs of an active player with another screened body and keeps, in the order of
// the walk over every pair, every pair that may touch; a shape the screen does not know is kept.
void PhysicsWorld::findCandidates()
{
    const std::size_t count = screenedBodies.size();
    for (const std::uint32_t p : playerEntries)
    {
        const ShapeCopy& player = shapes[p];
        for (std::size_t q = 0; q < count; ++q)
        {
            const ShapeCopy& other = shapes[q];
            // Two players meet once, in the loop of the earlier one.
            if (q <= p && (other.type & Player))
                continue;
            const bool keep = player.outline == Outline::Circle && other.outline != Outline::Other
                                  ? mayTouch(player.point, player.extent.x, other.point, other.extent,
                                             other.outline == Outline::Box)
                                  : player.outline == Outline::Other || other.outline == Outline::Other;
            if (keep)
                candidates.push_back(pairKey(screenedBodies[p], screenedBodies[q]));
        }
    }
    std::sort(candidates.begin(), candidates.end());
}

void PhysicsWorld::testPair(std::uint32_t i, std::uint32_t j)
{
    BodySlot& a = slots[i];
    BodySlot& b = slots[j];
    if (!a.active || !b.active)
        return;
    const std::uint32_t shared = a.type & b.type & (Player | Bullet | Blocker);
    if (shared == Bullet || shared == Blocker)
        return;
    RigidBodyComponent& bodyA = *a.body;
    RigidBodyComponent& bodyB = *b.body;
    if (bodyA.mass == 0.f && bodyB.mass == 0.f)
        return;
    const Rule rule = ruleFor(a.type, b.type);
    if (rule == Rule::None)
        return;
    for (const auto& colliderA : bodyA.colliders)
    {
        for (const auto& colliderB : bodyB.colliders)
        {
            ContactResult contact;
            if (!findContact(rule, *colliderA, *colliderB, contact))
                continue;
            if (rule != Rule::PlayerBullet)
                collisions.push_back(makeRecord(i, j, contact.depth, contact.normal));
            bodyA.onCollision(bodyB);
            // The reaction may knock either owner out (it touches no other object); the rest of
            // this pair's colliders still meet, as in the walk over every pair, but later pairs
            // must see the new flags.
            a.active = a.owner->isActive();
            b.active = b.owner->isActive();
        }
    }
}

void PhysicsWorld::resolveCollisions() { resolveCollisionRecords(collisions); }

void PhysicsWorld::integrate(float deltaTime)
{
    // Nothing becomes active during a step, so the bodies active at its start are the candidates.
    for (const std::uint32_t index : activeBodies)
    {
        const BodySlot& slot = slots[index];
        if (slot.owner->isActive())
            integrateBody(*slot.body, deltaTime);
    }
}

int advancePhysics(PhysicsWorld& world, float deltaTime)
{
    // A frame time of zero or less could never drain the bank: the loop would not end.
    if (!(deltaTime > 0.f))
        return 0;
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

#include "physics/PhysicsWorld.hpp"

#include "base/Vector.hpp"
#include "objects/GameObject.hpp"
#include "physics/BoxCollisionComponent.hpp"
#include "physics/CircleCollisionComponent.hpp"
#include "physics/Contact.hpp"
#include "physics/RigidBodyComponent.hpp"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <iterator>
#include <limits>

namespace
{
constexpr float damping = 0.95f;
constexpr float correctionSlop = 0.01f;
constexpr float correctionPercent = 0.2f;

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

// The contact of two colliders in the shapes of a rule; a collider of another shape, or a
// trigger, never touches.
bool findContact(ContactShapes shapes, const CollisionComponent& a, const CollisionComponent& b, ContactResult& contact)
{
    if (a.getIsTrigger() || b.getIsTrigger())
        return false;
    switch (shapes)
    {
    case ContactShapes::CircleCircle:
    {
        if (a.getShape() != ColliderShape::Circle || b.getShape() != ColliderShape::Circle)
            return false;
        const auto& circleA = static_cast<const CircleCollisionComponent&>(a);
        const auto& circleB = static_cast<const CircleCollisionComponent&>(b);
        // Circles meet at their centres, not at the sprites' corners.
        contact = testCircleCircle(centerOf(circleA), circleA.getRadius(), centerOf(circleB), circleB.getRadius());
        break;
    }
    case ContactShapes::CircleBox:
        if (a.getShape() != ColliderShape::Circle || b.getShape() != ColliderShape::Box)
            return false;
        contact = circleAgainstBox(a, b);
        break;
    case ContactShapes::BoxCircle:
        if (a.getShape() != ColliderShape::Box || b.getShape() != ColliderShape::Circle)
            return false;
        contact = circleAgainstBox(b, a);
        contact.normal = -contact.normal;
        break;
    }
    return contact.touching;
}

bool meets(std::uint32_t category, std::uint32_t side) { return (category & side) != 0; }

ContactShapes swapped(ContactShapes shapes)
{
    switch (shapes)
    {
    case ContactShapes::CircleBox: return ContactShapes::BoxCircle;
    case ContactShapes::BoxCircle: return ContactShapes::CircleBox;
    case ContactShapes::CircleCircle: break;
    }
    return shapes;
}

// Whether every bit of the side is a hub: then every body the side matches is a hub body.
bool covers(std::uint32_t hubs, std::uint32_t side) { return (side & ~hubs) == 0; }

std::size_t uncoveredCount(const ContactRuleTable& rules, std::uint32_t hubs)
{
    return static_cast<std::size_t>(std::count_if(rules.begin(), rules.end(), [&](const ContactRule& rule) {
        return !covers(hubs, rule.categoryA) && !covers(hubs, rule.categoryB);
    }));
}

// Greedily, the side that leaves the fewest rules uncovered, until none is left: a few bits
// that every rule has on one side.
std::uint32_t chooseHubs(const ContactRuleTable& rules)
{
    std::uint32_t hubs = 0;
    std::size_t left = uncoveredCount(rules, hubs);
    while (left > 0)
    {
        std::uint32_t best = hubs;
        std::size_t bestLeft = left;
        for (const ContactRule& rule : rules)
        {
            if (covers(hubs, rule.categoryA) || covers(hubs, rule.categoryB))
                continue;
            for (const std::uint32_t side : {rule.categoryA, rule.categoryB})
            {
                const std::size_t remaining = uncoveredCount(rules, hubs | side);
                if (remaining < bestLeft)
                {
                    best = hubs | side;
                    bestLeft = remaining;
                }
            }
        }
        hubs = best;
        left = bestLeft;
    }
    return hubs;
}
} // namespace

namespace
{
// Forces and impulses into the velocity; returns how far the body moves in the step.
inline sf::Vector2f advanceVelocity(RigidBodyComponent& body, float deltaTime)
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
    return body.velocity * deltaTime;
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

void integrateBody(RigidBodyComponent& body, float deltaTime) { moveBody(body, advanceVelocity(body, deltaTime)); }

PhysicsWorld::~PhysicsWorld() { stopListening(); }

namespace
{
// integrateBody for a body known to carry one circle collider and nothing else: the same sums
// in the same order, with the collider's move called directly rather than through the list.
void integrateCircleBody(GameObject& owner, RigidBodyComponent& body, CircleCollisionComponent& circle, float deltaTime)
{
    const sf::Vector2f delta = advanceVelocity(body, deltaTime);
    owner.move(delta);
    circle.CircleCollisionComponent::move(delta);
}

// The body's one collider when it is a circle that is not a trigger: the shape of most bodies.
CircleCollisionComponent* soleCircle(const RigidBodyComponent& body)
{
    const auto& colliders = body.colliders;
    if (colliders.size() != 1)
        return nullptr;
    CollisionComponent& collider = *colliders.front();
    if (collider.getIsTrigger() || collider.getShape() != ColliderShape::Circle)
        return nullptr;
    return static_cast<CircleCollisionComponent*>(&collider);
}
} // namespace

void PhysicsWorld::addBody(std::shared_ptr<RigidBodyComponent> body)
{
    GameObject* owner = body->getOwner().get();
    const auto index = static_cast<std::uint32_t>(slots.size());
    slots.push_back({body.get(), owner, body->categoryBits, body->maskBits, noSlot, owner->isActive(), false, false});
    classify(slots.back());
    if (slots.back().hub)
        hubSlots.push_back(index);
    bodies.push_back(std::move(body));
    const auto [known, added] = owners.try_emplace(owner, OwnerSlots{index, index});
    if (added)
        owner->addActivityListener(this, index);
    else
    {
        slots[known->second.last].nextOfOwner = index;
        known->second.last = index;
    }
    if (slots.back().active)
        activeSlots.push_back(index); // the highest index yet: the list stays ascending
}

void PhysicsWorld::setContactRules(ContactRuleTable table)
{
    rules = std::move(table);
    hubCategories = chooseHubs(rules);
    movableCategories = 0;
    for (const ContactRule& rule : rules)
        if (rule.resolve)
            movableCategories |= rule.categoryA | rule.categoryB;
    hubSlots.clear();
    for (std::uint32_t index = 0; index < slots.size(); ++index)
    {
        classify(slots[index]);
        if (slots[index].hub)
            hubSlots.push_back(index);
    }
}

void PhysicsWorld::classify(BodySlot& slot) const
{
    slot.hub = meets(slot.category, hubCategories);
    slot.movable = meets(slot.category, movableCategories);
}

bool PhysicsWorld::ruleFor(std::uint32_t categoryA, std::uint32_t categoryB, ContactRule& applied) const
{
    for (const ContactRule& rule : rules)
    {
        if (meets(categoryA, rule.categoryA) && meets(categoryB, rule.categoryB))
        {
            applied = rule;
            return true;
        }
        if (rule.eitherOrder && meets(categoryA, rule.categoryB) && meets(categoryB, rule.categoryA))
        {
            applied = rule;
            applied.shapes = swapped(rule.shapes);
            return true;
        }
    }
    return false;
}

void PhysicsWorld::activityChanged(const GameObject& object, std::uint32_t key)
{
    const bool active = object.isActive();
    for (std::uint32_t index = key; index != noSlot; index = slots[index].nextOfOwner)
    {
        BodySlot& slot = slots[index];
        if (slot.active == active)
            continue;
        slot.active = active;
        if (walking)
            pendingActivity.push_back(index);
        else
            followActivity(activeSlots, index, active);
    }
}

void PhysicsWorld::stopListening()
{
    for (const auto& [owner, ignored] : owners)
        owner->removeActivityListener(this);
    owners.clear();
}

void PhysicsWorld::clear()
{
    stopListening();
    bodies.clear();
    slots.clear();
    hubSlots.clear();
    activeSlots.clear();
    pendingActivity.clear();
    clearScratch();
    collisions.clear();
    spareRecords.clear();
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
    activeHubs.clear();
    circleHubs.clear();
    boxHubs.clear();
    otherHubs.clear();
    activatedInWalk.clear();
    activeBodies.clear();
    screenedBodies.clear();
    shapes.clear();
    hubEntries.clear();
    candidates.clear();
}

void PhysicsWorld::step(float deltaTime)
{
    recycleRecords();
    gatherBodies(&deltaTime);
    findCandidates();
    walkPairs();
    resolveCollisions();
    integrate(deltaTime);
}

void PhysicsWorld::detectCollisions()
{
    gatherBodies(nullptr);
    findCandidates();
    walkPairs();
}

void PhysicsWorld::walkPairs()
{
    walking = true;
    for (const std::uint64_t pair : candidates)
        testPair(static_cast<std::uint32_t>(pair >> 32), static_cast<std::uint32_t>(pair));
    walking = false;
    for (const std::uint32_t index : pendingActivity)
    {
        // Not active when the step began, so neither integrated early nor among activeBodies.
        if (followActivity(activeSlots, index, slots[index].active) && slots[index].active)
            activatedInWalk.push_back(index);
    }
    pendingActivity.clear();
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
            return {centerOf(circle), {circle.getRadius(), 0.f}, slot.hub, Outline::Circle};
        }
        if (collider.getShape() == ColliderShape::Box)
        {
            const auto& box = static_cast<const BoxCollisionComponent&>(collider);
            return {box.getPosition(), box.getSize(), slot.hub, Outline::Box};
        }
    }
    return {{}, {}, slot.hub, Outline::Other};
}

namespace
{
// Whether a circle and a shape may touch under any rule: true whenever the full test can find a
// contact.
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

// A lone circle's data sits in several heap objects (the owner, the body, its force and collider
// lists, its collider), so the gathering pass mostly waits for memory. It asks for them in three
// stages, each once the pointers it follows are at hand, so the waits overlap.
constexpr std::size_t lookAhead = 8;

inline void prefetchBytes(const void* memory, std::size_t size)
{
    const char* bytes = static_cast<const char*>(memory);
    for (std::size_t offset = 0; offset < size; offset += 64)
        __builtin_prefetch(bytes + offset);
}

// The owner's state (a move writes its position), and the body.
inline void prefetchOwnerAndBody(const GameObject& owner, const RigidBodyComponent& body)
{
    __builtin_prefetch(&owner.getState());
    prefetchBytes(&body, sizeof(RigidBodyComponent));
}

inline void prefetchLists(const RigidBodyComponent& body)
{
    __builtin_prefetch(body.colliders.data());
    __builtin_prefetch(&body.velocity);
}

inline void prefetchCollider(const RigidBodyComponent& body)
{
    if (!body.colliders.empty())
        prefetchBytes(body.colliders.front().get(), sizeof(CircleCollisionComponent));
}
} // namespace

void PhysicsWorld::layOutHubs()
{
    const float far = std::numeric_limits<float>::infinity();
    std::size_t lane = laneCount;
    for (const HubShape& hub : activeHubs)
    {
        if (hub.shape.outline == Outline::Other)
        {
            otherHubs.push_back(hub.index);
            continue;
        }
        if (hub.shape.outline == Outline::Box)
        {
            boxHubs.push_back(hub);
            continue;
        }
        if (lane == laneCount)
        {
            HubLanes lanes;
            lanes.x = Lanes{} + far;
            lanes.y = Lanes{} + far;
            lanes.radiusSquared = Lanes{};
            std::fill(std::begin(lanes.index), std::end(lanes.index), noSlot);
            circleHubs.push_back(lanes);
            lane = 0;
        }
        HubLanes& lanes = circleHubs.back();
        lanes.x[lane] = hub.shape.point.x;
        lanes.y[lane] = hub.shape.point.y;
        lanes.radiusSquared[lane] = hub.shape.extent.x * hub.shape.extent.x;
        lanes.index[lane] = hub.index;
        ++lane;
    }
}

// Out of line, so the common case of a lone circle near no hub keeps its registers.
__attribute__((noinline, cold)) void PhysicsWorld::keepNearHubs(const HubLanes& lanes, const LaneMask& hit,
                                                                std::uint32_t index)
{
    for (std::size_t lane = 0; lane < laneCount; ++lane)
        if (hit[lane])
            candidates.push_back(pairKey(lanes.index[lane], index));
}

__attribute__((noinline)) bool PhysicsWorld::keepNearBoxHubs(sf::Vector2f centre, float radius, std::uint32_t index)
{
    bool near = false;
    for (const HubShape& hub : boxHubs)
    {
        if (!mayTouch(centre, radius, hub.shape.point, hub.shape.extent, true))
            continue;
        candidates.push_back(pairKey(hub.index, index));
        near = true;
    }
    return near;
}

__attribute__((noinline, cold)) void PhysicsWorld::keepOtherHubs(std::uint32_t index)
{
    for (const std::uint32_t hub : otherHubs)
        candidates.push_back(pairKey(hub, index));
}

// The sums of mayTouch for a circle, four hubs at a time.
inline bool PhysicsWorld::screenAgainstHubs(sf::Vector2f centre, float radius, std::uint32_t index)
{
    bool near = false;
    const float radiusSquared = radius * radius;
    for (const HubLanes& lanes : circleHubs)
    {
        const Lanes dx = centre.x - lanes.x;
        const Lanes dy = centre.y - lanes.y;
        const Lanes reach = lanes.radiusSquared + radiusSquared;
        const LaneMask hit = reach * 1.001f + 1.f > dx * dx + dy * dy;
        std::uint64_t halves[2];
        std::memcpy(halves, &hit, sizeof halves);
        if ((halves[0] | halves[1]) == 0)
            continue;
        keepNearHubs(lanes, hit, index);
        near = true;
    }
    if (!boxHubs.empty() && keepNearBoxHubs(centre, radius, index))
        near = true;
    if (otherHubs.empty())
        return near;
    keepOtherHubs(index);
    return true;
}

// Other code moves bodies between steps without telling the world, so each walk starts with
// this one pass over the active bodies. No shape moves before the integration (reactions change
// only flags, velocities and impulses), so the shapes copied here stay true for the whole walk.
void PhysicsWorld::gatherBodies(const float* deltaTime)
{
    // Only grows after bodies were added, so a running match allocates nothing here.
    activeHubs.reserve(hubSlots.size());
    activeBodies.reserve(slots.size());
    screenedBodies.reserve(slots.size());
    shapes.reserve(slots.size());
    hubEntries.reserve(hubSlots.size());
    candidates.reserve(slots.size());
    clearScratch();

    for (const std::uint32_t i : hubSlots)
        if (slots[i].active)
            activeHubs.push_back({copyShape(slots[i]), i});
    layOutHubs();
    // Nothing in this pass switches an object on or off, so the active list holds still.
    const std::uint32_t* const walk = activeSlots.data();
    const std::size_t count = activeSlots.size();
    std::size_t nextHub = 0;
    std::size_t k = 0;
    for (; k + 3 * lookAhead < count; ++k)
    {
        const BodySlot& ahead = slots[walk[k + 3 * lookAhead]];
        prefetchOwnerAndBody(*ahead.owner, *ahead.body);
        prefetchLists(*slots[walk[k + 2 * lookAhead]].body);
        prefetchCollider(*slots[walk[k + lookAhead]].body);
        gatherBody(walk[k], deltaTime, nextHub);
    }
    for (; k < count; ++k)
    {
        if (k + 2 * lookAhead < count)
            prefetchLists(*slots[walk[k + 2 * lookAhead]].body);
        if (k + lookAhead < count)
            prefetchCollider(*slots[walk[k + lookAhead]].body);
        gatherBody(walk[k], deltaTime, nextHub);
    }
}

__attribute__((always_inline)) inline void PhysicsWorld::gatherBody(std::uint32_t i, const float* deltaTime,
                                                                    std::size_t& nextHub)
{
    const BodySlot& slot = slots[i];
    if (slot.hub)
    {
        hubEntries.push_back(static_cast<std::uint32_t>(screenedBodies.size()));
        screenedBodies.push_back(i);
        shapes.push_back(activeHubs[nextHub++].shape);
        activeBodies.push_back(i);
        return;
    }
    CircleCollisionComponent* const circle = soleCircle(*slot.body);
    if (!circle)
    {
        screenedBodies.push_back(i);
        shapes.push_back(copyShape(slot));
        activeBodies.push_back(i);
        return;
    }
    const bool near = screenAgainstHubs(centerOf(*circle), circle->getRadius(), i);
    if (deltaTime && !near && !slot.movable)
        integrateCircleBody(*slot.owner, *slot.body, *circle, *deltaTime);
    else
        activeBodies.push_back(i);
}

// Screens the pairs of an active hub with another screened body and keeps, in the order of
// the walk over every pair, every pair that may touch; a shape the screen does not know is kept.
void PhysicsWorld::findCandidates()
{
    const std::size_t count = screenedBodies.size();
    for (const std::uint32_t p : hubEntries)
    {
        const ShapeCopy& hub = shapes[p];
        for (std::size_t q = 0; q < count; ++q)
        {
            const ShapeCopy& other = shapes[q];
            // Two hubs meet once, in the loop of the earlier one.
            if (q <= p && other.hub)
                continue;
            bool keep;
            if (hub.outline == Outline::Other || other.outline == Outline::Other)
                keep = true;
            else if (hub.outline == Outline::Circle)
                keep = mayTouch(hub.point, hub.extent.x, other.point, other.extent, other.outline == Outline::Box);
            else // no rule tests two boxes
                keep = other.outline == Outline::Circle &&
                       mayTouch(other.point, other.extent.x, hub.point, hub.extent, true);
            if (keep)
                candidates.push_back(pairKey(screenedBodies[p], screenedBodies[q]));
        }
    }
    std::sort(candidates.begin(), candidates.end());
}

void PhysicsWorld::testPair(std::uint32_t i, std::uint32_t j)
{
    const BodySlot& a = slots[i];
    const BodySlot& b = slots[j];
    if (!a.active || !b.active)
        return;
    if (!meets(a.category, b.mask) || !meets(b.category, a.mask))
        return;
    RigidBodyComponent& bodyA = *a.body;
    RigidBodyComponent& bodyB = *b.body;
    if (bodyA.mass == 0.f && bodyB.mass == 0.f)
        return;
    ContactRule rule;
    if (!ruleFor(a.category, b.category, rule))
        return;
    for (const auto& colliderA : bodyA.colliders)
    {
        for (const auto& colliderB : bodyB.colliders)
        {
            ContactResult contact;
            if (!findContact(rule.shapes, *colliderA, *colliderB, contact))
                continue;
            if (rule.resolve)
                collisions.push_back(makeRecord(i, j, contact.depth, contact.normal));
            // The reaction may knock either owner out, which the slots' flags follow at once; the
            // rest of this pair's colliders still meet, as in the walk over every pair.
            if (rule.report)
                bodyA.onCollision(bodyB);
        }
    }
}

void PhysicsWorld::resolveCollisions() { resolveCollisionRecords(collisions); }

void PhysicsWorld::integrate(float deltaTime)
{
    // The bodies active when the step began, less those integrated early, and those the
    // reactions switched on.
    for (const std::uint32_t index : activeBodies)
    {
        const BodySlot& slot = slots[index];
        if (slot.active)
            integrateBody(*slot.body, deltaTime);
    }
    for (const std::uint32_t index : activatedInWalk)
        if (slots[index].active)
            integrateBody(*slots[index].body, deltaTime);
}

/*
 * Finds contacts between bodies by their owners' type flags and the shapes of their colliders,
 * then runs them through one physics step. Detection calls the reactions at once and appends a
 * record only for contacts that have to be resolved; the step resolves those records and moves the
 * bodies afterwards. The order of the body list settles which body of a pair comes first, and with
 * it the order of records and reactions. Records hold shared pointers, so they keep their bodies
 * alive until the list is cleared.
 */
#include "physics/AllPairsReference.hpp"
#include "physics/Contact.hpp"

#include "objects/GameObject.hpp"
#include "objects/ObjectType.hpp"
#include "physics/BoxCollisionComponent.hpp"
#include "physics/CircleCollisionComponent.hpp"
#include "physics/PhysicsManager.hpp"
#include "physics/RigidBodyComponent.hpp"

namespace
{
// A circle's position is the corner of its bounding square: at (100, 200) with radius 32 the
// centre is (132, 232).
sf::Vector2f centre(const CircleCollisionComponent& circle)
{
    return circle.getPosition() + sf::Vector2f(circle.getRadius(), circle.getRadius());
}

// The shape tag is the only guard of the static_cast, so a collider's tag must match its class.
// Other shapes give null, which callers use to skip the pair.
const CircleCollisionComponent* circleOf(const CollisionComponent& collider)
{
    return collider.getShape() == ColliderShape::Circle ? static_cast<const CircleCollisionComponent*>(&collider)
                                                        : nullptr;
}

const BoxCollisionComponent* boxOf(const CollisionComponent& collider)
{
    return collider.getShape() == ColliderShape::Box ? static_cast<const BoxCollisionComponent*>(&collider) : nullptr;
}

void record(RecordList& records, const std::shared_ptr<RigidBodyComponent>& a,
            const std::shared_ptr<RigidBodyComponent>& b, float depth, sf::Vector2f normal)
{
    auto data = std::make_shared<CollisionData>();
    data->bodyA = a;
    data->bodyB = b;
    data->depth = depth;
    data->normal = normal;
    records.push_back(data);
}
// A player's circle against a blocker's box; the record's normal points toward bodyA.
void meetBlocker(RecordList& records, const std::shared_ptr<RigidBodyComponent>& a,
                 const std::shared_ptr<RigidBodyComponent>& b, const CircleCollisionComponent& circle,
                 const BoxCollisionComponent& box, float normalSign)
{
    // The circle goes in by its corner position here, not by its centre as in the circle against
    // circle tests.
    const auto c = testCircleBox(circle.getPosition(), circle.getRadius(), box.getPosition(), box.getSize());
    if (!c.touching)
        return;
    record(records, a, b, c.depth, c.normal * normalSign);
    a->onCollision(*b);
}
} // namespace

void detectAllPairs(const BodyList& bodies, RecordList& records)
{
    for (std::size_t i = 0; i < bodies.size(); ++i)
    {
        // Starting at i + 1 meets each pair once and no body with itself: 4 bodies make 6 pairs.
        for (std::size_t j = i + 1; j < bodies.size(); ++j)
        {
            const auto& a = bodies[i];
            const auto& b = bodies[j];
            // Activity is read anew for each pair, so an object switched off by an earlier
            // reaction drops out of the pairs still to come.
            if (!a->getOwner()->isActive() || !b->getOwner()->isActive())
                continue;
            const std::uint32_t tA = a->getOwner()->getType();
            const std::uint32_t tB = b->getOwner()->getType();
            // Keeps the bits both owners share out of 0x4, 0x10 and 0x40. Two objects of type 0x12
            // give 0x10 and are skipped, as are two of type 0x42 with 0x40. 0x6 and 0x42 give 0
            // and go on, and a pair that also shares 0x4 isn't skipped.
            const std::uint32_t w = tA & tB & 0x54;
            if (w == 0x10 || w == 0x40)
                continue;
            if (a->mass == 0.f && b->mass == 0.f)
                continue;
            for (const auto& colliderA : a->colliders)
            {
                for (const auto& colliderB : b->colliders)
                {
                    // One trigger is enough to suppress both record and reaction in all the
                    // branches below.
                    const bool trigger = colliderA->getIsTrigger() || colliderB->getIsTrigger();
                    // The shape tags pick the test; no cast looks anything up.
                    const auto* circleA = circleOf(*colliderA);
                    const auto* circleB = circleOf(*colliderB);
                    const auto* boxA = boxOf(*colliderA);
                    const auto* boxB = boxOf(*colliderB);
                    // True when the two types together hold 0x4 and 0x10, as 0x6 | 0x12 = 0x16
                    // does. Such a contact only calls the reaction; with no record, the resolver
                    // never sees it. This test comes first, so a pair that also fits a later
                    // branch is settled here.
                    if (((tA | tB) & 0x14) == 0x14)
                    {
                        if (!circleA || !circleB)
                            continue;
                        const auto c = testCircleCircle(centre(*circleA), circleA->getRadius(), centre(*circleB),
                                                        circleB->getRadius());
                        if (c.touching && !trigger)
                            a->onCollision(*b);
                    }
                    else if (tA & tB & Player)
                    {
                        if (!circleA || !circleB)
                            continue;
                        const auto c = testCircleCircle(centre(*circleA), circleA->getRadius(), centre(*circleB),
                                                        circleB->getRadius());
                        if (!c.touching || trigger)
                            continue;
                        record(records, a, b, c.depth, c.normal);
                        a->onCollision(*b);
                    }
                    else if ((tB & Blocker) && (tA & Player))
                    {
                        if (circleA && boxB && !trigger)
                            meetBlocker(records, a, b, *circleA, *boxB, 1.f);
                    }
                    else if ((tA & Blocker) && (tB & Player))
                    {
                        // The box belongs to a and the circle to b, so the sign is turned to keep
                        // the normal pointing toward bodyA.
                        if (boxA && circleB && !trigger)
                            meetBlocker(records, a, b, *circleB, *boxA, -1.f);
                    }
                }
            }
        }
    }
}

void stepAllPairs(const BodyList& bodies, RecordList& records, float deltaTime)
{
    // Without this, contacts of the previous step would be resolved a second time.
    records.clear();
    detectAllPairs(bodies, records);
    resolveCollisionRecords(records);
    // Integration follows resolution, and activity is read again, so a body whose owner a reaction
    // switched off isn't moved.
    for (const auto& body : bodies)
        if (body->getOwner()->isActive())
            integrateBody(*body, deltaTime);
}

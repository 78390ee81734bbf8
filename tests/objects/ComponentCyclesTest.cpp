// Objects and components share ownership both ways; these cycles must come apart when shut-down
// empties the component lists, or when a registry that never saw a shut-down goes away.
#include "gameplay/TestArena.hpp"
#include "objects/GameObject.hpp"
#include "objects/GameObjectManager.hpp"
#include "physics/CircleCollisionComponent.hpp"
#include "physics/RigidBodyComponent.hpp"

#include <gtest/gtest.h>

#include <memory>

namespace
{
struct Body
{
    std::weak_ptr<GameObject> object;
    std::weak_ptr<RigidBodyComponent> body;
    std::weak_ptr<CircleCollisionComponent> circle;

    bool freed() const { return object.expired() && body.expired() && circle.expired(); }
};

// A player-like object whose body and circle collider also hold each other.
Body addBody(GameObjectRegistry& registry)
{
    auto object = std::make_shared<GameObject>("Player", 0x6);
    auto body = std::make_shared<RigidBodyComponent>(object, 0.f, 1.f);
    auto circle = std::make_shared<CircleCollisionComponent>(false, 32.f, object, body);
    body->colliders.push_back(circle);
    object->addComponent(body);
    object->addComponent(circle);
    registry.addGameObject(object);
    return {object, body, circle};
}
} // namespace

TEST(ComponentCycles, ClearingTheComponentsFreesABodyAndItsColliders)
{
    GameObjectRegistry registry;
    const auto held = addBody(registry);
    const auto object = held.object.lock();
    registry.clear();
    object->clearComponents();
    EXPECT_TRUE(held.body.expired());
    EXPECT_TRUE(held.circle.expired());
}

TEST(ComponentCycles, ARegistryFreesItsObjectsWhenItGoes)
{
    Body held;
    {
        GameObjectRegistry registry;
        held = addBody(registry);
    }
    EXPECT_TRUE(held.freed());

    std::weak_ptr<GameObject> bullet;
    {
        TestArena arena;
        arena.addBullets(1);
        bullet = arena.objects.getBullets().front();
    }
    EXPECT_TRUE(bullet.expired());
}

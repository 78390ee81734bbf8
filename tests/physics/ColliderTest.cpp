/*
 * Checks where box and circle colliders sit relative to their owner, both when built and after an
 * update, a move or a placement. Each test builds a Holder with one object and one body, adds a
 * single collider through it and compares exact positions.
 */
#include "objects/GameObject.hpp"
#include "objects/ObjectType.hpp"
#include "physics/BoxCollisionComponent.hpp"
#include "physics/CircleCollisionComponent.hpp"
#include "physics/RigidBodyComponent.hpp"

#include <gtest/gtest.h>

namespace
{
// An owner with a body; the colliders built on it are released with it.
struct Holder
{
    Holder(std::uint32_t type, sf::Vector2f position)
        : object(std::make_shared<GameObject>("Thing", type, position)),
          body(std::make_shared<RigidBodyComponent>(object, 0.f, 1.f))
    {
        object->addComponent(body);
    }
    // The collider is built from the same object and body that list it, so both lists are emptied
    // by hand here.
    ~Holder()
    {
        body->colliders.clear();
        object->clearComponents();
    }
    template <class Collider, class Shape>
    std::shared_ptr<Collider> add(Shape shape)
    {
        auto collider = std::make_shared<Collider>(false, shape, object, body);
        body->colliders.push_back(collider);
        object->addComponent(collider);
        return collider;
    }
    // Must stay declared before body: members are initialised in declaration order, and body is
    // built from object.
    std::shared_ptr<GameObject> object;
    std::shared_ptr<RigidBodyComponent> body;
};
} // namespace

TEST(Colliders, BoxIsCentredOnItsOwnerUntilTheBodyUpdatesIt)
{
    Holder holder(Blocker | Level, {100.f, 100.f});
    const auto box = holder.add<BoxCollisionComponent>(sf::Vector2f(64.f, 32.f));
    // Half the size comes off the owner's position: 100 - 64 / 2 = 68 and 100 - 32 / 2 = 84.
    EXPECT_EQ(box->getPosition(), sf::Vector2f(68.f, 84.f));
    holder.body->update(0.f);
    EXPECT_EQ(box->getPosition(), sf::Vector2f(100.f, 100.f));
}

TEST(Colliders, CircleFollowsMovesAndPlacements)
{
    Holder holder(Bullet | Level, {50.f, 60.f});
    const auto circle = holder.add<CircleCollisionComponent>(10.f);
    EXPECT_EQ(circle->getPosition(), sf::Vector2f(50.f, 60.f));
    circle->move({3.f, -2.f});
    EXPECT_EQ(circle->getPosition(), sf::Vector2f(53.f, 58.f));
    circle->setPosition({5.f, 5.f});
    EXPECT_EQ(circle->getPosition(), sf::Vector2f(5.f, 5.f));
}

/*
 * Checks how a GameObject gets its id and spawn position, finds its components by class, and
 * returns to its spawn state on reset. Components are built with a shared pointer to their owner
 * and then added to it, so each test that adds some ends with clearComponents to break the
 * ownership cycle. The reset tests first push state away from its spawn values and then call reset
 * once, so a passing check can't come from values that were right already. Two small component
 * classes support this: one is a controller that does nothing on update, the other writes what it
 * sees during reset to a journal owned by the test.
 */
#include "gameplay/ControllerComponent.hpp"
#include "gameplay/ScoreComponent.hpp"
#include "objects/GameObject.hpp"
#include "physics/BoxCollisionComponent.hpp"
#include "physics/CircleCollisionComponent.hpp"
#include "physics/RigidBodyComponent.hpp"
#include "rendering/SpriteComponent.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
class TestController : public ControllerComponent
{
public:
    using ControllerComponent::ControllerComponent;
    void update(float) override {}
};

// Notes each reset it gets, and where its owner stood at the time.
class ResetProbe : public Component
{
public:
    ResetProbe(std::shared_ptr<GameObject> owner, std::vector<std::string>& journal, std::string name)
        : Component(std::move(owner)), journal(journal), name(std::move(name))
    {
    }
    // Reads the owner at the moment of the call, so an entry shows how far the object's own reset
    // had come. The cast drops the fraction: an active owner at x = 10 gives "first active at 10".
    void reset() override
    {
        const sf::Vector2f at = owner->getPosition();
        journal.push_back(name + (owner->isActive() ? " active at " : " inactive at ") + std::to_string(int(at.x)));
    }

private:
    // Shared by the probes of one test, so the order of entries is the order of the calls. It is a
    // reference: the vector must still exist at the last reset.
    std::vector<std::string>& journal;
    std::string name;
};
} // namespace

TEST(GameObject, IdsFollowConstructionOrder)
{
    // Only the difference is checked, since other tests in the same process build objects too and
    // the first id here isn't fixed. No other object may be built between these two.
    const GameObject first("A", 0);
    const GameObject second("B", 0x12, {4.f, 5.f});
    EXPECT_EQ(second.getId(), first.getId() + 1);
}

TEST(GameObject, PositionConstructorSetsSpawnPositionAndStartsInactive)
{
    const GameObject object("Spawner", 0x22, {96.f, -8.f});
    EXPECT_EQ(object.getPosition(), sf::Vector2f(96.f, -8.f));
    EXPECT_EQ(object.getSpawnPosition(), sf::Vector2f(96.f, -8.f));
    EXPECT_FALSE(object.isActive());
}

TEST(GameObject, GetComponentFindsTheFirstOfAClassOrItsBase)
{
    auto object = std::make_shared<GameObject>("Blocker", 0x42);
    auto body = std::make_shared<RigidBodyComponent>(object, 0.f, 1.f);
    auto box = std::make_shared<BoxCollisionComponent>(false, sf::Vector2f(10.f, 10.f), object, body);
    auto circle = std::make_shared<CircleCollisionComponent>(false, 4.f, object, body);
    auto controller = std::make_shared<TestController>(object, sf::Vector2f(0.f, -1.f), 1.f);
    object->addComponent(body);
    object->addComponent(box);
    object->addComponent(circle);
    object->addComponent(controller);

    // The box was added before the circle, so it wins the look-up by their common base. Asking for
    // Component matches whatever was added first, here the body. A class that isn't present gives
    // nullptr.
    EXPECT_EQ(object->getComponent<CollisionComponent>(), box);
    EXPECT_EQ(object->getComponent<CircleCollisionComponent>(), circle);
    EXPECT_EQ(object->getComponent<Component>(), body);
    EXPECT_EQ(object->getComponent<ControllerComponent>(), controller);
    EXPECT_EQ(object->getComponent<SpriteComponent>(), nullptr);
    object->clearComponents();
}

TEST(GameObject, ControllerInitFindsTheRigidBodyWhenThereIsOne)
{
    auto withBody = std::make_shared<GameObject>("Bullet", 0x12);
    auto body = std::make_shared<RigidBodyComponent>(withBody, 0.f, 1.f);
    auto controller = std::make_shared<TestController>(withBody, sf::Vector2f(), 0.f);
    // The controller goes in ahead of the body, so init has to search the whole list and can't
    // count on the body coming first.
    withBody->addComponent(controller);
    withBody->addComponent(body);
    EXPECT_TRUE(controller->init());
    EXPECT_EQ(controller->getRigidBody(), body);

    auto withoutBody = std::make_shared<GameObject>("Spawner", 0x22);
    auto lonely = std::make_shared<TestController>(withoutBody, sf::Vector2f(), 0.f);
    withoutBody->addComponent(lonely);
    // A missing body is no failure: init still returns true, and getRigidBody stays null, so a
    // user of the controller has to allow for null.
    EXPECT_TRUE(lonely->init());
    EXPECT_EQ(lonely->getRigidBody(), nullptr);
    withBody->clearComponents();
    withoutBody->clearComponents();
}

TEST(GameObject, ResetWithoutComponentsOnlyActivatesAndReturnsToSpawn)
{
    GameObject object("Background", 0x102, {10.f, 20.f});
    // The move takes the object to (15, 25), so the expected (10, 20) can only come from the
    // reset. The object has no components, so it needs no shared owner and can live on the stack.
    object.move(5.f, 5.f);
    object.setRotation(45.f);
    object.reset();
    EXPECT_TRUE(object.isActive());
    EXPECT_EQ(object.getPosition(), sf::Vector2f(10.f, 20.f));
    EXPECT_FLOAT_EQ(object.getRotation(), 0.f);
}

TEST(GameObject, ResetResetsEveryComponentInListOrderOnceTheObjectIsBackAtItsSpawn)
{
    auto object = std::make_shared<GameObject>("Probe", 0x2, sf::Vector2f(10.f, 0.f));
    std::vector<std::string> journal;
    object->addComponent(std::make_shared<ResetProbe>(object, journal, "first"));
    object->addComponent(std::make_shared<ResetProbe>(object, journal, "second"));
    // The object now stands at x = 40 and has never been activated. A component reset too early
    // would therefore write "at 40" or "inactive" to the journal.
    object->move(30.f, 0.f);

    object->reset();
    EXPECT_EQ(journal, (std::vector<std::string>{"first active at 10", "second active at 10"}));
    object->clearComponents();
}

TEST(GameObject, ResetPutsBodySpriteAndScoreBackToTheSpawnState)
{
    auto object = std::make_shared<GameObject>("Player", 0x6, sf::Vector2f(100.f, 200.f));
    auto sprite = std::make_shared<SpriteComponent>(1, object);
    // The test keeps its own pointer to the sprite data so that it can displace it and read its
    // position after the reset.
    auto spriteData = std::make_shared<sf::Sprite>();
    spriteData->setTextureRect({0, 0, 64, 64});
    sprite->setSprite(spriteData);
    auto body = std::make_shared<RigidBodyComponent>(object, 0.f, 0.25f);
    auto circle = std::make_shared<CircleCollisionComponent>(false, 32.f, object, body);
    auto score = std::make_shared<ScoreComponent>(object);
    body->colliders.push_back(circle);
    object->addComponent(sprite);
    object->addComponent(body);
    object->addComponent(circle);
    object->addComponent(score);

    // Each value checked below is first moved off its spawn state. The object goes to (150, 200)
    // and the sprite to (500, 500), a place unrelated to the object, so a sprite at (100, 200)
    // afterwards shows that the reset placed it.
    object->move(50.f, 0.f);
    circle->move({50.f, 0.f});
    object->setRotation(90.f);
    body->forces.push_back({1.f, 2.f});
    body->impulses.push_back({3.f, 4.f});
    body->velocity = {7.f, 8.f};
    body->acceleration = {9.f, 9.f};
    score->setScore(12);
    spriteData->setPosition(500.f, 500.f);

    object->reset();
    EXPECT_TRUE(object->isActive());
    EXPECT_EQ(object->getPosition(), sf::Vector2f(100.f, 200.f));
    EXPECT_FLOAT_EQ(object->getRotation(), 0.f);
    EXPECT_EQ(circle->getPosition(), sf::Vector2f(100.f, 200.f));
    EXPECT_TRUE(body->forces.empty());
    EXPECT_TRUE(body->impulses.empty());
    EXPECT_EQ(body->velocity, sf::Vector2f());
    EXPECT_EQ(body->acceleration, sf::Vector2f());
    EXPECT_EQ(score->getScore(), 0);
    EXPECT_EQ(spriteData->getPosition(), sf::Vector2f(100.f, 200.f));
    object->clearComponents();
}

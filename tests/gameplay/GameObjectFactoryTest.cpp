/*
 * Builds each kind of object through the arena's factory and reads the result back: name, type
 * bits, position, the components in their order, and how often each manager lists it. The Prefabs
 * tests share a fixture that expects exactly one object in a fresh arena, while the layer test
 * makes its own arena for each case. kindsOf turns components into words and registrationsOf turns
 * the managers' lists into five counts, so a failed comparison prints something readable. The
 * expected values pin what the factory sets by itself as well as what it is passed.
 */
#include "gameplay/GameObjectFactory.hpp"

#include "gameplay/PlayerController.hpp"
#include "gameplay/ProjectileController.hpp"
#include "gameplay/ScoreComponent.hpp"
#include "gameplay/SpawnerController.hpp"
#include "gameplay/TestArena.hpp"
#include "physics/BoxCollisionComponent.hpp"
#include "physics/CircleCollisionComponent.hpp"
#include "physics/RigidBodyComponent.hpp"
#include "rendering/LayerComponent.hpp"
#include "rendering/SpriteComponent.hpp"
#include "support/LogCapture.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace
{
// Most derived first, so a subclass is not reported as its base.
std::string kindOf(const std::shared_ptr<Component>& component)
{
    if (std::dynamic_pointer_cast<SpriteComponent>(component))
        return "sprite";
    if (std::dynamic_pointer_cast<LayerComponent>(component))
        return "layer";
    if (std::dynamic_pointer_cast<PlayerController>(component))
        return "player";
    if (std::dynamic_pointer_cast<ProjectileController>(component))
        return "projectile";
    if (std::dynamic_pointer_cast<SpawnerController>(component))
        return "spawner";
    if (std::dynamic_pointer_cast<RigidBodyComponent>(component))
        return "body";
    if (std::dynamic_pointer_cast<CircleCollisionComponent>(component))
        return "circle";
    if (std::dynamic_pointer_cast<BoxCollisionComponent>(component))
        return "box";
    if (std::dynamic_pointer_cast<ScoreComponent>(component))
        return "score";
    return "other";
}

// Keeps the order in which the object holds its components, so the tests that compare this list
// fail on a swapped order as well as on a missing or extra component.
std::vector<std::string> kindsOf(const GameObject& object)
{
    std::vector<std::string> kinds;
    for (const auto& component : object.getComponents())
        kinds.push_back(kindOf(component));
    return kinds;
}

// Works on any list with begin and end, whether it holds objects or components. The cast fits the
// result to the int fields of Registrations, whose brace initialisation refuses a narrowing
// conversion.
template <class List, class Match>
int countIn(const List& list, Match match)
{
    return static_cast<int>(std::count_if(list.begin(), list.end(), match));
}

// How often the object, or a part of it, is registered with each manager.
struct Registrations
{
    // Counts rather than flags, so registering twice shows up as 2 instead of passing as present.
    int objects, render, overlay, update, physics;
    bool operator==(const Registrations& o) const
    {
        return objects == o.objects && render == o.render && overlay == o.overlay && update == o.update &&
               physics == o.physics;
    }
};

// GoogleTest finds this operator when an EXPECT_EQ fails and prints the five counts by name
// instead of raw bytes.
std::ostream& operator<<(std::ostream& out, const Registrations& r)
{
    return out << "{objects " << r.objects << ", render " << r.render << ", overlay " << r.overlay << ", update "
               << r.update << ", physics " << r.physics << "}";
}

// The object and update managers list whole objects, so those entries are compared with the object
// itself. The render, overlay and physics lists hold components, which are matched through their
// owner. The values must stay in the order of the fields in Registrations, because they are filled
// by position.
Registrations registrationsOf(const TestArena& arena, const std::shared_ptr<GameObject>& object)
{
    const auto same = [&](const auto& entry) { return entry == object; };
    const auto owned = [&](const auto& part) { return part->getOwner() == object; };
    return {countIn(arena.objects.getGameObjects(), same), countIn(arena.drawing.getRenderComponents(), owned),
            countIn(arena.drawing.getRigidBodies(), owned), countIn(arena.updates.getGameObjects(), same),
            countIn(arena.physics.getBodies(), owned)};
}

class Prefabs : public ::testing::Test
{
protected:
    // The expectation reports a wrong count but lets the test go on, so an empty list gives
    // nullptr instead of calling front() on it. Callers assert the pointer before they use it.
    std::shared_ptr<GameObject> onlyObject() const
    {
        EXPECT_EQ(arena.objects.getGameObjects().size(), 1u);
        return arena.objects.getGameObjects().empty() ? nullptr : arena.objects.getGameObjects().front();
    }

    // GoogleTest constructs a new fixture for each TEST_F, so every test starts with its own arena
    // and the counts of 1 hold whatever order the tests run in.
    TestArena arena;
};
} // namespace

TEST_F(Prefabs, PlayerIsASpriteControllerBodyCircleAndScore)
{
    const auto sprite = TestArena::sprite(64, 64);
    arena.factory.createPlayer({100.f, 200.f}, {64.f, 64.f}, 2, 350.f, 3, sprite);
    const auto player = onlyObject();
    ASSERT_TRUE(player);

    EXPECT_EQ(player->getName(), "Player");
    // 0x6 is 0x2 plus 0x4. The bit 0x2 is set in every type this file checks; the remaining bits
    // tell the kinds apart.
    EXPECT_EQ(player->getType(), 0x6u);
    EXPECT_FALSE(player->isActive());
    EXPECT_EQ(player->getPosition(), sf::Vector2f(100.f, 200.f));
    EXPECT_EQ(player->getSpawnPosition(), sf::Vector2f(100.f, 200.f));
    EXPECT_EQ(kindsOf(*player), (std::vector<std::string>{"sprite", "player", "body", "circle", "score"}));

    const auto spriteComponent = player->getComponent<SpriteComponent>();
    EXPECT_EQ(spriteComponent->getLayer(), 3);
    // Compares pointers: the component must hold the very sprite passed in, not an equal copy.
    EXPECT_EQ(spriteComponent->getSprite(), sprite);
    const auto controller = player->getComponent<PlayerController>();
    EXPECT_EQ(controller->getPlayerIndex(), 2);
    EXPECT_FLOAT_EQ(controller->getSpeed(), 350.f);
    EXPECT_EQ(controller->getDirection(), sf::Vector2f(0.f, 0.f));
    const auto body = player->getComponent<RigidBodyComponent>();
    EXPECT_FLOAT_EQ(body->mass, 0.25f);
    EXPECT_FLOAT_EQ(body->bounciness, 0.f);
    const auto circle = player->getComponent<CircleCollisionComponent>();
    ASSERT_EQ(body->colliders.size(), 1u);
    // The body has to refer to the same circle that the object holds as a component. A second
    // circle with equal values would fail here.
    EXPECT_EQ(body->colliders[0], circle);
    // Half of the 64 pixel size passed to the factory.
    EXPECT_FLOAT_EQ(circle->getRadius(), 32.f);
    EXPECT_FALSE(circle->getIsTrigger());
    EXPECT_EQ(player->getComponent<ScoreComponent>()->getScore(), 0);

    // The player is listed even though it is still inactive, so this list does not depend on the
    // active flag.
    EXPECT_EQ(arena.objects.getPlayers(), std::vector<std::shared_ptr<GameObject>>{player});
    EXPECT_EQ(registrationsOf(arena, player), (Registrations{1, 1, 1, 1, 1}));
}

TEST_F(Prefabs, BulletIsParkedInactiveOutsideTheArena)
{
    arena.factory.createBullet({16.f, 16.f}, {1920.f, 1080.f}, TestArena::sprite(16, 16));
    const auto bullet = onlyObject();
    ASSERT_TRUE(bullet);

    EXPECT_EQ(bullet->getName(), "Bullet");
    EXPECT_EQ(bullet->getType(), 0x12u);
    EXPECT_FALSE(bullet->isActive());
    // No position is passed to createBullet; it places the bullet at this point itself. Both
    // coordinates are negative, so a 16 pixel bullet lies wholly outside an area that starts at 0,
    // 0.
    EXPECT_EQ(bullet->getPosition(), sf::Vector2f(-200.f, -200.f));
    EXPECT_EQ(bullet->getSpawnPosition(), sf::Vector2f(-200.f, -200.f));
    EXPECT_EQ(kindsOf(*bullet), (std::vector<std::string>{"sprite", "projectile", "body", "circle"}));

    EXPECT_EQ(bullet->getComponent<SpriteComponent>()->getLayer(), 10);
    const auto projectile = bullet->getComponent<ProjectileController>();
    // Direction and speed are also the factory's own values. With SFML's y axis pointing down,
    // this direction is straight up.
    EXPECT_EQ(projectile->getDirection(), sf::Vector2f(0.f, -1.f));
    EXPECT_FLOAT_EQ(projectile->getSpeed(), 1000.f);
    EXPECT_EQ(projectile->getAreaSize(), sf::Vector2f(1920.f, 1080.f));
    const auto body = bullet->getComponent<RigidBodyComponent>();
    EXPECT_FLOAT_EQ(body->mass, 1.f);
    ASSERT_EQ(body->colliders.size(), 1u);
    EXPECT_EQ(body->colliders[0], bullet->getComponent<CircleCollisionComponent>());
    // Half of the 16 pixel bullet size.
    EXPECT_FLOAT_EQ(bullet->getComponent<CircleCollisionComponent>()->getRadius(), 8.f);

    EXPECT_EQ(arena.objects.getBullets(), std::vector<std::shared_ptr<GameObject>>{bullet});
    EXPECT_EQ(registrationsOf(arena, bullet), (Registrations{1, 1, 1, 1, 1}));
}

TEST_F(Prefabs, SpawnerHasOnlyItsControllerAndFiresFromTheFactorysPool)
{
    arena.factory.createSpawner({640.f, 320.f}, {0.f, 3.f}, 60.f);
    const auto spawner = onlyObject();
    ASSERT_TRUE(spawner);

    EXPECT_EQ(spawner->getName(), "Spawner");
    EXPECT_EQ(spawner->getType(), 0x22u);
    EXPECT_FALSE(spawner->isActive());
    EXPECT_EQ(spawner->getPosition(), sf::Vector2f(640.f, 320.f));
    EXPECT_EQ(kindsOf(*spawner), std::vector<std::string>{"spawner"});
    const auto controller = spawner->getComponent<SpawnerController>();
    // The direction passed in was (0, 3), so this shows it is normalised: its length of 3 is
    // divided out and (0, 1) is left.
    EXPECT_EQ(controller->getDirection(), sf::Vector2f(0.f, 1.f));
    EXPECT_FLOAT_EQ(controller->getSpeed(), 0.f);
    EXPECT_FLOAT_EQ(controller->getFullAngle(), 60.f);
    EXPECT_FLOAT_EQ(controller->getHalfAngle(), 30.f);
    // With neither sprite nor body there is nothing to draw, to show in the overlay or to collide
    // with, so only the object and update managers list it.
    EXPECT_EQ(registrationsOf(arena, spawner), (Registrations{1, 0, 0, 1, 0}));

    // Whatever pattern rand() picks, a full interval fires a volley, and from this arena's pool.
    arena.factory.createPlayer({100.f, 100.f}, {64.f, 64.f}, 0, 100.f, 2, TestArena::sprite(64, 64));
    arena.addBullets(4);
    arena.initBullets();
    // Called straight on the controller, so the test does not depend on the update manager. The
    // bullets must be in the pool and initialised before this, or there is nothing to fire.
    controller->update(10.f);
    // Only a lower bound, since the number of bullets depends on the pattern picked.
    EXPECT_GE(arena.activeBullets(), 1);
}

TEST_F(Prefabs, BlockerIsAnImmovableBoxWithoutSprite)
{
    arena.factory.createBlocker({0.f, 1060.f}, {1920.f, 20.f});
    const auto blocker = onlyObject();
    ASSERT_TRUE(blocker);

    EXPECT_EQ(blocker->getName(), "Blocker");
    EXPECT_EQ(blocker->getType(), 0x42u);
    EXPECT_FALSE(blocker->isActive());
    EXPECT_EQ(blocker->getPosition(), sf::Vector2f(0.f, 1060.f));
    EXPECT_EQ(kindsOf(*blocker), (std::vector<std::string>{"body", "box"}));
    const auto body = blocker->getComponent<RigidBodyComponent>();
    EXPECT_FLOAT_EQ(body->mass, 1e30f);
    // The inverse follows from the mass: 1 / 1e30 = 1e-30. It is tiny but not zero, so a push
    // scaled by it moves the blocker by next to nothing.
    EXPECT_FLOAT_EQ(body->inverseMass, 1e-30f);
    const auto box = blocker->getComponent<BoxCollisionComponent>();
    ASSERT_EQ(body->colliders.size(), 1u);
    EXPECT_EQ(body->colliders[0], box);
    EXPECT_EQ(box->getSize(), sf::Vector2f(1920.f, 20.f));
    EXPECT_FALSE(box->getIsTrigger());
    // The body puts the blocker in the overlay and in physics, while the render count stays 0 for
    // want of a sprite.
    EXPECT_EQ(registrationsOf(arena, blocker), (Registrations{1, 0, 1, 1, 1}));
}

TEST(PrefabLayers, LayerIsNamedByItsFlagsAndRefusedWithoutEither)
{
    struct Case
    {
        std::uint32_t type;
        const char* name; // nullptr: refused
    };
    // 0x302 carries both the 0x100 and the 0x200 bit, and Background wins. 0x2 has neither, so
    // that layer is refused.
    const Case cases[] = {{0x2, nullptr}, {0x102, "Background"}, {0x202, "Foreground"}, {0x302, "Background"}};
    // The sizes differ, but the check below goes by pointer, so even the two 64 x 64 tiles may not
    // change places.
    const std::vector<std::shared_ptr<sf::Sprite>> tiles = {TestArena::sprite(64, 64), TestArena::sprite(32, 32),
                                                            TestArena::sprite(64, 64)};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "flags 0x" << std::hex << c.type);
        TestArena arena;
        // Has to exist before createLayer runs, so that the warning is caught.
        LogCapture log;
        arena.factory.createLayer(c.type, tiles, 4);

        if (!c.name)
        {
            // Compares the whole list, so a second message fails as well. The two checks after it
            // make sure that a refused layer leaves nothing behind in the object or render lists.
            EXPECT_EQ(log.messages(),
                      std::vector<std::string>{"[WARNING][GameObjectFactory]Can't create layer since it's neither "
                                               "foreground nor background!"});
            EXPECT_TRUE(arena.objects.getGameObjects().empty());
            EXPECT_TRUE(arena.drawing.getRenderComponents().empty());
            continue;
        }
        EXPECT_TRUE(log.lines().empty());
        ASSERT_EQ(arena.objects.getGameObjects().size(), 1u);
        const auto layer = arena.objects.getGameObjects().front();
        EXPECT_EQ(layer->getName(), c.name);
        EXPECT_EQ(layer->getType(), c.type);
        EXPECT_FALSE(layer->isActive());
        EXPECT_EQ(layer->getPosition(), sf::Vector2f(0.f, 0.f));
        EXPECT_EQ(kindsOf(*layer), std::vector<std::string>{"layer"});
        const auto component = layer->getComponent<LayerComponent>();
        EXPECT_EQ(component->getLayer(), 4);
        ASSERT_EQ(component->getTiles().size(), tiles.size());
        for (std::size_t i = 0; i < tiles.size(); ++i)
            EXPECT_EQ(component->getTiles()[i], tiles[i]) << "tile " << i;
        // A layer is drawn but neither updated nor simulated, and without a body it does not
        // appear in the overlay.
        EXPECT_EQ(registrationsOf(arena, layer), (Registrations{1, 1, 0, 0, 0}));
    }
}

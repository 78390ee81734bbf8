/*
 * Checks how objects are filed and handed out by the registry, and which of them an update pass
 * reaches. Type flags given at construction decide the player and bullet lists, and bullets are
 * handed out in rotation. For the update manager, small components count or list their calls, so
 * the tests see which owners were updated and in what order. Apart from the log test, which needs
 * the shared instances, each test builds its own registry or manager and so starts empty. Tests
 * that attach components clear them at the end, because owner and component hold each other.
 */
#include "objects/GameObject.hpp"
#include "objects/GameObjectManager.hpp"
#include "objects/UpdateManager.hpp"
#include "support/LogCapture.hpp"

#include <gtest/gtest.h>

namespace
{
class CountingComponent : public Component
{
public:
    using Component::Component;
    void update(float) override { ++updates; }
    int updates = 0;
};
} // namespace

TEST(GameObjectRegistry, FilesPlayersAndBulletsByTypeFlags)
{
    GameObjectRegistry registry;
    auto player = std::make_shared<GameObject>("Player", 0x6);
    auto bullet = std::make_shared<GameObject>("Bullet", 0x12);
    // Carries both 0x4, which it shares with the player (0x6), and 0x10, which it shares with the
    // bullet (0x12). It must be filed once, under players. The spawner, 0x22, has neither bit and
    // appears only in the full list.
    auto both = std::make_shared<GameObject>("Odd", 0x14);
    auto spawner = std::make_shared<GameObject>("Spawner", 0x22);
    for (const auto& object : {player, bullet, both, spawner})
        registry.addGameObject(object);

    EXPECT_EQ(registry.getGameObjects().size(), 4u);
    EXPECT_EQ(registry.getPlayers(), (std::vector<std::shared_ptr<GameObject>>{player, both}));
    EXPECT_EQ(registry.getBullets(), (std::vector<std::shared_ptr<GameObject>>{bullet}));
}

TEST(GameObjectRegistry, BulletPoolRotatesFromTheFirst)
{
    GameObjectRegistry registry;
    // An empty pool gives nullptr, and asking it must not advance the rotation: the first request
    // after filling still gets pool[0].
    EXPECT_EQ(registry.getNextBullet(), nullptr);
    std::vector<std::shared_ptr<GameObject>> pool;
    for (int i = 0; i < 3; ++i)
    {
        pool.push_back(std::make_shared<GameObject>("Bullet", 0x12));
        registry.addGameObject(pool.back());
    }
    pool[1]->setActive(true); // a bullet in flight is handed out all the same
    // Five requests to a pool of three show the wrap: after index 2 comes 0 again.
    for (int i : {0, 1, 2, 0, 1})
        EXPECT_EQ(registry.getNextBullet(), pool[i]);
}

TEST(GameObjectRegistry, NameLookUpIsExactAndFindsTheFirst)
{
    GameObjectRegistry registry;
    auto first = std::make_shared<GameObject>("Jukebox", 0x3);
    auto second = std::make_shared<GameObject>("Jukebox", 0x3);
    registry.addGameObject(first);
    registry.addGameObject(second);
    // The second object under the same name must not replace the first. Letter case and a trailing
    // space both count as differences.
    EXPECT_EQ(registry.getGameObject("Jukebox"), first);
    EXPECT_EQ(registry.getGameObject("jukebox"), nullptr);
    EXPECT_EQ(registry.getGameObject("Jukebox "), nullptr);
}

TEST(GameObjectManager, LogsConstructedOncePerRun)
{
    // These first calls build the instances if no earlier test has, so a constructor's log line
    // falls outside the capture. The calls inside it must return the existing instances without
    // logging "Constructed" again.
    GameObjectManager::getInstance();
    UpdateManager::getInstance();
    LogCapture capture;
    GameObjectManager::getInstance();
    UpdateManager::getInstance();
    for (const auto& line : capture.messages())
        EXPECT_EQ(line.find("Constructed"), std::string::npos) << line;
}

TEST(UpdateManager, UpdatesOnlyActiveRegisteredObjects)
{
    UpdateManager updates;
    auto active = std::make_shared<GameObject>("A", 0);
    auto inactive = std::make_shared<GameObject>("B", 0);
    auto unregistered = std::make_shared<GameObject>("C", 0);
    auto a = std::make_shared<CountingComponent>(active);
    auto b = std::make_shared<CountingComponent>(inactive);
    auto c = std::make_shared<CountingComponent>(unregistered);
    active->addComponent(a);
    inactive->addComponent(b);
    unregistered->addComponent(c);
    active->setActive(true);
    unregistered->setActive(true);
    // The unregistered object is active but is never added, so registration and activity are
    // tested apart: each of the other two objects lacks exactly one of them.
    updates.addGameObject(active);
    updates.addGameObject(inactive);

    updates.updateActive(0.016f);
    updates.updateActive(0.016f);
    EXPECT_EQ(a->updates, 2);
    EXPECT_EQ(b->updates, 0);
    EXPECT_EQ(c->updates, 0);
    for (const auto& object : {active, inactive, unregistered})
        object->clearComponents();
}

namespace
{
// Switches other objects on or off from its update, as a spawner and a leaving bullet do.
class Switching : public Component
{
public:
    using Component::Component;
    // Notes its owner before switching anything, so an object that turns itself off still appears
    // in the pass in which it did so.
    void update(float) override
    {
        order.push_back(owner->getName());
        for (const auto& [object, active] : switches)
            object->setActive(active);
        // The switches apply once; a later pass must not repeat them.
        switches.clear();
    }
    // Raw pointers: the objects have to outlive the update, which the test's own vector ensures.
    std::vector<std::pair<GameObject*, bool>> switches;
    // One list for all instances, so it shows the order across objects. Nothing empties it between
    // passes, so the test clears it before each one.
    static std::vector<std::string> order;
};
std::vector<std::string> Switching::order;
} // namespace

TEST(UpdateManager, ObjectsSwitchedDuringAPassCountFromTheNextObjectOn)
{
    UpdateManager updates;
    std::vector<std::shared_ptr<GameObject>> objects;
    std::vector<std::shared_ptr<Switching>> components;
    for (const char* name : {"A", "B", "C", "D", "E"})
    {
        objects.push_back(std::make_shared<GameObject>(name, 0));
        components.push_back(std::make_shared<Switching>(objects.back()));
        objects.back()->addComponent(components.back());
        updates.addGameObject(objects.back());
    }
    // The letter gives the index: 'B' - 'A' is 1. A and E start inactive.
    for (const char* name : {"B", "C", "D"})
        objects[static_cast<std::size_t>(name[0] - 'A')]->setActive(true);
    // C switches on A (already passed) and E (still ahead), and off D (ahead) and itself.
    components[2]->switches = {
        {objects[0].get(), true}, {objects[4].get(), true}, {objects[3].get(), false}, {objects[2].get(), false}};
    Switching::order.clear();
    updates.updateActive(0.016f);
    // B and C run, D has been switched off before its turn, and E has been switched on before its
    // turn. A was already passed, so it has to wait for the next pass.
    EXPECT_EQ(Switching::order, (std::vector<std::string>{"B", "C", "E"}));

    Switching::order.clear();
    updates.updateActive(0.016f);
    // C and D are off now, and A gets its first update, in its registered place ahead of B.
    EXPECT_EQ(Switching::order, (std::vector<std::string>{"A", "B", "E"}));
    for (const auto& object : objects)
        object->clearComponents();
}

/*
 * Holds the game's contact table against the copy that the physics tests use, then checks that
 * bodies built by the factory carry matching category and mask bits. The first test compares the
 * tables row by row, so a copy with the same rules in another order fails too. The second builds
 * one player, one bullet and one blocker in a TestArena and reads their bodies back from its
 * physics manager.
 */
#include "gameplay/ArenaContacts.hpp"
#include "gameplay/TestArena.hpp"
#include "physics/PhysicsScene.hpp"
#include "physics/RigidBodyComponent.hpp"

#include <gtest/gtest.h>

// The physics tests hold the world against the walk over every pair with their own copy of the
// arena's table; it must be the game's.
TEST(ArenaContacts, ThePhysicsTestsCopyOfTheTableIsTheArenas)
{
    const ContactRuleTable& arena = arenaContactRules();
    const ContactRuleTable& copy = PhysicsScene::contactRules();
    // The loop indexes both tables by the arena's size, so a shorter copy has to end the test here
    // instead of being read past its end.
    ASSERT_EQ(arena.size(), copy.size());
    for (std::size_t i = 0; i < arena.size(); ++i)
    {
        EXPECT_EQ(arena[i].categoryA, copy[i].categoryA) << i;
        EXPECT_EQ(arena[i].categoryB, copy[i].categoryB) << i;
        EXPECT_EQ(arena[i].shapes, copy[i].shapes) << i;
        EXPECT_EQ(arena[i].resolve, copy[i].resolve) << i;
        EXPECT_EQ(arena[i].report, copy[i].report) << i;
        EXPECT_EQ(arena[i].eitherOrder, copy[i].eitherOrder) << i;
    }
    for (const std::uint32_t type : {Player | Level, Bullet | Level, Blocker | Level, Spawner | Level})
        EXPECT_EQ(arenaCategoryOf(type), PhysicsScene::categoryOf(type)) << type;
}

// Players meet everything; bullets and blockers only players. The overlay draws players green.
TEST(ArenaContacts, TheFactorysBodiesCarryTheirCategoriesAndTheOverlayItsColours)
{
    TestArena arena;
    arena.factory.createPlayer({0.f, 0.f}, {64.f, 64.f}, 0, 300.f, 20, TestArena::sprite(64, 64));
    arena.addBullets(1);
    arena.factory.createBlocker({100.f, 100.f}, {32.f, 32.f});
    struct Expected
    {
        std::uint32_t category;
        std::uint32_t mask;
        sf::Color colour;
    };
    // Rows stand in creation order, because bodies[i] is paired with expected[i]; reordering the
    // calls above means reordering these.
    const Expected expected[] = {
        {PlayerCategory, PlayerCategory | BulletCategory | BlockerCategory, sf::Color::Green},
        {BulletCategory, PlayerCategory, sf::Color::Yellow},
        {BlockerCategory, PlayerCategory, sf::Color::Yellow},
    };
    const auto& bodies = arena.physics.getBodies();
    ASSERT_EQ(bodies.size(), std::size(expected));
    for (std::size_t i = 0; i < bodies.size(); ++i)
    {
        EXPECT_EQ(bodies[i]->categoryBits, expected[i].category) << i;
        EXPECT_EQ(bodies[i]->maskBits, expected[i].mask) << i;
        EXPECT_EQ(arena.drawing.getColliderColours().colourOf(bodies[i]->categoryBits), expected[i].colour) << i;
    }
    // Objects and components hold each other, as do bodies and colliders. The colliders go first,
    // while the body can still be reached through its object.
    for (const auto& object : arena.objects.getGameObjects())
    {
        if (const auto body = object->getComponent<RigidBodyComponent>())
            body->colliders.clear();
        object->clearComponents();
    }
}

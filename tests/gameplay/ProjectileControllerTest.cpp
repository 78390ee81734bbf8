/*
 * Checks how a fired bullet gets its heading and force, and when it retires. The fixture takes one
 * bullet from a test arena, initialises it and keeps its controller and body, so a test fires or
 * moves the bullet and reads the result from those.
 */
#include "gameplay/ProjectileController.hpp"

#include "gameplay/TestArena.hpp"
#include "physics/RigidBodyComponent.hpp"

#include <gtest/gtest.h>

namespace
{
class Bullets : public ::testing::Test
{
protected:
    void SetUp() override
    {
        arena.addBullets(1);
        arena.initBullets();
        bullet = arena.objects.getBullets().front();
        projectile = bullet->getComponent<ProjectileController>();
        body = bullet->getComponent<RigidBodyComponent>();
    }

    TestArena arena;
    std::shared_ptr<GameObject> bullet;
    std::shared_ptr<ProjectileController> projectile;
    std::shared_ptr<RigidBodyComponent> body;
};

struct FireCase
{
    sf::Vector2f aim;
    sf::Vector2f direction;
};
} // namespace

TEST_F(Bullets, FireNormalisesTheAimAndPushesAtTheBulletSpeed)
{
    const FireCase cases[] = {
        {{3.f, 4.f}, {0.6f, 0.8f}},
        {{0.6f, 0.6f}, {0.6f, 0.6f}}, // squared length 0.72 truncates to 0: left as it is
        {{1.f, 1.f}, {0.7071f, 0.7071f}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "fire(" << c.aim.x << ", " << c.aim.y << ")");
        projectile->fire(c.aim.x, c.aim.y);
        EXPECT_NEAR(projectile->getDirection().x, c.direction.x, 1e-3);
        EXPECT_NEAR(projectile->getDirection().y, c.direction.y, 1e-3);
        // The same bullet is fired for each row, so a single force also means the earlier one was
        // replaced. It is the direction times 1000: (3, 4) has length 5 and gives (600, 800).
        ASSERT_EQ(body->forces.size(), 1u);
        EXPECT_NEAR(body->forces[0].x, c.direction.x * 1000.f, 1.0);
        EXPECT_NEAR(body->forces[0].y, c.direction.y * 1000.f, 1.0);
    }
}

TEST_F(Bullets, SecondFireReplacesTheForceAndLeavesTheBulletWhereItIs)
{
    body->velocity = {5.f, 6.f};
    projectile->fire(3.f, 4.f);
    projectile->fire(-1.f, 0.f);
    ASSERT_EQ(body->forces.size(), 1u);
    EXPECT_EQ(body->forces[0], sf::Vector2f(-1000.f, 0.f));
    EXPECT_EQ(body->velocity, sf::Vector2f(5.f, 6.f));
    // The bullet is still at its starting place and inactive: firing neither moves nor activates
    // it.
    EXPECT_EQ(bullet->getPosition(), sf::Vector2f(-200.f, -200.f));
    EXPECT_FALSE(bullet->isActive());
}

TEST_F(Bullets, RetireOnlyBeyondTheMarginAroundThePlayArea)
{
    struct Case
    {
        sf::Vector2f position;
        bool staysActive;
    };
    // The limits are those of a 1920 by 1080 area widened by 50 on each side: 1970 = 1920 + 50 and
    // 1130 = 1080 + 50. A bullet exactly on a limit stays, and half a unit beyond it retires.
    const Case cases[] = {
        {{-50.f, 500.f}, true},  {{-50.5f, 500.f}, false}, {{1970.f, 500.f}, true}, {{1970.5f, 500.f}, false},
        {{900.f, -50.f}, true},  {{900.f, -50.5f}, false}, {{900.f, 1130.f}, true}, {{900.f, 1130.5f}, false},
        {{-50.f, 1130.f}, true}, {{960.f, 540.f}, true},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "at (" << c.position.x << ", " << c.position.y << ")");
        // The row before may have retired the bullet, so it is activated again.
        bullet->setActive(true);
        bullet->setPosition(c.position);
        projectile->update(1.f / 60.f);
        EXPECT_EQ(bullet->isActive(), c.staysActive);
    }
}

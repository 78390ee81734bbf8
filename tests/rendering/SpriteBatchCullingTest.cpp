// A batch leaves out a sprite, on its corners alone, only when it lies wholly outside the view,
// and draws apart the sprites that reach the view's edge.
#include "rendering/SpriteBatch.hpp"

#include <SFML/Graphics/Sprite.hpp>

#include <gtest/gtest.h>

namespace
{
using Placement = SpriteBatch::Placement;

struct Case
{
    const char* what;
    sf::Vector2f position; // of the 16 x 16 sprite's top-left corner, before turning
    float rotation;
    Placement where;
};

const Case cases[] = {
    {"inside", {100.f, 100.f}, 0.f, Placement::Inside},
    {"turned inside", {100.f, 100.f}, 37.5f, Placement::Inside},
    {"just inside the top-left corner", {0.5f, 0.5f}, 0.f, Placement::Inside},
    {"on the left edge from inside", {0.f, 500.f}, 0.f, Placement::Crossing},
    {"half over the left edge", {-8.f, 500.f}, 0.f, Placement::Crossing},
    {"touching the left edge from outside", {-16.f, 500.f}, 0.f, Placement::Crossing},
    {"just beyond the left edge", {-16.5f, 500.f}, 0.f, Placement::Outside},
    {"half over the right edge", {1912.f, 500.f}, 0.f, Placement::Crossing},
    {"touching the right edge from outside", {1920.f, 500.f}, 0.f, Placement::Crossing},
    {"just beyond the right edge", {1920.5f, 500.f}, 0.f, Placement::Outside},
    {"over the bottom-right corner", {1910.f, 1070.f}, 0.f, Placement::Crossing},
    {"just above the top", {500.f, -16.5f}, 0.f, Placement::Outside},
    {"just below the bottom", {500.f, 1080.5f}, 0.f, Placement::Outside},
    {"parked far off", {-200.f, -200.f}, 0.f, Placement::Outside},
    // Turned about its top-left corner by 45 degrees, a corner reaches back over the edge.
    {"turned back over the left edge", {-1.f, 500.f}, 45.f, Placement::Crossing},
    {"turned onto the left edge", {10.f, 500.f}, 45.f, Placement::Crossing},
    {"turned beyond the bottom", {500.f, 1090.f}, 45.f, Placement::Outside},
};
} // namespace

TEST(SpriteBatchCulling, OnlySpritesWhollyOutsideTheViewAreLeftOutAndThoseOnItsEdgeToldApart)
{
    const sf::FloatRect view(0.f, 0.f, 1920.f, 1080.f);
    for (const Case& c : cases)
    {
        sf::Sprite sprite;
        sprite.setTextureRect({0, 0, 16, 16});
        sprite.setPosition(c.position);
        sprite.setRotation(c.rotation);
        sf::Vertex corners[4];
        spriteCorners(sprite, corners);
        EXPECT_EQ(SpriteBatch::placement(SpriteBatch::boxOf(corners), view), c.where) << c.what;
    }
}

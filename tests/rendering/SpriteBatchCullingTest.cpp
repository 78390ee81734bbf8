// A batch leaves out a sprite, on its corners alone, only when it lies wholly outside the view.
#include "rendering/SpriteBatch.hpp"

#include <SFML/Graphics/Sprite.hpp>

#include <gtest/gtest.h>

namespace
{
struct Case
{
    const char* what;
    sf::Vector2f position; // of the 16 x 16 sprite's top-left corner, before turning
    float rotation;
    bool visible;
};

const Case cases[] = {
    {"inside", {100.f, 100.f}, 0.f, true},
    {"turned inside", {100.f, 100.f}, 37.5f, true},
    {"half over the left edge", {-8.f, 500.f}, 0.f, true},
    {"touching the left edge from outside", {-16.f, 500.f}, 0.f, true},
    {"just beyond the left edge", {-16.5f, 500.f}, 0.f, false},
    {"touching the right edge from outside", {1920.f, 500.f}, 0.f, true},
    {"just beyond the right edge", {1920.5f, 500.f}, 0.f, false},
    {"just above the top", {500.f, -16.5f}, 0.f, false},
    {"just below the bottom", {500.f, 1080.5f}, 0.f, false},
    {"parked far off", {-200.f, -200.f}, 0.f, false},
    // Turned about its top-left corner by 45 degrees, a corner reaches back over the edge.
    {"turned back over the left edge", {-1.f, 500.f}, 45.f, true},
    {"turned beyond the bottom", {500.f, 1090.f}, 45.f, false},
};
} // namespace

TEST(SpriteBatchCulling, OnlySpritesWhollyOutsideTheViewAreLeftOut)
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
        EXPECT_EQ(SpriteBatch::isVisible(corners, view), c.visible) << c.what;
    }
}

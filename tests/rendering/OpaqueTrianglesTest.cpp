#include "rendering/SpriteBatch.hpp"

#include <SFML/Graphics/Image.hpp>
#include <SFML/Graphics/Sprite.hpp>

#include <gtest/gtest.h>

namespace
{
// A 16 x 8 image: opaque but for one see-through texel at (12, 2), beside an opaque block.
sf::Image pixels()
{
    sf::Image image;
    image.create(16, 8, sf::Color(10, 20, 30, 255));
    image.setPixel(12, 2, sf::Color(10, 20, 30, 254));
    return image;
}

// A sprite's six vertices, sampling the rectangle left, top, width, height of the image.
std::vector<sf::Vertex> quad(float left, float top, float width, float height, sf::Uint8 alpha = 255)
{
    const sf::Color colour(255, 255, 255, alpha);
    const sf::Vertex corners[4] = {
        {{0.f, 0.f}, colour, {left, top}},
        {{0.f, height}, colour, {left, top + height}},
        {{width, 0.f}, colour, {left + width, top}},
        {{width, height}, colour, {left + width, top + height}},
    };
    return {corners[0], corners[1], corners[2], corners[2], corners[1], corners[3]};
}

std::vector<sf::Vertex> join(std::vector<sf::Vertex> a, const std::vector<sf::Vertex>& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}
} // namespace

// Only triangles that hide what is under them may skip blending; any doubt means blending.
TEST(OpaqueTriangles, SkipBlendingOnlyWhereEverySampledTexelAndColourIsOpaque)
{
    struct Case
    {
        const char* what;
        std::vector<sf::Vertex> vertices;
        bool smooth;
        bool opaque;
    };
    const Case cases[] = {
        {"opaque block", quad(0.f, 0.f, 8.f, 8.f), false, true},
        {"right up to the see-through texel", quad(4.f, 0.f, 8.f, 8.f), false, true},
        {"smooth, sampling the texel beside the edge", quad(4.f, 0.f, 8.f, 8.f), true, false},
        {"smooth, a texel away", quad(4.f, 0.f, 7.f, 8.f), true, true},
        {"covering the see-through texel", quad(8.f, 0.f, 8.f, 8.f), false, false},
        {"flipped rectangle over it", quad(16.f, 8.f, -8.f, -8.f), false, false},
        {"translucent colour", quad(0.f, 0.f, 8.f, 8.f, 254), false, false},
        {"beyond the image", quad(8.f, 0.f, 16.f, 8.f), false, false},
        {"second sprite spoils the run", join(quad(0.f, 0.f, 8.f, 8.f), quad(12.f, 2.f, 1.f, 1.f)), false, false},
        {"not whole sprites", std::vector<sf::Vertex>(4), false, false},
        {"nothing", {}, false, true},
    };
    const sf::Image image = pixels();
    for (const auto& c : cases)
        EXPECT_EQ(trianglesAreOpaque(c.vertices, image, c.smooth), c.opaque) << c.what;
}

// What a layer builds from its sprites is what the check reads: the sprite's own rectangle.
TEST(OpaqueTriangles, ReadsTheRectanglesAppendedForSprites)
{
    const sf::Image image = pixels();
    // No texture needed: the rectangle and the colour are all that is read.
    sf::Sprite sprite;
    sprite.setTextureRect(sf::IntRect(0, 0, 8, 8));
    sprite.setPosition(100.5f, 20.25f);
    sprite.setRotation(30.f);
    std::vector<sf::Vertex> vertices;
    appendSpriteTriangles(vertices, sprite);
    EXPECT_TRUE(trianglesAreOpaque(vertices, image, false));
    sprite.setTextureRect(sf::IntRect(10, 0, 4, 4));
    appendSpriteTriangles(vertices, sprite);
    EXPECT_FALSE(trianglesAreOpaque(vertices, image, false));
}

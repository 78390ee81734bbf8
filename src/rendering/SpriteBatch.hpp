// Draws runs of sprites that share a texture as one array of triangles, and leaves out the
// sprites wholly outside the view. Each sprite's corners are transformed on the CPU the way SFML
// transforms a lone sprite's four vertices before it draws them, and each quad is split along the
// diagonal of SFML's triangle strip, so a batch fills exactly the pixels the sprites fill when
// drawn one by one, in the same order. (Quads of four vertices cost Mesa's software renderer
// more than two triangles, since it splits each again on every draw, and their other diagonal
// would change pixels of turned sprites.)
//
// The sprites that cross the view's edge go out in draws of their own, in drawing order: Mesa's
// software renderer sends a whole draw through its slow clipping path as soon as one vertex lies
// outside the view, at a cost that grows with the draw's length.
#pragma once

#include <SFML/Graphics/BlendMode.hpp>
#include <SFML/Graphics/Rect.hpp>
#include <SFML/Graphics/Vertex.hpp>

#include <vector>

namespace sf
{
class Image;
class RenderTarget;
class Sprite;
class Texture;
} // namespace sf

// The sprite's own quad in world coordinates, in the order of SFML's triangle strip: corners
// from its local bounds, texture corners from its rectangle.
void spriteCorners(const sf::Sprite& sprite, sf::Vertex (&corners)[4]);
// Appends the sprite's two triangles, in world coordinates, to vertices.
void appendSpriteTriangles(std::vector<sf::Vertex>& vertices, const sf::Sprite& sprite);
// The part of the world the target's view shows; everything when the view is turned.
sf::FloatRect visibleArea(const sf::RenderTarget& target);
// Draws triangles already in world coordinates with the texture and otherwise default states.
void drawTriangles(sf::RenderTarget& target, const std::vector<sf::Vertex>& vertices, const sf::Texture* texture,
                   const sf::BlendMode& blend = sf::BlendAlpha);
// Whether sprite triangles (six vertices a sprite, as appended above) sample only fully opaque
// texels of image, the texture's pixels, and carry fully opaque colours. Such triangles cover
// what is under them completely, so drawing them with or without blending gives the same pixels.
// A smooth texture also samples the texels next to each rectangle.
bool trianglesAreOpaque(const std::vector<sf::Vertex>& vertices, const sf::Image& image, bool smooth);

class SpriteBatch
{
public:
    // Queues the sprite; what is queued with another texture is drawn first. A sprite without
    // a texture draws nothing, as on its own.
    void add(const sf::Sprite& sprite, sf::RenderTarget& target);
    // Draws what is queued; anything drawn after it then covers the batch.
    void flush(sf::RenderTarget& target);

    enum class Placement
    {
        Outside,  // covers none of the view
        Crossing, // a corner on or beyond the view's edge
        Inside
    };
    // A sprite's extent: the smallest and largest coordinates of its corners.
    struct Box
    {
        float left, top, right, bottom;
    };
    static Box boxOf(const sf::Vertex (&corners)[4]);
    // Where a sprite of this extent lies against visible.
    static Placement placement(const Box& box, const sf::FloatRect& visible);

private:
    const sf::Texture* texture = nullptr;
    bool crossing = false; // whether the queued sprites cross the view's edge
    sf::FloatRect visible; // the view's, taken when a batch begins
    // Kept between frames, so after the first frames a batch allocates nothing.
    std::vector<sf::Vertex> vertices;
};

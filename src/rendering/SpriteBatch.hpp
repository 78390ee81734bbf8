// Draws runs of sprites that share a texture as one array of triangles. Each sprite's corners
// are transformed on the CPU the way SFML transforms a lone sprite's four vertices before it
// draws them, and each quad is split along the diagonal of SFML's triangle strip, so a batch
// fills exactly the pixels the sprites fill when drawn one by one, in the same order.
#pragma once

#include <SFML/Graphics/BlendMode.hpp>
#include <SFML/Graphics/Vertex.hpp>

#include <vector>

namespace sf
{
class Image;
class RenderTarget;
class Sprite;
class Texture;
} // namespace sf

// Appends the sprite's two triangles, in world coordinates, to vertices.
void appendSpriteTriangles(std::vector<sf::Vertex>& vertices, const sf::Sprite& sprite);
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

private:
    const sf::Texture* texture = nullptr;
    // Kept between frames, so after the first frames a batch allocates nothing.
    std::vector<sf::Vertex> vertices;
};

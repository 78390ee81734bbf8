#include "rendering/SpriteBatch.hpp"

#include <SFML/Graphics/Image.hpp>
#include <SFML/Graphics/RenderStates.hpp>
#include <SFML/Graphics/RenderTarget.hpp>
#include <SFML/Graphics/Sprite.hpp>
#include <SFML/Graphics/View.hpp>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

void spriteCorners(const sf::Sprite& sprite, sf::Vertex (&corners)[4])
{
    const sf::FloatRect bounds = sprite.getLocalBounds();
    const sf::IntRect rect = sprite.getTextureRect();
    const float left = static_cast<float>(rect.left);
    const float right = left + static_cast<float>(rect.width);
    const float top = static_cast<float>(rect.top);
    const float bottom = top + static_cast<float>(rect.height);
    // Drawn alone, the sprite's transform is combined into the default states' identity first;
    // doing the same keeps every bit of the corners (a signed zero included).
    sf::Transform transform;
    transform *= sprite.getTransform();
    const sf::Color colour = sprite.getColor();
    corners[0] = {transform.transformPoint(0.f, 0.f), colour, {left, top}};
    corners[1] = {transform.transformPoint(0.f, bounds.height), colour, {left, bottom}};
    corners[2] = {transform.transformPoint(bounds.width, 0.f), colour, {right, top}};
    corners[3] = {transform.transformPoint(bounds.width, bounds.height), colour, {right, bottom}};
}
namespace
{
void appendTriangles(std::vector<sf::Vertex>& vertices, const sf::Vertex (&corners)[4])
{
    // A strip of four vertices is the triangles (0, 1, 2) and (2, 1, 3).
    vertices.push_back(corners[0]);
    vertices.push_back(corners[1]);
    vertices.push_back(corners[2]);
    vertices.push_back(corners[2]);
    vertices.push_back(corners[1]);
    vertices.push_back(corners[3]);
}
} // namespace

void appendSpriteTriangles(std::vector<sf::Vertex>& vertices, const sf::Sprite& sprite)
{
    sf::Vertex corners[4];
    spriteCorners(sprite, corners);
    appendTriangles(vertices, corners);
}

bool SpriteBatch::isVisible(const sf::Vertex (&corners)[4], const sf::FloatRect& visible)
{
    float left = corners[0].position.x;
    float right = left;
    float top = corners[0].position.y;
    float bottom = top;
    for (const sf::Vertex& corner : corners)
    {
        left = std::min(left, corner.position.x);
        right = std::max(right, corner.position.x);
        top = std::min(top, corner.position.y);
        bottom = std::max(bottom, corner.position.y);
    }
    // Wholly beyond an edge, the sprite covers no pixel of the view; touching it, it is kept.
    return !(right < visible.left || left > visible.left + visible.width || bottom < visible.top ||
             top > visible.top + visible.height);
}

sf::FloatRect visibleArea(const sf::RenderTarget& target)
{
    const sf::View& view = target.getView();
    // A turned view sees a turned rectangle: nothing is left out then.
    if (view.getRotation() != 0.f)
    {
        const float far = std::numeric_limits<float>::max();
        return {-far, -far, std::numeric_limits<float>::infinity(), std::numeric_limits<float>::infinity()};
    }
    const sf::Vector2f size = view.getSize();
    return {view.getCenter() - size * 0.5f, size};
}

void drawTriangles(sf::RenderTarget& target, const std::vector<sf::Vertex>& vertices, const sf::Texture* texture,
                   const sf::BlendMode& blend)
{
    if (vertices.empty())
        return;
    sf::RenderStates states;
    states.texture = texture;
    states.blendMode = blend;
    target.draw(vertices.data(), vertices.size(), sf::Triangles, states);
}

void SpriteBatch::add(const sf::Sprite& sprite, sf::RenderTarget& target)
{
    const sf::Texture* spriteTexture = sprite.getTexture();
    if (!spriteTexture)
        return;
    if (!texture)
        visible = visibleArea(target);
    sf::Vertex corners[4];
    spriteCorners(sprite, corners);
    if (!isVisible(corners, visible))
        return;
    if (spriteTexture != texture)
    {
        flush(target);
        texture = spriteTexture;
    }
    appendTriangles(vertices, corners);
}

void SpriteBatch::flush(sf::RenderTarget& target)
{
    drawTriangles(target, vertices, texture);
    vertices.clear();
    texture = nullptr;
}

bool trianglesAreOpaque(const std::vector<sf::Vertex>& vertices, const sf::Image& image, bool smooth)
{
    if (vertices.size() % 6 != 0)
        return false;
    const sf::Vector2u size = image.getSize();
    const std::size_t width = size.x;
    const std::size_t height = size.y;
    // Summed counts of the texels that are not fully opaque, so each rectangle is one look-up.
    std::vector<std::uint32_t> seeThrough((width + 1) * (height + 1), 0);
    const sf::Uint8* pixels = image.getPixelsPtr();
    for (std::size_t y = 0; y < height; ++y)
        for (std::size_t x = 0; x < width; ++x)
            seeThrough[(y + 1) * (width + 1) + x + 1] = (pixels[(y * width + x) * 4 + 3] != 255 ? 1u : 0u) +
                                                        seeThrough[y * (width + 1) + x + 1] +
                                                        seeThrough[(y + 1) * (width + 1) + x] -
                                                        seeThrough[y * (width + 1) + x];
    const float margin = smooth ? 1.f : 0.f;
    for (std::size_t first = 0; first < vertices.size(); first += 6)
    {
        float left = vertices[first].texCoords.x;
        float right = left;
        float top = vertices[first].texCoords.y;
        float bottom = top;
        for (std::size_t i = first; i < first + 6; ++i)
        {
            const sf::Vertex& vertex = vertices[i];
            if (vertex.color.a != 255)
                return false;
            left = std::min(left, vertex.texCoords.x);
            right = std::max(right, vertex.texCoords.x);
            top = std::min(top, vertex.texCoords.y);
            bottom = std::max(bottom, vertex.texCoords.y);
        }
        // Outside the image the texture's edge rules decide what is sampled: not worth knowing.
        if (!(left >= 0.f && top >= 0.f && right <= static_cast<float>(width) && bottom <= static_cast<float>(height)))
            return false;
        const auto clampTo = [](float value, std::size_t limit) {
            return static_cast<std::size_t>(std::clamp(value, 0.f, static_cast<float>(limit)));
        };
        const std::size_t x0 = clampTo(std::floor(left - margin), width);
        const std::size_t x1 = clampTo(std::ceil(right + margin), width);
        const std::size_t y0 = clampTo(std::floor(top - margin), height);
        const std::size_t y1 = clampTo(std::ceil(bottom + margin), height);
        const std::uint32_t count = seeThrough[y1 * (width + 1) + x1] - seeThrough[y0 * (width + 1) + x1] -
                                    seeThrough[y1 * (width + 1) + x0] + seeThrough[y0 * (width + 1) + x0];
        if (count != 0)
            return false;
    }
    return true;
}

/*
 * Turns sprites into world-space triangles and sends them out in as few draws as their order
 * allows. SpriteBatch::add computes a sprite's corners, compares their box with the visible area,
 * flushes if the texture or the edge state changes, and queues six vertices. A null texture marks
 * an empty batch. The last sprites added stay queued until someone calls flush, so a frame has to
 * end with one. The opacity check stands apart and works on finished triangles and an image's
 * pixels.
 */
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
    // The bounds give the quad's size, which is not negative, while the rectangle keeps its sign:
    // left 32 with width -16 gives a quad 16 wide whose texture runs from 32 to 16, mirrored.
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
    // Separate triangles share no vertices, so corners 2 and 1 are stored again.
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

SpriteBatch::Box SpriteBatch::boxOf(const sf::Vertex (&corners)[4])
{
    // Starts from a real corner, since starting from zero would stretch the box to the world's
    // origin. A turned sprite may have its extremes at any corner, so all four are compared.
    Box box{corners[0].position.x, corners[0].position.y, corners[0].position.x, corners[0].position.y};
    for (const sf::Vertex& corner : corners)
    {
        box.left = std::min(box.left, corner.position.x);
        box.right = std::max(box.right, corner.position.x);
        box.top = std::min(box.top, corner.position.y);
        box.bottom = std::max(box.bottom, corner.position.y);
    }
    return box;
}

// Across a view from 0 to 800, a box from 801 to 817 is Outside, one from 800 to 816 touches the
// edge and is Crossing, and one from 700 to 716 is Inside if it also fits vertically.
SpriteBatch::Placement SpriteBatch::placement(const Box& box, const sf::FloatRect& visible)
{
    const float right = visible.left + visible.width;
    const float bottom = visible.top + visible.height;
    // Wholly beyond an edge, the sprite covers no pixel of the view; touching it, it is kept.
    if (box.right < visible.left || box.left > right || box.bottom < visible.top || box.top > bottom)
        return Placement::Outside;
    // A corner on the edge may land just outside once projected, so it counts as crossing.
    if (box.left > visible.left && box.right < right && box.top > visible.top && box.bottom < bottom)
        return Placement::Inside;
    return Placement::Crossing;
}

sf::FloatRect visibleArea(const sf::RenderTarget& target)
{
    const sf::View& view = target.getView();
    // A turned view sees a turned rectangle: nothing is left out then.
    if (view.getRotation() != 0.f)
    {
        // A finite left plus an infinite width makes the right edge infinite. From a left of minus
        // infinity the sum would be NaN, and no comparison with it would hold.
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
    // The view is read only while nothing is queued, so it must not change between the first add
    // and the flush.
    if (!texture)
        visible = visibleArea(target);
    sf::Vertex corners[4];
    spriteCorners(sprite, corners);
    const Placement where = placement(boxOf(corners), visible);
    if (where == Placement::Outside)
        return;
    const bool crosses = where == Placement::Crossing;
    // Split in drawing order, so the pixels stay those of the sprites drawn one by one.
    if (spriteTexture != texture || (crosses != crossing && !vertices.empty()))
    {
        // Must come before the new texture is stored, because flush resets it to null. For the
        // first sprite of a batch the queue is empty and nothing is drawn.
        flush(target);
        texture = spriteTexture;
    }
    crossing = crosses;
    appendTriangles(vertices, corners);
}

void SpriteBatch::flush(sf::RenderTarget& target)
{
    drawTriangles(target, vertices, texture);
    vertices.clear();
    // Makes the next add begin a new batch and read the view again, even for the same texture.
    texture = nullptr;
}

// One see-through texel or colour settles the answer for the whole run, and so does a vertex count
// that is not a multiple of six. No vertices at all give true.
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
    // Row 0 and column 0 of the table stay zero, so entry (x, y) counts the texels left of x and
    // above y, and rectangles at the image's edge need no special case.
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
        // Rounds outwards to whole texels, the end exclusive: in a smooth image 64 wide, 16 to 32
        // is checked as 15 to 33, and 0 to 16 as 0 to 17, the -1 being clamped.
        const std::size_t x0 = clampTo(std::floor(left - margin), width);
        const std::size_t x1 = clampTo(std::ceil(right + margin), width);
        const std::size_t y0 = clampTo(std::floor(top - margin), height);
        const std::size_t y1 = clampTo(std::ceil(bottom + margin), height);
        // Takes away the part above and the part to the left, then adds back their shared corner,
        // which was removed twice. Unsigned wrap-around on the way cancels out.
        const std::uint32_t count = seeThrough[y1 * (width + 1) + x1] - seeThrough[y0 * (width + 1) + x1] -
                                    seeThrough[y1 * (width + 1) + x0] + seeThrough[y0 * (width + 1) + x0];
        if (count != 0)
            return false;
    }
    return true;
}

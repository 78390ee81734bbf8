/*
 * Turns rectangles into single quads and draws them with the caller's states, so positions are
 * relative to whatever transform those carry. Borders are built from four filled rectangles, and
 * fills and textures share one routine for their corners. Rectangles without a positive width and
 * height are skipped, so callers may pass on the result of inset unchecked.
 */
#include "gui/Drawing.hpp"

#include "gui/Texture.hpp"

#include <SFML/Graphics/RenderTarget.hpp>
#include <SFML/Graphics/Vertex.hpp>

namespace gui::drawing
{
namespace
{
// Writes four vertices clockwise from the top left, the order in which sf::Quads joins them into a
// rectangle. Untextured callers leave out textureRect, and its zeros go unused.
void setQuad(sf::Vertex* quad, const sf::FloatRect& rect, sf::Color color, const sf::FloatRect& textureRect = {})
{
    const float right = rect.left + rect.width;
    const float bottom = rect.top + rect.height;
    const float textureRight = textureRect.left + textureRect.width;
    const float textureBottom = textureRect.top + textureRect.height;
    quad[0] = sf::Vertex({rect.left, rect.top}, color, {textureRect.left, textureRect.top});
    quad[1] = sf::Vertex({right, rect.top}, color, {textureRight, textureRect.top});
    quad[2] = sf::Vertex({right, bottom}, color, {textureRight, textureBottom});
    quad[3] = sf::Vertex({rect.left, bottom}, color, {textureRect.left, textureBottom});
}
} // namespace

sf::Vector2f imageSize(const Texture* texture)
{
    const sf::Vector2u size = texture ? texture->getImageSize() : sf::Vector2u();
    return {static_cast<float>(size.x), static_cast<float>(size.y)};
}

sf::FloatRect inset(const sf::FloatRect& rect, const Outline& outline)
{
    // A rectangle (0, 0, 100, 40) with 2 on every side becomes (2, 2, 96, 36). Borders wider than
    // the rectangle give a negative size.
    return {rect.left + outline.left, rect.top + outline.top, rect.width - outline.left - outline.right,
            rect.height - outline.top - outline.bottom};
}

void fillRect(sf::RenderTarget& target, const sf::RenderStates& states, const sf::FloatRect& rect, sf::Color color)
{
    if (color.a == 0 || rect.width <= 0.f || rect.height <= 0.f)
        return;
    sf::Vertex quad[4];
    setQuad(quad, rect, color);
    target.draw(quad, 4, sf::Quads, states);
}

void drawBorders(sf::RenderTarget& target, const sf::RenderStates& states, sf::Vector2f size, const Outline& borders,
                 sf::Color color)
{
    if (color.a == 0)
        return;
    // The side strips stop at the top and bottom ones, so a translucent colour is not blended
    // twice in the corners. For size (24, 24) and borders of 1 the left strip is (0, 1, 1, 22).
    const float innerHeight = size.y - borders.top - borders.bottom;
    fillRect(target, states, {0.f, 0.f, size.x, borders.top}, color);
    fillRect(target, states, {0.f, size.y - borders.bottom, size.x, borders.bottom}, color);
    fillRect(target, states, {0.f, borders.top, borders.left, innerHeight}, color);
    fillRect(target, states, {size.x - borders.right, borders.top, borders.right, innerHeight}, color);
}

void drawTexture(sf::RenderTarget& target, sf::RenderStates states, const sf::FloatRect& rect, const Texture* texture)
{
    if (!texture || !texture->isLoaded() || rect.width <= 0.f || rect.height <= 0.f)
        return;
    const sf::Vector2u imageSize = texture->getImageSize();
    sf::Vertex quad[4];
    // Texture coordinates are in pixels, so the full image size stretches the whole image over
    // rect. White leaves its colours unchanged.
    setQuad(quad, rect, sf::Color::White, {0.f, 0.f, static_cast<float>(imageSize.x), static_cast<float>(imageSize.y)});
    // states is this function's own copy, so the caller's texture is not touched.
    states.texture = texture->getData().get();
    target.draw(quad, 4, sf::Quads, states);
}
} // namespace gui::drawing

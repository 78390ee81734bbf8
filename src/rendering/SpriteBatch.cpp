#include "rendering/SpriteBatch.hpp"

#include <SFML/Graphics/RenderStates.hpp>
#include <SFML/Graphics/RenderTarget.hpp>
#include <SFML/Graphics/Sprite.hpp>

void appendSpriteTriangles(std::vector<sf::Vertex>& vertices, const sf::Sprite& sprite)
{
    // The sprite's own quad: corners from its local bounds, texture corners from its rectangle.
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
    const sf::Vertex corners[4] = {
        {transform.transformPoint(0.f, 0.f), colour, {left, top}},
        {transform.transformPoint(0.f, bounds.height), colour, {left, bottom}},
        {transform.transformPoint(bounds.width, 0.f), colour, {right, top}},
        {transform.transformPoint(bounds.width, bounds.height), colour, {right, bottom}},
    };
    // A strip of four vertices is the triangles (0, 1, 2) and (2, 1, 3).
    vertices.push_back(corners[0]);
    vertices.push_back(corners[1]);
    vertices.push_back(corners[2]);
    vertices.push_back(corners[2]);
    vertices.push_back(corners[1]);
    vertices.push_back(corners[3]);
}

void drawTriangles(sf::RenderTarget& target, const std::vector<sf::Vertex>& vertices, const sf::Texture* texture)
{
    if (vertices.empty())
        return;
    sf::RenderStates states;
    states.texture = texture;
    target.draw(vertices.data(), vertices.size(), sf::Triangles, states);
}

void SpriteBatch::add(const sf::Sprite& sprite, sf::RenderTarget& target)
{
    const sf::Texture* spriteTexture = sprite.getTexture();
    if (!spriteTexture)
        return;
    if (spriteTexture != texture)
    {
        flush(target);
        texture = spriteTexture;
    }
    appendSpriteTriangles(vertices, sprite);
}

void SpriteBatch::flush(sf::RenderTarget& target)
{
    drawTriangles(target, vertices, texture);
    vertices.clear();
    texture = nullptr;
}

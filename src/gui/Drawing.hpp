// Drawing helpers the widgets share: filled rectangles, borders and stretched textures in a
// widget's own coordinates. Fully transparent colours and empty textures draw nothing.
#pragma once

#include "gui/Outline.hpp"

#include <SFML/Graphics/Color.hpp>
#include <SFML/Graphics/Rect.hpp>
#include <SFML/Graphics/RenderStates.hpp>

namespace sf
{
class RenderTarget;
}

namespace gui
{
class Texture;

namespace drawing
{
// (0, 0) for no texture or an empty one.
sf::Vector2f imageSize(const Texture* texture);
sf::FloatRect inset(const sf::FloatRect& rect, const Outline& outline);
void fillRect(sf::RenderTarget& target, const sf::RenderStates& states, const sf::FloatRect& rect, sf::Color color);
// The borders lie inside the rectangle (0, 0, size).
void drawBorders(sf::RenderTarget& target, const sf::RenderStates& states, sf::Vector2f size, const Outline& borders,
                 sf::Color color);
void drawTexture(sf::RenderTarget& target, sf::RenderStates states, const sf::FloatRect& rect, const Texture* texture);
} // namespace drawing
} // namespace gui

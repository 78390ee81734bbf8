/*
 * Draws one texture property stretched to the widget's size and takes the natural size from the
 * same property, so both follow the current renderer data.
 */
#include "gui/Picture.hpp"

#include "gui/Drawing.hpp"
#include "gui/Renderers.hpp"

namespace gui
{
Picture::Picture() : Widget(std::make_unique<PictureRenderer>()) {}

Picture::Picture(const Texture& texture) : Picture() { getRenderer()->setTexture(texture); }

std::shared_ptr<Picture> Picture::create() { return std::make_shared<Picture>(); }

std::shared_ptr<Picture> Picture::create(const Texture& texture) { return std::make_shared<Picture>(texture); }

// The cast holds because the constructor creates a PictureRenderer, and sharing a look swaps only
// the data inside it.
PictureRenderer* Picture::getRenderer() { return static_cast<PictureRenderer*>(ownRenderer()); }

PictureRenderer* Picture::getSharedRenderer() const { return static_cast<PictureRenderer*>(sharedRenderer()); }

sf::Vector2f Picture::getDefaultSize() const { return drawing::imageSize(look().getTexture("Texture")); }

void Picture::draw(sf::RenderTarget& target, sf::RenderStates states) const
{
    const sf::Vector2f size = getSize();
    drawing::drawTexture(target, states, {0.f, 0.f, size.x, size.y}, look().getTexture("Texture"));
}
} // namespace gui

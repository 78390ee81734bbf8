// An image stretched over the widget; until a size is set the widget has the image's size.
#pragma once

#include "gui/Widget.hpp"

namespace gui
{
class PictureRenderer;
class Texture;

class Picture : public Widget
{
public:
    Picture();
    explicit Picture(const Texture& texture);
    static std::shared_ptr<Picture> create();
    static std::shared_ptr<Picture> create(const Texture& texture);

    PictureRenderer* getRenderer();
    PictureRenderer* getSharedRenderer() const;

protected:
    sf::Vector2f getDefaultSize() const override;
    void draw(sf::RenderTarget& target, sf::RenderStates states) const override;
};
} // namespace gui

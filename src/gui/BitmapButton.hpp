// A button shown as an image (another one while the mouse is over it) over a background and
// inside a border, whose colours follow its state. onPress fires when the left button is
// released over it after going down over it.
#pragma once

#include "gui/Signal.hpp"
#include "gui/Widget.hpp"

namespace gui
{
class ButtonRenderer;

class BitmapButton : public Widget
{
public:
    BitmapButton();
    static std::shared_ptr<BitmapButton> create();

    ButtonRenderer* getRenderer();
    ButtonRenderer* getSharedRenderer() const;

    bool canFocus() const override { return true; }
    void activate() override { onPress.emit(); }

    Signal<> onPress;

protected:
    // The normal image's size.
    sf::Vector2f getDefaultSize() const override;
    void leftMouseReleased(sf::Vector2f position) override;
    void draw(sf::RenderTarget& target, sf::RenderStates states) const override;
};
} // namespace gui

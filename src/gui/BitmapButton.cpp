/*
 * Draws an image button and turns a left release into onPress. The release counts only while
 * mouseDown is set; otherwise it emits nothing. Colours, borders and images are looked up in the
 * renderer data on every draw, with the constants here as fallbacks, and painted as background,
 * then one image, then borders.
 */
#include "gui/BitmapButton.hpp"

#include "gui/Drawing.hpp"
#include "gui/Renderers.hpp"

namespace gui
{
namespace
{
const Outline defaultBorders(2.f);
const sf::Color defaultBorderColor(60, 60, 60);
const sf::Color defaultBackgroundColor(245, 245, 245);
} // namespace

BitmapButton::BitmapButton() : Widget(std::make_unique<ButtonRenderer>()) {}

std::shared_ptr<BitmapButton> BitmapButton::create() { return std::make_shared<BitmapButton>(); }

ButtonRenderer* BitmapButton::getRenderer() { return static_cast<ButtonRenderer*>(ownRenderer()); }

ButtonRenderer* BitmapButton::getSharedRenderer() const { return static_cast<ButtonRenderer*>(sharedRenderer()); }

sf::Vector2f BitmapButton::getDefaultSize() const { return drawing::imageSize(look().getTexture("Texture")); }

void BitmapButton::leftMouseReleased(sf::Vector2f)
{
    if (!mouseDown)
        return;
    // Cleared before the signal, so a handler that looks at the button finds it already up.
    mouseDown = false;
    onPress.emit();
}

void BitmapButton::draw(sf::RenderTarget& target, sf::RenderStates states) const
{
    const RendererData& data = look();
    // The most specific colour that is set wins: down and hovered before down before hovered.
    const auto color = [&](const std::string& name, sf::Color fallback) {
        // Tested first, so a disabled button shows neither hover nor press colours.
        if (!isEnabled())
            return data.getColor(name, {"Disabled"}, fallback);
        if (mouseDown && mouseHover)
            return data.getColor(name, {"DownHover", "Down", "Hover"}, fallback);
        // Still held but with the mouse moved off: the focus colour stands in for the hover one.
        if (mouseDown)
            return data.getColor(name, {"DownFocused", "Down", "Focused"}, fallback);
        if (mouseHover)
            return data.getColor(name, {"Hover"}, fallback);
        if (focused)
            return data.getColor(name, {"Focused"}, fallback);
        return data.getColor(name, {}, fallback);
    };

    const sf::Vector2f size = getSize();
    const Outline borders = data.getOutline("Borders", defaultBorders);
    const sf::FloatRect inner = drawing::inset({0.f, 0.f, size.x, size.y}, borders);
    drawing::fillRect(target, states, inner, color("BackgroundColor", defaultBackgroundColor));
    // Null when not hovered, disabled or without a hover image; the normal image is then drawn
    // instead.
    const Texture* hoverTexture = mouseHover && isEnabled() ? data.getTexture("TextureHover") : nullptr;
    drawing::drawTexture(target, states, inner, hoverTexture ? hoverTexture : data.getTexture("Texture"));
    drawing::drawBorders(target, states, size, borders, color("BorderColor", defaultBorderColor));
}
} // namespace gui

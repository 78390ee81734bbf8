/*
 * Keeps a ticked state and draws it, from images when there are some and from plain rectangles
 * otherwise. User input and callers both end in setChecked, the one place that changes the state
 * and emits onChange. A release toggles only while mouseDown is set, and draw picks colours and
 * image from the current state each time.
 */
#include "gui/CheckBox.hpp"

#include "gui/Drawing.hpp"
#include "gui/Renderers.hpp"

namespace gui
{
namespace
{
const Outline defaultBorders(1.f);
const sf::Vector2f defaultSize(24.f, 24.f);
const sf::Color defaultBorderColor(60, 60, 60);
const sf::Color defaultBackgroundColor(245, 245, 245);
const sf::Color checkMarkColor(60, 60, 60);
} // namespace

CheckBox::CheckBox() : Widget(std::make_unique<CheckBoxRenderer>()) {}

std::shared_ptr<CheckBox> CheckBox::create() { return std::make_shared<CheckBox>(); }

void CheckBox::setChecked(bool newChecked)
{
    // Setting the value it already has emits nothing, so an onChange handler may set the same
    // value again without looping.
    if (checked == newChecked)
        return;
    checked = newChecked;
    onChange.emit(checked);
}

CheckBoxRenderer* CheckBox::getRenderer() { return static_cast<CheckBoxRenderer*>(ownRenderer()); }

CheckBoxRenderer* CheckBox::getSharedRenderer() const { return static_cast<CheckBoxRenderer*>(sharedRenderer()); }

sf::Vector2f CheckBox::getDefaultSize() const
{
    const sf::Vector2f image = drawing::imageSize(look().getTexture("TextureUnchecked"));
    // imageSize gives (0, 0) for a missing image, so a zero width selects the 24 by 24 default.
    return image.x > 0.f ? image : defaultSize;
}

void CheckBox::leftMouseReleased(sf::Vector2f)
{
    if (!mouseDown)
        return;
    mouseDown = false;
    setChecked(!checked);
}

void CheckBox::draw(sf::RenderTarget& target, sf::RenderStates states) const
{
    const RendererData& data = look();
    const auto color = [&](const std::string& name, sf::Color fallback) {
        // Ticked states come first. A disabled ticked box prefers "Disabled" to "Checked", while a
        // hovered one prefers "Checked" to "Hover".
        if (checked && !isEnabled())
            return data.getColor(name, {"CheckedDisabled", "Disabled", "Checked"}, fallback);
        if (checked && mouseHover)
            return data.getColor(name, {"CheckedHover", "Checked", "Hover"}, fallback);
        if (checked)
            return data.getColor(name, {"Checked"}, fallback);
        if (!isEnabled())
            return data.getColor(name, {"Disabled"}, fallback);
        if (mouseHover)
            return data.getColor(name, {"Hover"}, fallback);
        return data.getColor(name, {}, fallback);
    };

    const sf::Vector2f size = getSize();
    const Outline borders = data.getOutline("Borders", defaultBorders);
    const sf::FloatRect inner = drawing::inset({0.f, 0.f, size.x, size.y}, borders);
    drawing::fillRect(target, states, inner, color("BackgroundColor", defaultBackgroundColor));
    const Texture* texture = data.getTexture(checked ? "TextureChecked" : "TextureUnchecked");
    // Without an image a ticked box gets a mark half as wide and high as the inside, centred: an
    // inside of (1, 1, 22, 22) gives a mark at (6.5, 6.5) of 11 by 11.
    if (texture)
        drawing::drawTexture(target, states, inner, texture);
    else if (checked)
        drawing::fillRect(target, states,
                          {inner.left + inner.width / 4.f, inner.top + inner.height / 4.f, inner.width / 2.f,
                           inner.height / 2.f},
                          checkMarkColor);
    drawing::drawBorders(target, states, size, borders, color("BorderColor", defaultBorderColor));
}
} // namespace gui

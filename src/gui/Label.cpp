/*
 * Measures and draws text with padding, borders and a background. The setters only store values;
 * prepareText brings the mutable sf::Text in line with them and with the renderer's look just
 * before it is measured or drawn. The default size is the text's extent plus padding and borders,
 * and draw takes the same amounts off again before aligning, so an automatically sized label fits
 * exactly.
 */
#include "gui/Label.hpp"

#include "gui/Drawing.hpp"
#include "gui/Font.hpp"
#include "gui/Renderers.hpp"

#include <SFML/Graphics/Font.hpp>
#include <SFML/Graphics/RenderTarget.hpp>

#include <algorithm>
#include <cmath>

namespace gui
{
namespace
{
const sf::Color defaultTextColor(60, 60, 60);
const sf::Color defaultBorderColor(60, 60, 60);
} // namespace

Label::Label(const sf::String& text) : Widget(std::make_unique<LabelRenderer>()), string(text) {}

std::shared_ptr<Label> Label::create(const sf::String& text) { return std::make_shared<Label>(text); }

void Label::setText(const sf::String& newText) { string = newText; }

void Label::setTextSize(unsigned size) { textSize = size; }

// Automatic sizing is not a flag of its own but the absence of a set size. Turning it off stores
// the size of the moment; a size already set is left alone.
void Label::setAutoSize(bool autoSize)
{
    if (autoSize)
        clearSize();
    else if (!hasSize())
        setSize(getSize());
}

LabelRenderer* Label::getRenderer() { return static_cast<LabelRenderer*>(ownRenderer()); }

LabelRenderer* Label::getSharedRenderer() const { return static_cast<LabelRenderer*>(sharedRenderer()); }

// Must succeed before the text is measured or drawn, since it is what supplies the font. It is
// const and changes only the mutable text. sf::Text keeps just a pointer to the font, which must
// therefore stay alive.
bool Label::prepareText() const
{
    const unsigned style = look().getNumber("TextStyle", sf::Text::Regular);
    const sf::Font* font = (style & sf::Text::Bold) ? Font::get(Font::Bold) : nullptr;
    // The bold face is already bold, so the bit is removed to avoid thickening it twice: Bold |
    // Underlined becomes Underlined. Only when that face is missing does the bit stay.
    unsigned textStyle = style & ~static_cast<unsigned>(sf::Text::Bold);
    if (!font && (style & sf::Text::Bold))
        textStyle = style; // SFML's drawn bold on the regular face
    if (!font)
        font = Font::get(Font::Regular);
    if (!font)
        return false;

    if (text.getFont() != font)
        text.setFont(*font);
    if (text.getString() != string)
        text.setString(string);
    if (text.getCharacterSize() != textSize)
        text.setCharacterSize(textSize);
    if (text.getStyle() != textStyle)
        text.setStyle(textStyle);
    const sf::Color color = look().getColor("TextColor", {}, defaultTextColor);
    if (text.getFillColor() != color)
        text.setFillColor(color);
    return true;
}

// The height comes from the number of lines, not from the glyphs, so "a" and "Ag" are equally tall
// and share a baseline when aligned. "a\nb" counts two lines, and an empty string still counts
// one. Without a font the extent is zero.
sf::Vector2f Label::textExtent() const
{
    if (!prepareText())
        return {};
    const sf::FloatRect bounds = text.getLocalBounds();
    const auto lines = 1 + std::count(string.begin(), string.end(), U'\n');
    return {std::max(0.f, bounds.left + bounds.width),
            static_cast<float>(lines) * text.getFont()->getLineSpacing(textSize)};
}

// An extent of 50 x 15 with padding 2 and borders 1 on all sides gives 56 x 21.
sf::Vector2f Label::getDefaultSize() const
{
    const Outline padding = look().getOutline("Padding", {});
    const Outline borders = look().getOutline("Borders", {});
    const sf::Vector2f extent = textExtent();
    return {extent.x + padding.left + padding.right + borders.left + borders.right,
            extent.y + padding.top + padding.bottom + borders.top + borders.bottom};
}

void Label::draw(sf::RenderTarget& target, sf::RenderStates states) const
{
    const RendererData& data = look();
    const sf::Vector2f size = getSize();
    const Outline borders = data.getOutline("Borders", {});
    const sf::FloatRect inner = drawing::inset({0.f, 0.f, size.x, size.y}, borders);
    drawing::fillRect(target, states, inner, data.getColor("BackgroundColor", {}, sf::Color::Transparent));
    drawing::drawBorders(target, states, size, borders, data.getColor("BorderColor", {}, defaultBorderColor));

    // Tested only after the background and borders are drawn, so a label without text or font
    // still shows its box.
    if (string.isEmpty() || !prepareText())
        return;
    const sf::Vector2f extent = textExtent();
    const sf::FloatRect content = drawing::inset(inner, data.getOutline("Padding", {}));
    float x = content.left;
    // In a content 100 wide, text of 40 moves by 30 when centred and by 60 when right-aligned.
    // Text wider than the content gives a negative shift: centred, it stands out equally on both
    // sides, as nothing is clipped here.
    if (horizontalAlignment == HorizontalAlignment::Center)
        x += (content.width - extent.x) / 2.f;
    else if (horizontalAlignment == HorizontalAlignment::Right)
        x += content.width - extent.x;
    float y = content.top;
    if (verticalAlignment == VerticalAlignment::Center)
        y += (content.height - extent.y) / 2.f;
    else if (verticalAlignment == VerticalAlignment::Bottom)
        y += content.height - extent.y;

    // Whole pixels keep the glyphs sharp.
    states.transform.translate(std::round(x), std::round(y));
    target.draw(text, states);
}
} // namespace gui

// A line of text in the label font, aligned inside the widget, with padding, background and
// borders. Until a size is set the label fits its text. Without a font it draws no text.
#pragma once

#include "gui/Widget.hpp"

#include <SFML/Graphics/Text.hpp>
#include <SFML/System/String.hpp>

namespace gui
{
class LabelRenderer;

class Label : public Widget
{
public:
    enum class HorizontalAlignment
    {
        Left,
        Center,
        Right
    };
    enum class VerticalAlignment
    {
        Top,
        Center,
        Bottom
    };

    explicit Label(const sf::String& text = "");
    static std::shared_ptr<Label> create(const sf::String& text = "");

    void setText(const sf::String& text);
    const sf::String& getText() const { return string; }
    void setTextSize(unsigned size);
    unsigned getTextSize() const { return textSize; }
    void setHorizontalAlignment(HorizontalAlignment alignment) { horizontalAlignment = alignment; }
    HorizontalAlignment getHorizontalAlignment() const { return horizontalAlignment; }
    void setVerticalAlignment(VerticalAlignment alignment) { verticalAlignment = alignment; }
    VerticalAlignment getVerticalAlignment() const { return verticalAlignment; }

    // On until a size is set; turning it off keeps the current size.
    void setAutoSize(bool autoSize);
    bool getAutoSize() const { return !hasSize(); }

    LabelRenderer* getRenderer();
    LabelRenderer* getSharedRenderer() const;

    static constexpr unsigned defaultTextSize = 13;

protected:
    sf::Vector2f getDefaultSize() const override;
    void draw(sf::RenderTarget& target, sf::RenderStates states) const override;

private:
    // The text with the current font, size, style and colour; false without a font.
    bool prepareText() const;
    sf::Vector2f textExtent() const;

    sf::String string;
    unsigned textSize = defaultTextSize;
    HorizontalAlignment horizontalAlignment = HorizontalAlignment::Left;
    VerticalAlignment verticalAlignment = VerticalAlignment::Top;
    mutable sf::Text text;
};
} // namespace gui

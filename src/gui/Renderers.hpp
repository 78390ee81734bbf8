// How widgets look: colours, textures, borders and padding, kept as named properties in a
// RendererData that several widgets may share (`checkBox->setRenderer(renderer->getData())`).
// A property that was never set leaves the widget's own default. Each widget kind has a
// renderer class with the setters that make sense for it.
#pragma once

#include "gui/Outline.hpp"
#include "gui/Texture.hpp"

#include <SFML/Graphics/Color.hpp>

#include <initializer_list>
#include <map>
#include <memory>
#include <string>
#include <variant>

namespace gui
{
struct RendererData
{
    using Property = std::variant<sf::Color, Texture, Outline, unsigned>;

    // The first variant of the colour that is set ("BorderColor" + "Hover"), else the colour
    // itself, else the fallback.
    sf::Color getColor(const std::string& name, std::initializer_list<const char*> variants, sf::Color fallback) const;
    // Null when none is set.
    const Texture* getTexture(const std::string& name) const;
    Outline getOutline(const std::string& name, Outline fallback) const;
    unsigned getNumber(const std::string& name, unsigned fallback) const;

    std::map<std::string, Property> properties;
};

class WidgetRenderer
{
public:
    WidgetRenderer();
    virtual ~WidgetRenderer();

    // The shared data; hand it to another widget's setRenderer to make it look the same.
    const std::shared_ptr<RendererData>& getData() const { return data; }
    // A null pointer gives back fresh defaults.
    void setData(std::shared_ptr<RendererData> newData);

    void setProperty(const std::string& name, RendererData::Property value);

private:
    std::shared_ptr<RendererData> data;
};

class PictureRenderer : public WidgetRenderer
{
public:
    void setTexture(const Texture& texture) { setProperty("Texture", texture); }
};

class ButtonRenderer : public WidgetRenderer
{
public:
    void setTexture(const Texture& texture) { setProperty("Texture", texture); }
    void setTextureHover(const Texture& texture) { setProperty("TextureHover", texture); }
    void setBorders(const Outline& borders) { setProperty("Borders", borders); }

    void setBorderColor(sf::Color color) { setProperty("BorderColor", color); }
    void setBorderColorDisabled(sf::Color color) { setProperty("BorderColorDisabled", color); }
    void setBorderColorDown(sf::Color color) { setProperty("BorderColorDown", color); }
    void setBorderColorFocused(sf::Color color) { setProperty("BorderColorFocused", color); }
    void setBorderColorHover(sf::Color color) { setProperty("BorderColorHover", color); }
    // A disabled button is never down; these two are kept so that styling can set every state.
    void setBorderColorDownDisabled(sf::Color color) { setProperty("BorderColorDownDisabled", color); }
    void setBorderColorDownFocused(sf::Color color) { setProperty("BorderColorDownFocused", color); }
    void setBorderColorDownHover(sf::Color color) { setProperty("BorderColorDownHover", color); }
    void setBackgroundColor(sf::Color color) { setProperty("BackgroundColor", color); }
    void setBackgroundColorDisabled(sf::Color color) { setProperty("BackgroundColorDisabled", color); }
    void setBackgroundColorDown(sf::Color color) { setProperty("BackgroundColorDown", color); }
    void setBackgroundColorFocused(sf::Color color) { setProperty("BackgroundColorFocused", color); }
    void setBackgroundColorHover(sf::Color color) { setProperty("BackgroundColorHover", color); }
    void setBackgroundColorDownDisabled(sf::Color color) { setProperty("BackgroundColorDownDisabled", color); }
    void setBackgroundColorDownFocused(sf::Color color) { setProperty("BackgroundColorDownFocused", color); }
    void setBackgroundColorDownHover(sf::Color color) { setProperty("BackgroundColorDownHover", color); }
};

class CheckBoxRenderer : public WidgetRenderer
{
public:
    void setTextureUnchecked(const Texture& texture) { setProperty("TextureUnchecked", texture); }
    void setTextureChecked(const Texture& texture) { setProperty("TextureChecked", texture); }
    void setBorders(const Outline& borders) { setProperty("Borders", borders); }

    void setBackgroundColor(sf::Color color) { setProperty("BackgroundColor", color); }
    void setBackgroundColorChecked(sf::Color color) { setProperty("BackgroundColorChecked", color); }
    void setBackgroundColorCheckedDisabled(sf::Color color) { setProperty("BackgroundColorCheckedDisabled", color); }
    void setBackgroundColorCheckedHover(sf::Color color) { setProperty("BackgroundColorCheckedHover", color); }
    void setBackgroundColorDisabled(sf::Color color) { setProperty("BackgroundColorDisabled", color); }
    void setBackgroundColorHover(sf::Color color) { setProperty("BackgroundColorHover", color); }
    void setBorderColor(sf::Color color) { setProperty("BorderColor", color); }
    void setBorderColorChecked(sf::Color color) { setProperty("BorderColorChecked", color); }
    void setBorderColorCheckedDisabled(sf::Color color) { setProperty("BorderColorCheckedDisabled", color); }
    void setBorderColorCheckedHover(sf::Color color) { setProperty("BorderColorCheckedHover", color); }
    void setBorderColorDisabled(sf::Color color) { setProperty("BorderColorDisabled", color); }
    void setBorderColorHover(sf::Color color) { setProperty("BorderColorHover", color); }
};

class SliderRenderer : public WidgetRenderer
{
public:
    void setTextureTrack(const Texture& texture) { setProperty("TextureTrack", texture); }
    void setTextureThumb(const Texture& texture) { setProperty("TextureThumb", texture); }
    void setBorders(const Outline& borders) { setProperty("Borders", borders); }
    void setBorderColor(sf::Color color) { setProperty("BorderColor", color); }
    void setBorderColorHover(sf::Color color) { setProperty("BorderColorHover", color); }
};

class LabelRenderer : public WidgetRenderer
{
public:
    void setTextColor(sf::Color color) { setProperty("TextColor", color); }
    // sf::Text::Style bits; Bold draws with the bold face of the label font.
    void setTextStyle(unsigned style) { setProperty("TextStyle", style); }
    void setPadding(const Outline& padding) { setProperty("Padding", padding); }
    void setBorders(const Outline& borders) { setProperty("Borders", borders); }
    void setBackgroundColor(sf::Color color) { setProperty("BackgroundColor", color); }
    void setBorderColor(sf::Color color) { setProperty("BorderColor", color); }
};
} // namespace gui

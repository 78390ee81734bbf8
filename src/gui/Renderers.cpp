/*
 * Looks up named style properties and falls back when one is missing. Widgets read through
 * RendererData while setters write through WidgetRenderer into the same map, so a change reaches
 * every widget that shares the data.
 */
#include "gui/Renderers.hpp"

namespace gui
{
namespace
{
// Null when the name is missing or holds another type. The pointer leads into the map, so it lasts
// only as long as that property.
template <typename T>
const T* find(const RendererData& data, const std::string& name)
{
    const auto it = data.properties.find(name);
    return it == data.properties.end() ? nullptr : std::get_if<T>(&it->second);
}
} // namespace

sf::Color RendererData::getColor(const std::string& name, std::initializer_list<const char*> variants,
                                 sf::Color fallback) const
{
    // Earlier variants win: "BorderColor" with {"Hover"} tries "BorderColorHover" before plain
    // "BorderColor".
    for (const char* variant : variants)
        if (const auto* color = find<sf::Color>(*this, name + variant))
            return *color;
    const auto* color = find<sf::Color>(*this, name);
    return color ? *color : fallback;
}

const Texture* RendererData::getTexture(const std::string& name) const { return find<Texture>(*this, name); }

Outline RendererData::getOutline(const std::string& name, Outline fallback) const
{
    const auto* outline = find<Outline>(*this, name);
    return outline ? *outline : fallback;
}

unsigned RendererData::getNumber(const std::string& name, unsigned fallback) const
{
    const auto* number = find<unsigned>(*this, name);
    return number ? *number : fallback;
}

WidgetRenderer::WidgetRenderer() : data(std::make_shared<RendererData>()) {}

WidgetRenderer::~WidgetRenderer() = default;

void WidgetRenderer::setData(std::shared_ptr<RendererData> newData)
{
    // data must not become null, because setProperty and Widget::look dereference it.
    data = newData ? std::move(newData) : std::make_shared<RendererData>();
}

void WidgetRenderer::setProperty(const std::string& name, RendererData::Property value)
{
    data->properties[name] = std::move(value);
}
} // namespace gui

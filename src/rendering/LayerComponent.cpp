#include "rendering/LayerComponent.hpp"

#include <SFML/Graphics/RenderTarget.hpp>

LayerComponent::LayerComponent(std::int32_t layer, std::shared_ptr<GameObject> owner,
                               std::vector<std::shared_ptr<sf::Drawable>> tiles)
    : RenderComponent(layer, std::move(owner)), tiles(std::move(tiles))
{
}

LayerComponent::~LayerComponent() = default;

void LayerComponent::draw(sf::RenderTarget& target)
{
    for (const auto& tile : tiles)
        target.draw(*tile);
}

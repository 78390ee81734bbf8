// Draws the tiles of one map layer in order.
#pragma once

#include "rendering/RenderComponent.hpp"

#include <SFML/Graphics/Drawable.hpp>

#include <vector>

class LayerComponent : public RenderComponent
{
public:
    // The tile sprites are shared with whoever built them; the layer only draws them.
    LayerComponent(std::int32_t layer, std::shared_ptr<GameObject> owner, std::vector<std::shared_ptr<sf::Drawable>> tiles);
    ~LayerComponent() override;

    void draw(sf::RenderTarget& target) override;

    const std::vector<std::shared_ptr<sf::Drawable>>& getTiles() const { return tiles; }

private:
    std::vector<std::shared_ptr<sf::Drawable>> tiles;
};

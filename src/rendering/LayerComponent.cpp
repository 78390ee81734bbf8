#include "rendering/LayerComponent.hpp"

#include "rendering/SpriteBatch.hpp"

#include <SFML/Graphics/Image.hpp>
#include <SFML/Graphics/RenderTarget.hpp>
#include <SFML/Graphics/Sprite.hpp>
#include <SFML/Graphics/Texture.hpp>

LayerComponent::LayerComponent(std::int32_t layer, std::shared_ptr<GameObject> owner,
                               std::vector<std::shared_ptr<sf::Drawable>> tiles)
    : RenderComponent(layer, std::move(owner)), tiles(std::move(tiles))
{
    for (const auto& tile : this->tiles)
    {
        const auto* sprite = dynamic_cast<const sf::Sprite*>(tile.get());
        if (!sprite)
        {
            runs.push_back({nullptr, {}, tile.get()});
            continue;
        }
        // A sprite without a texture draws nothing.
        if (!sprite->getTexture())
            continue;
        if (runs.empty() || runs.back().drawable || runs.back().texture != sprite->getTexture())
            runs.push_back({sprite->getTexture(), {}, nullptr});
        appendSpriteTriangles(runs.back().vertices, *sprite);
    }
}

LayerComponent::~LayerComponent() = default;

void LayerComponent::draw(sf::RenderTarget& target)
{
    for (const auto& tile : tiles)
        target.draw(*tile);
}

void LayerComponent::drawBatched(sf::RenderTarget& target, SpriteBatch& batch)
{
    batch.flush(target);
    for (auto& run : runs)
    {
        if (run.drawable)
            target.draw(*run.drawable);
        else
        {
            if (run.cover == Cover::Unknown)
                run.cover = coverOf(run);
            drawTriangles(target, run.vertices, run.texture,
                          run.cover == Cover::Opaque ? sf::BlendNone : sf::BlendAlpha);
        }
    }
}

LayerComponent::Cover LayerComponent::coverOf(const Run& run)
{
    // A repeated texture wraps what a smooth one samples beyond a rectangle's edge.
    if (!run.texture || run.texture->isRepeated())
        return Cover::Translucent;
    return trianglesAreOpaque(run.vertices, run.texture->copyToImage(), run.texture->isSmooth()) ? Cover::Opaque
                                                                                                 : Cover::Translucent;
}

#include "rendering/LayerComponent.hpp"

#include "rendering/SpriteBatch.hpp"

#include <SFML/Graphics/Image.hpp>
#include <SFML/Graphics/RenderTarget.hpp>
#include <SFML/Graphics/Sprite.hpp>
#include <SFML/Graphics/Texture.hpp>

sf::Sprite spriteOf(const TilePlacement& tile)
{
    sf::Sprite sprite;
    if (tile.texture)
        sprite.setTexture(*tile.texture, false);
    sprite.setTextureRect(tile.rect);
    sprite.setOrigin(tile.origin);
    sprite.setPosition(tile.position);
    sprite.setRotation(tile.rotation);
    sprite.setScale(tile.scale);
    return sprite;
}

TilePlacement placementOf(const sf::Sprite& sprite)
{
    return {sprite.getTexture(), sprite.getTextureRect(), sprite.getPosition(),
            sprite.getOrigin(),  sprite.getRotation(),    sprite.getScale()};
}

LayerComponent::LayerComponent(std::int32_t layer, std::shared_ptr<GameObject> owner,
                               std::vector<std::shared_ptr<sf::Drawable>> tiles)
    : RenderComponent(layer, std::move(owner)), tiles(std::move(tiles))
{
    for (const auto& tile : this->tiles)
    {
        if (const auto* sprite = dynamic_cast<const sf::Sprite*>(tile.get()))
            addSprite(*sprite);
        else
            runs.push_back({nullptr, {}, tile.get()});
    }
}

LayerComponent::LayerComponent(std::int32_t layer, std::shared_ptr<GameObject> owner,
                               std::vector<TilePlacement> tilePlacements)
    : RenderComponent(layer, std::move(owner)), placements(std::move(tilePlacements))
{
    for (const auto& tile : placements)
        addSprite(spriteOf(tile));
}

void LayerComponent::addSprite(const sf::Sprite& sprite)
{
    // A sprite without a texture draws nothing.
    if (!sprite.getTexture())
        return;
    if (runs.empty() || runs.back().drawable || runs.back().texture != sprite.getTexture())
        runs.push_back({sprite.getTexture(), {}, nullptr});
    appendSpriteTriangles(runs.back().vertices, sprite);
}

LayerComponent::~LayerComponent() = default;

void LayerComponent::draw(sf::RenderTarget& target)
{
    for (const auto& tile : tiles)
        target.draw(*tile);
    for (const auto& tile : placements)
        target.draw(spriteOf(tile));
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

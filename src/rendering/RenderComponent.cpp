/*
 * By default a component is drawn unbatched, at its place in the order.
 */
#include "rendering/RenderComponent.hpp"

#include "rendering/SpriteBatch.hpp"

RenderComponent::RenderComponent(std::int32_t layer, std::shared_ptr<GameObject> owner)
    : Component(std::move(owner)), layer(layer)
{
}

RenderComponent::~RenderComponent() = default;

void RenderComponent::drawBatched(sf::RenderTarget& target, SpriteBatch& batch)
{
    // Sprites queued earlier belong beneath this component.
    batch.flush(target);
    draw(target);
}

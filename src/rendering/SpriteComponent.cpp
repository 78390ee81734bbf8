/*
 * Places a sprite by its owner: setSprite measures it and centres its origin, update copies the
 * owner's position and rotation, and drawing sends it out alone or through the batch. Without a
 * sprite, these steps do nothing.
 */
#include "rendering/SpriteComponent.hpp"

#include "objects/GameObject.hpp"
#include "rendering/SpriteBatch.hpp"

#include <SFML/Graphics/RenderTarget.hpp>

SpriteComponent::SpriteComponent(std::int32_t layer, std::shared_ptr<GameObject> owner)
    : RenderComponent(layer, std::move(owner))
{
}

SpriteComponent::~SpriteComponent() = default;

void SpriteComponent::setSprite(std::shared_ptr<sf::Sprite> value)
{
    sprite = std::move(value);
    // A null sprite stops the drawing but leaves halfSize as it was.
    if (!sprite)
        return;
    // Measured only here, so a later change of texture rectangle needs another setSprite.
    const sf::FloatRect bounds = sprite->getLocalBounds();
    halfSize = {bounds.width * 0.5f, bounds.height * 0.5f};
    sprite->setPosition(owner->getPosition());
    // Turning about the centre; update then shifts the sprite so the owner is its top-left corner.
    sprite->setOrigin(halfSize);
}

void SpriteComponent::update(float)
{
    if (!sprite)
        return;
    sprite->setPosition(owner->getPosition() + halfSize);
    sprite->setRotation(owner->getRotation());
}

void SpriteComponent::reset()
{
    // Rotation is left for the next update.
    if (sprite)
        sprite->setPosition(owner->getSpawnPosition());
}

void SpriteComponent::draw(sf::RenderTarget& target)
{
    if (sprite)
        target.draw(*sprite);
}

void SpriteComponent::drawBatched(sf::RenderTarget& target, SpriteBatch& batch)
{
    if (sprite)
        batch.add(*sprite, target);
}

/*
 * Keeps components sorted by layer and draws those whose owners are active, then, if asked, the
 * collider outlines of active bodies. Sprite components take position and rotation from their
 * owner in update, so a draw shows the state of the last update. Drawing does no sorting: the
 * order is settled when a component is added.
 */
#include "rendering/LayerComponent.hpp"
#include "rendering/RenderManager.hpp"
#include "rendering/SpriteComponent.hpp"

#include "core/Debug.hpp"
#include "objects/GameObject.hpp"
#include "physics/BoxCollisionComponent.hpp"
#include "physics/CircleCollisionComponent.hpp"
#include "physics/RigidBodyComponent.hpp"

#include <SFML/Graphics/RenderTarget.hpp>

#include <algorithm>

RenderComponent::RenderComponent(std::int32_t layer, std::shared_ptr<GameObject> owner)
    : Component(std::move(owner)), layer(layer)
{
}

RenderComponent::~RenderComponent() = default;

SpriteComponent::SpriteComponent(std::int32_t layer, std::shared_ptr<GameObject> owner)
    : RenderComponent(layer, std::move(owner))
{
}

SpriteComponent::~SpriteComponent() = default;

void SpriteComponent::setSprite(std::shared_ptr<sf::Sprite> value)
{
    sprite = std::move(value);
    if (!sprite)
        return;
    const sf::FloatRect bounds = sprite->getLocalBounds();
    halfSize = {bounds.width * 0.5f, bounds.height * 0.5f};
    sprite->setPosition(owner->getPosition());
    sprite->setOrigin(halfSize);
}

void SpriteComponent::update(float)
{
    if (!sprite)
        return;
    // For a 32 by 32 sprite and an owner at (100, 50) the position is (116, 66); less the origin
    // (16, 16), the unrotated top-left corner lies at (100, 50).
    sprite->setPosition(owner->getPosition() + halfSize);
    sprite->setRotation(owner->getRotation());
}

void SpriteComponent::draw(sf::RenderTarget& target)
{
    if (sprite)
        target.draw(*sprite);
}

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

void DrawList::addRenderComponent(std::shared_ptr<RenderComponent> component)
{
    // Finds the first component of a higher layer, so equal layers keep the order they were added
    // in: into layers 0, 1, 1, 2 a new 1 goes at index 3. The search relies on the list being
    // sorted already.
    const auto position = std::upper_bound(renderComponents.begin(), renderComponents.end(), component->getLayer(),
                                           [](std::int32_t layer, const std::shared_ptr<RenderComponent>& other) {
                                               return layer < other->getLayer();
                                           });
    renderComponents.insert(position, std::move(component));
}

void DrawList::draw(sf::RenderTarget& target) const
{
    for (const auto& component : renderComponents)
        if (component->getOwner()->isActive())
            component->draw(target);
    // Outlines come after the whole list, so no component covers them.
    if (!showColliders)
        return;
    for (const auto& body : rigidBodies)
        if (body->getOwner()->isActive())
            drawColliders(*body, target);
}

void DrawList::drawColliders(const RigidBodyComponent& body, sf::RenderTarget& target) const
{
    // The concrete type picks the shape; a collider that is neither box nor circle draws nothing.
    for (const auto& collider : body.colliders)
    {
        if (const auto* box = dynamic_cast<const BoxCollisionComponent*>(collider.get()))
            target.draw(sf::RectangleShape(box->getOutline()));
        else if (const auto* circle = dynamic_cast<const CircleCollisionComponent*>(collider.get()))
            target.draw(sf::CircleShape(circle->getOutline()));
    }
}

void DrawList::clear()
{
    // Drops only the list's shares; a component held elsewhere lives on.
    renderComponents.clear();
    rigidBodies.clear();
    showColliders = false;
}

RenderManager::RenderManager() { Debug::log<RenderManager>("Constructed", Info); }

RenderManager& RenderManager::getInstance()
{
    static RenderManager instance;
    return instance;
}

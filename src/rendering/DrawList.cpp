#include "rendering/DrawList.hpp"

#include "objects/GameObject.hpp"
#include "physics/BoxCollisionComponent.hpp"
#include "physics/CircleCollisionComponent.hpp"
#include "physics/RigidBodyComponent.hpp"
#include "rendering/ContextHold.hpp"
#include "rendering/RenderComponent.hpp"

#include <SFML/Graphics/RenderTarget.hpp>

#include <algorithm>

void DrawList::addRenderComponent(std::shared_ptr<RenderComponent> component)
{
    // Sorted at insertion (thousands of them, all at start-up) so a frame never sorts.
    const auto position = std::upper_bound(renderComponents.begin(), renderComponents.end(), component->getLayer(),
                                           [](std::int32_t layer, const std::shared_ptr<RenderComponent>& other) {
                                               return layer < other->getLayer();
                                           });
    renderComponents.insert(position, std::move(component));
}

void DrawList::draw(sf::RenderTarget& target)
{
    const ContextHold hold;
    if (drawMode == DrawMode::Batched)
    {
        for (const auto& component : renderComponents)
            if (component->getOwner()->isActive())
                component->drawBatched(target, batch);
        batch.flush(target);
    }
    else
    {
        for (const auto& component : renderComponents)
            if (component->getOwner()->isActive())
                component->draw(target);
    }
    if (!showColliders)
        return;
    for (const auto& body : rigidBodies)
        if (body->getOwner()->isActive())
            drawColliders(*body, target);
}

void DrawList::drawColliders(const RigidBodyComponent& body, sf::RenderTarget& target) const
{
    for (const auto& collider : body.colliders)
    {
        switch (collider->getShape())
        {
        case ColliderShape::Box: target.draw(static_cast<const BoxCollisionComponent&>(*collider).getOutline()); break;
        case ColliderShape::Circle:
            target.draw(static_cast<const CircleCollisionComponent&>(*collider).getOutline());
            break;
        case ColliderShape::Other: break;
        }
    }
}

void DrawList::clear()
{
    renderComponents.clear();
    rigidBodies.clear();
    showColliders = false;
    drawMode = DrawMode::Batched;
}

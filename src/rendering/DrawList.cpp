/*
 * Draws a frame from components kept in layer order, either through one shared sprite batch or one
 * by one, then outlines the colliders of active bodies on top. Layers are compared only at
 * insertion, so a layer changed afterwards would not move its component. Whether an owner is
 * active is asked anew in each frame, so switching it needs no change to the lists.
 */
#include "rendering/DrawList.hpp"

#include "objects/GameObject.hpp"
#include "physics/ColliderPainter.hpp"
#include "physics/RigidBodyComponent.hpp"
#include "rendering/ContextHold.hpp"
#include "rendering/RenderComponent.hpp"

#include <SFML/Graphics/CircleShape.hpp>
#include <SFML/Graphics/RectangleShape.hpp>
#include <SFML/Graphics/RenderTarget.hpp>

#include <algorithm>

namespace
{
constexpr std::size_t circlePoints = 40;

// The overlay's outlines as SFML shapes, built when drawn: the overlay is seldom on, and two
// thousand bullets' outlines would otherwise be kept for it.
class OutlinePainter : public ColliderPainter
{
public:
    OutlinePainter(sf::RenderTarget& target, const ColliderColours& colours) : target(target), colours(colours) {}

    void circle(sf::Vector2f position, float radius, std::uint32_t category) override
    {
        sf::CircleShape outline(radius, circlePoints);
        // A circle shape's origin is the top-left corner of its bounding box, so position is that
        // corner and not the centre: radius 5 at (10, 10) spans 10 to 20 on both axes.
        outline.setPosition(position);
        draw(outline, category);
    }
    void box(sf::Vector2f position, sf::Vector2f size, std::uint32_t category) override
    {
        sf::RectangleShape outline(size);
        outline.setPosition(position);
        draw(outline, category);
    }

private:
    void draw(sf::Shape& outline, std::uint32_t category)
    {
        outline.setFillColor(sf::Color::Transparent);
        // A positive thickness grows outward, so the line lies just outside the collider's own
        // area.
        outline.setOutlineThickness(1.f);
        outline.setOutlineColor(colours.colourOf(category));
        target.draw(outline);
    }

    sf::RenderTarget& target;
    const ColliderColours& colours;
};
} // namespace

void DrawList::addRenderComponent(std::shared_ptr<RenderComponent> component)
{
    // Sorted at insertion (thousands of them, all at start-up) so a frame never sorts.
    const auto position = std::upper_bound(renderComponents.begin(), renderComponents.end(), component->getLayer(),
                                           [](std::int32_t layer, const std::shared_ptr<RenderComponent>& other) {
                                               return layer < other->getLayer();
                                           });
    // Among layers 0, 1, 1, 2 a new 1 goes in at index 3, behind its equals, so components of one
    // layer are drawn in the order they were added.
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
        // Sprites still waiting in the batch must reach the target before the outlines, which are
        // drawn directly.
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
    OutlinePainter painter(target, colliderColours);
    paintColliders(body, painter);
}

void DrawList::clear()
{
    renderComponents.clear();
    rigidBodies.clear();
    showColliders = false;
    drawMode = DrawMode::Batched;
}

// What draws the collider overlay, in the manner of Box2D's b2Draw: physics hands each
// collider's shape and its body's category to a painter that a renderer implements, and knows
// nothing of how or in which colour it is drawn.
#pragma once

#include <SFML/System/Vector2.hpp>

#include <cstdint>

class RigidBodyComponent;

class ColliderPainter
{
public:
    // position is the circle's own reference point, the top-left corner of the square around it.
    virtual void circle(sf::Vector2f position, float radius, std::uint32_t category) = 0;
    virtual void box(sf::Vector2f position, sf::Vector2f size, std::uint32_t category) = 0;

protected:
    ~ColliderPainter() = default;
};

// Hands every circle and box collider of the body to the painter, in the body's order.
void paintColliders(const RigidBodyComponent& body, ColliderPainter& painter);

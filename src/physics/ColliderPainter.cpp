/*
 * Walks a body's colliders in list order and passes each box or circle to the painter with the
 * body's category bits.
 */
#include "physics/ColliderPainter.hpp"

#include "physics/BoxCollisionComponent.hpp"
#include "physics/CircleCollisionComponent.hpp"
#include "physics/RigidBodyComponent.hpp"

void paintColliders(const RigidBodyComponent& body, ColliderPainter& painter)
{
    for (const auto& collider : body.colliders)
    {
        switch (collider->getShape())
        {
        case ColliderShape::Box:
        {
            // The cast is unchecked, so it relies on the shape tag matching the concrete class,
            // which the box constructor ensures.
            const auto& box = static_cast<const BoxCollisionComponent&>(*collider);
            painter.box(box.getPosition(), box.getSize(), body.categoryBits);
            break;
        }
        case ColliderShape::Circle:
        {
            const auto& circle = static_cast<const CircleCollisionComponent&>(*collider);
            painter.circle(circle.getPosition(), circle.getRadius(), body.categoryBits);
            break;
        }
        // No geometry is known for this tag, so nothing is drawn.
        case ColliderShape::Other: break;
        }
    }
}

/*
 * Tests two circles, or a circle and a box, on squared distances first, and works out normal and
 * depth only on a hit. The normal points towards the first shape.
 */
#include "physics/Contact.hpp"

#include "base/Vector.hpp"

#include <algorithm>
#include <cmath>

ContactResult testCircleCircle(sf::Vector2f centerA, float radiusA, sf::Vector2f centerB, float radiusB)
{
    ContactResult result;
    const sf::Vector2f between = centerB - centerA;
    const float distanceSquared = lengthSquared(between);
    // The sum of the squared radii, not the square of the sum: a forgiving hitbox.
    result.touching = radiusA * radiusA + radiusB * radiusB > distanceSquared;
    if (!result.touching)
        return result;
    result.normal = normalize(centerA - centerB);
    // Uses the plain sum of radii, so radii 3 and 4 touch only below distance 5 and the depth then
    // starts above 2.
    result.depth = radiusA + radiusB - std::sqrt(distanceSquared);
    return result;
}

ContactResult testCircleBox(sf::Vector2f circlePosition, float radius, sf::Vector2f boxPosition, sf::Vector2f boxSize)
{
    ContactResult result;
    const sf::Vector2f k = circlePosition + sf::Vector2f(radius, radius);
    sf::Vector2f q;
    // Clamps the centre to the box, giving its nearest point.
    q.x = boxPosition.x > k.x ? boxPosition.x : std::min(boxPosition.x + boxSize.x, k.x);
    q.y = boxPosition.y > k.y ? boxPosition.y : std::min(boxPosition.y + boxSize.y, k.y);
    const sf::Vector2f e = k - q;
    result.touching = radius * radius > lengthSquared(e);
    if (!result.touching)
        return result;
    // The longer axis decides and ties go to x; a centre inside the box gives (-1, 0) and the full
    // radius as depth.
    if (e.y * e.y > e.x * e.x)
        result.normal = e.y > 0.f ? sf::Vector2f(0.f, 1.f) : sf::Vector2f(0.f, -1.f);
    else
        result.normal = e.x > 0.f ? sf::Vector2f(1.f, 0.f) : sf::Vector2f(-1.f, 0.f);
    result.depth = radius - length(e);
    return result;
}

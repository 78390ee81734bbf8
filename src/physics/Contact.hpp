// Pure collision tests, shared by the step and the tests. The circle-circle test takes the two
// centres; the circle-box test takes the circle's reference point and finds the centre itself.
// Depth and normal are worked out only for shapes that touch: nothing reads them otherwise, and
// most pairs a step tests are far apart.
#pragma once

#include <SFML/System/Vector2.hpp>

struct ContactResult
{
    bool touching = false;
    float depth = 0.f;
    sf::Vector2f normal;
};
ContactResult testCircleCircle(sf::Vector2f centerA, float radiusA, sf::Vector2f centerB, float radiusB);
ContactResult testCircleBox(sf::Vector2f circlePosition, float radius, sf::Vector2f boxPosition, sf::Vector2f boxSize);

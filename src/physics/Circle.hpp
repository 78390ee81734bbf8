// A circle copied out of a collider for a collision test.
#pragma once

#include <SFML/System/Vector2.hpp>

struct Circle
{
    sf::Vector2f center;
    float radius = 0.f;
};

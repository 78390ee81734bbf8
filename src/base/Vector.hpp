// Small 2-D vector helpers shared by the physics and the controllers.
#pragma once

#include <SFML/System/Vector2.hpp>

#include <cmath>
#include <cstdint>
#include <cstring>

inline float dot(sf::Vector2f a, sf::Vector2f b) { return a.x * b.x + a.y * b.y; }

inline float lengthSquared(sf::Vector2f v) { return dot(v, v); }

inline float length(sf::Vector2f v) { return std::sqrt(lengthSquared(v)); }

// Scales v to unit length with the fast inverse square root (three refinements). A vector whose
// squared length truncates to 0 or 1 is returned unchanged, so nearly-unit vectors are left alone.
inline sf::Vector2f normalize(sf::Vector2f v)
{
    const float s = lengthSquared(v);
    // A squared length never negative truncates to 0 or 1 exactly when it is below 2; comparing
    // avoids converting huge or NaN values to an integer.
    if (s < 2.f)
        return v;
    std::int32_t i;
    std::memcpy(&i, &s, sizeof i);
    i = 0x5F3759DF - (i >> 1);
    float y;
    std::memcpy(&y, &i, sizeof y);
    for (int k = 0; k < 3; ++k)
        y = y * (1.5f - 0.5f * s * y * y);
    return v * y;
}

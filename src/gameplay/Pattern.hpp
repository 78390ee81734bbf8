// The nine firing patterns of the spawners and the directions of one volley of each. The
// directions are a pure function of the facing, the time into the pattern and the random number
// or target the pattern needs, so the patterns can be checked without a world.
#pragma once

#include <SFML/System/Vector2.hpp>

#include <array>
#include <cstdint>

enum class Pattern : std::int32_t
{
    Wave = 0,
    Line = 1,
    Sweep = 2,
    Aiming = 3,
    Multiline = 4,
    Multisweep = 5,
    Random = 6,
    Spiral = 7,
    Multispiral = 8
};

constexpr std::int32_t patternCount = 9;

// "Wave", "Line", ... as the program names them; "Unknown" for a value outside the nine.
const char* patternName(Pattern pattern);

// d turned by the angle in degrees; screen y points down, so positive angles turn clockwise.
sf::Vector2f turn(sf::Vector2f d, float degrees);

constexpr std::size_t maxVolleyBullets = 4;

// 4 for Multispiral, 3 for Multiline and Multisweep, 1 for the others.
std::size_t bulletsPerVolley(Pattern pattern);

struct Volley
{
    std::array<sf::Vector2f, maxVolleyBullets> directions;
    std::size_t count = 0;
};

// Directions of one volley, in firing order. patternTimer and patternDuration are the time into
// the pattern and its length; randomValue is a fresh rand() (used by Random only); toTarget
// points from the bullet to the aimed-at player (used by Aiming only).
Volley volleyDirections(Pattern pattern, sf::Vector2f facing, float patternTimer, float patternDuration,
                        float fullAngle, int randomValue, sf::Vector2f toTarget);

/*
 * Works out where the bullets of one volley go by turning the facing through angles taken from the
 * time into the pattern. volleyDirections picks the angles, turn rotates, and stack or spread
 * fills the volley with equal or fanned directions. Nothing is kept between calls, so the same
 * arguments give the same volley.
 */
#include "gameplay/Pattern.hpp"

#include "base/Vector.hpp"

#include <cmath>

namespace
{
constexpr float pi = 3.14159f;
// Random spreads whole degrees over the opening; wider openings than this add nothing.
constexpr float widestRandomOpening = 1e6f;

Volley stack(sf::Vector2f direction, std::size_t count = 1)
{
    Volley volley;
    volley.count = count;
    for (std::size_t i = 0; i < count; ++i)
        volley.directions[i] = direction;
    return volley;
}

Volley spread(sf::Vector2f facing, float first, float second, float third)
{
    Volley volley;
    volley.count = 3;
    volley.directions[0] = turn(facing, first);
    volley.directions[1] = turn(facing, second);
    volley.directions[2] = turn(facing, third);
    return volley;
}

// Whole degrees in the opening; below one degree there are none to draw from.
int wholeDegrees(float fullAngle)
{
    const float magnitude = std::fabs(fullAngle);
    // Written as a negated comparison so that NaN, which fails every comparison, also gives 0.
    if (!(magnitude >= 1.f))
        return 0;
    // Capped before the cast, since converting a float too large for int is undefined.
    return static_cast<int>(std::fmin(magnitude, widestRandomOpening));
}
} // namespace

const char* patternName(Pattern pattern)
{
    switch (pattern)
    {
    case Pattern::Wave: return "Wave";
    case Pattern::Line: return "Line";
    case Pattern::Sweep: return "Sweep";
    case Pattern::Aiming: return "Aiming";
    case Pattern::Multiline: return "Multiline";
    case Pattern::Multisweep: return "Multisweep";
    case Pattern::Random: return "Random";
    case Pattern::Spiral: return "Spiral";
    case Pattern::Multispiral: return "Multispiral";
    }
    return "Unknown";
}

std::size_t bulletsPerVolley(Pattern pattern)
{
    switch (pattern)
    {
    case Pattern::Multispiral: return 4;
    case Pattern::Multiline:
    case Pattern::Multisweep: return 3;
    default: return 1;
    }
}

sf::Vector2f turn(sf::Vector2f d, float degrees)
{
    const float phi = degrees * pi / 180.f;
    const float c = std::cos(phi);
    const float s = std::sin(phi);
    // Up, (0, -1), turned by 90 degrees becomes about (1, 0), which is right on the screen.
    return {d.x * c - d.y * s, d.y * c + d.x * s};
}

Volley volleyDirections(Pattern pattern, sf::Vector2f facing, float patternTimer, float patternDuration,
                        float fullAngle, int randomValue, sf::Vector2f toTarget)
{
    const float halfAngle = fullAngle * 0.5f;
    // With an opening of 90 and a duration of 3, one second in gives 90 * 1 / 3 - 45 = -15
    // degrees.
    const float sweep = fullAngle * patternTimer / patternDuration - halfAngle;
    const float spiral = 360.f * patternTimer / patternDuration - halfAngle;
    switch (pattern)
    {
    case Pattern::Wave:
    {
        const float half = patternDuration / 2.f;
        // The time runs up to the half and back down: with an opening of 90 and a duration of 4,
        // the angle is -45 at 0, 0 at 1, 45 at 2 and 0 again at 3.
        const float u = patternTimer < half ? patternTimer : patternDuration - patternTimer;
        return stack(turn(facing, fullAngle * (u / half) - halfAngle));
    }
    case Pattern::Line: return stack(facing);
    case Pattern::Sweep: return stack(turn(facing, sweep));
    case Pattern::Aiming: return stack(normalize(toTarget));
    case Pattern::Multiline: return spread(facing, -halfAngle / 2.f, 0.f, halfAngle / 2.f);
    // The middle bullet comes first, then the two a quarter of the opening to either side.
    case Pattern::Multisweep: return spread(facing, sweep, sweep - halfAngle / 2.f, sweep + halfAngle / 2.f);
    case Pattern::Random:
    {
        const int degrees = wholeDegrees(fullAngle);
        // The check keeps the remainder from dividing by zero. With an opening of 90, a random 137
        // leaves 47, so the turn is 2 degrees.
        const int offset = degrees > 0 ? randomValue % degrees : 0;
        return stack(turn(facing, static_cast<float>(offset) - halfAngle));
    }
    case Pattern::Spiral: return stack(turn(facing, spiral));
    case Pattern::Multispiral: return stack(turn(facing, spiral), bulletsPerVolley(Pattern::Multispiral));
    }
    return {};
}

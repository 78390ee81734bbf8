// Widths of the four sides of a border or a padding, in pixels.
#pragma once

namespace gui
{
struct Outline
{
    constexpr Outline() = default;
    constexpr Outline(float all) : left(all), top(all), right(all), bottom(all) {}
    constexpr Outline(float left, float top, float right, float bottom)
        : left(left), top(top), right(right), bottom(bottom)
    {
    }

    float left = 0.f;
    float top = 0.f;
    float right = 0.f;
    float bottom = 0.f;
};
} // namespace gui

/*
 * Draws a burst that depends only on its age. The constructor fixes a square of twice the reach
 * around the centre point, and draw turns the age into a progress from 0 to 1 that sets the sizes,
 * distances and opacity. Drawing does not advance the age, so the owner has to call setAge for the
 * burst to move.
 */
#include "states/KnockoutBurst.hpp"

#include "gui/Renderers.hpp"

#include <SFML/Graphics/CircleShape.hpp>
#include <SFML/Graphics/RenderTarget.hpp>

#include <algorithm>
#include <cmath>

namespace
{
constexpr int sparkCount = 12;
constexpr float pi = 3.14159265f;
const sf::Color flash(255, 236, 170);
const sf::Color spark(255, 140, 60);
} // namespace

KnockoutBurst::KnockoutBurst(sf::Vector2f centre) : Widget(std::make_unique<gui::WidgetRenderer>())
{
    setSize(sf::Vector2f(2.f * reach, 2.f * reach));
    setPosition(centre - sf::Vector2f(reach, reach));
}

std::shared_ptr<KnockoutBurst> KnockoutBurst::create(sf::Vector2f centre)
{
    return std::make_shared<KnockoutBurst>(centre);
}

void KnockoutBurst::draw(sf::RenderTarget& target, sf::RenderStates states) const
{
    // Keeps progress between 0 and 1, so the opacity below stays within a byte.
    if (age >= lifetime || age < 0.f)
        return;
    const float progress = age / lifetime;
    // Fast at first, slowing down: an explosion, not a steady spread.
    const float spread = 1.f - (1.f - progress) * (1.f - progress);
    const auto fade = static_cast<sf::Uint8>(255.f * (1.f - progress));

    // Halfway, at age 0.4, spread is 0.75 and the radius 16 + 80 * 0.75 = 76; it ends near 96,
    // which fits in the reach even with the outline.
    const float ringRadius = 16.f + (reach - 30.f) * spread;
    sf::CircleShape ring(ringRadius, 48);
    ring.setOrigin(ringRadius, ringRadius);
    ring.setPosition(reach, reach);
    ring.setFillColor(sf::Color(flash.r, flash.g, flash.b, static_cast<sf::Uint8>(fade / 3)));
    ring.setOutlineThickness(6.f * (1.f - progress) + 1.f);
    ring.setOutlineColor(sf::Color(flash.r, flash.g, flash.b, fade));
    target.draw(ring, states);

    const float sparkRadius = 6.f * (1.f - progress) + 1.f;
    sf::CircleShape dot(sparkRadius, 10);
    dot.setOrigin(sparkRadius, sparkRadius);
    dot.setFillColor(sf::Color(spark.r, spark.g, spark.b, fade));
    for (int i = 0; i < sparkCount; ++i)
    {
        const float angle = 2.f * pi * static_cast<float>(i) / sparkCount;
        // The cap keeps a spark's outer edge within the reach.
        const float distance = std::min(reach - sparkRadius, 20.f + (reach - 20.f) * spread);
        dot.setPosition(reach + distance * std::cos(angle), reach + distance * std::sin(angle));
        target.draw(dot, states);
    }
}

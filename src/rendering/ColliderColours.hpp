// The colours of the collider overlay, chosen by the program: each body's outlines take the
// colour of the first entry whose bits meet the body's category, or the fallback.
#pragma once

#include <SFML/Graphics/Color.hpp>

#include <cstdint>
#include <utility>
#include <vector>

struct ColliderColours
{
    std::vector<std::pair<std::uint32_t, sf::Color>> byCategory;
    sf::Color otherwise = sf::Color::Yellow;

    sf::Color colourOf(std::uint32_t category) const
    {
        for (const auto& [bits, colour] : byCategory)
            if (category & bits)
                return colour;
        return otherwise;
    }
};

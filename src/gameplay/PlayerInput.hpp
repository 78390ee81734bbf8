// What one player asks of one step of a match, as plain data: where to go, whether to dash and
// whether deflect is held. The player's devices fill it in; so could a replay, a network peer
// or a computer player, and the match cannot tell them apart.
#pragma once

#include <SFML/System/Vector2.hpp>

#include <array>
#include <cstddef>

struct PlayerInput
{
    // Each coordinate in -1 ... 1: keys give a unit heading, a stick its position.
    sf::Vector2f direction;
    // A press since the previous step: a tap between two steps still counts once.
    bool dash = false;
    bool deflect = false;

    bool operator==(const PlayerInput& other) const
    {
        return direction == other.direction && dash == other.dash && deflect == other.deflect;
    }
    bool operator!=(const PlayerInput& other) const { return !(*this == other); }
};

// The players' seats of a match; a player's input sits at its player index.
constexpr std::size_t maxPlayers = 4;
using MatchInputs = std::array<PlayerInput, maxPlayers>;

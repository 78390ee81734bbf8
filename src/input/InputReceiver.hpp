// The part of a player's behaviour component the InputManager needs: which player index the
// object stands for. The player list is in map order, so input is routed by this, not by position.
#pragma once

#include <cstdint>

class InputReceiver
{
public:
    virtual ~InputReceiver() = default;
    virtual std::int32_t getPlayerIndex() const = 0;
};

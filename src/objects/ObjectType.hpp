// Type flags of game objects: a bit set that says what an object is and which states,
// registries and collision rules it takes part in.
#pragma once

#include <cstdint>

enum ObjectType : std::uint32_t
{
    Menu = 0x001,
    Level = 0x002,
    Player = 0x004,
    Bullet = 0x010,
    Spawner = 0x020,
    Blocker = 0x040,
    Background = 0x100,
    Foreground = 0x200
};

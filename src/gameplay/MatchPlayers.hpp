// Which of the arena's players take part in a match: those whose player index is below the
// player count. The others are put aside, inactive, so nothing draws, hits, aims at or scores
// them, and the registry's player list leaves them out.
#pragma once

#include <cstdint>

class GameObjectRegistry;

void choosePlayers(GameObjectRegistry& objects, std::int32_t count);

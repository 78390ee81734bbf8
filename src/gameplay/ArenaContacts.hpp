// Which of the arena's bodies meet and how: players bounce off each other and off blockers, and
// hear of the bullets that touch them; bullets and blockers meet nothing else. A body's category
// is its owner's type's share of the Player, Bullet and Blocker flags.
#pragma once

#include "objects/ObjectType.hpp"
#include "physics/ContactRule.hpp"
#include "rendering/ColliderColours.hpp"

#include <cstdint>

enum ArenaCategory : std::uint32_t
{
    PlayerCategory = Player,
    BulletCategory = Bullet,
    BlockerCategory = Blocker
};

const ContactRuleTable& arenaContactRules();
std::uint32_t arenaCategoryOf(std::uint32_t ownerType);
// The categories the arena's rules let a body of the category meet.
std::uint32_t arenaMaskOf(std::uint32_t category);
// The overlay: players green, everything else yellow.
ColliderColours arenaColliderColours();

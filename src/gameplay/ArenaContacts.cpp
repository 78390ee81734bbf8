/*
 * Holds the arena's contact table and derives from it the category and mask bits a body needs, so
 * a change to the rules also reaches the masks.
 */
#include "gameplay/ArenaContacts.hpp"

const ContactRuleTable& arenaContactRules()
{
    static const ContactRuleTable rules = {
        // A bullet only knocks out: the bodies do not push each other.
        {PlayerCategory, BulletCategory, ContactShapes::CircleCircle, false, true, true},
        {PlayerCategory, PlayerCategory, ContactShapes::CircleCircle, true, true},
        {PlayerCategory, BlockerCategory, ContactShapes::CircleBox, true, true},
        {BlockerCategory, PlayerCategory, ContactShapes::BoxCircle, true, true},
    };
    return rules;
}

std::uint32_t arenaCategoryOf(std::uint32_t ownerType)
{
    // Flags outside the three are dropped: Player | Level becomes Player, and a spawner's type
    // leaves 0.
    return ownerType & (PlayerCategory | BulletCategory | BlockerCategory);
}

std::uint32_t arenaMaskOf(std::uint32_t category) { return categoriesMet(arenaContactRules(), category); }

ColliderColours arenaColliderColours() { return {{{PlayerCategory, sf::Color::Green}}, sf::Color::Yellow}; }

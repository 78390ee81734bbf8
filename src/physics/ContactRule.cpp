#include "physics/ContactRule.hpp"

std::uint32_t categoriesMet(const ContactRuleTable& rules, std::uint32_t category)
{
    std::uint32_t met = 0;
    for (const ContactRule& rule : rules)
    {
        // A rule checks both orders of the walk, so either side of it may meet the other.
        if (category & rule.categoryA)
            met |= rule.categoryB;
        if (category & rule.categoryB)
            met |= rule.categoryA;
    }
    return met;
}

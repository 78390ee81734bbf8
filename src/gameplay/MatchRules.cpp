/*
 * Turns the rules into text and hashes that text, so two rule sets match when their written values
 * do: a step of 0.015625 gives "stepSeconds 0.015625" and a line break.
 */
#include "gameplay/MatchRules.hpp"

#include "base/Hash.hpp"

#include <cstdio>

namespace
{
// Nine significant digits tell every float from its neighbours.
std::string exact(float value)
{
    char text[32];
    std::snprintf(text, sizeof text, "%.9g", static_cast<double>(value));
    return text;
}
} // namespace

std::string describeRules(const MatchRules& rules) { return "stepSeconds " + exact(rules.stepSeconds) + "\n"; }

std::uint64_t matchRulesHash(const MatchRules& rules)
{
    const std::string text = describeRules(rules);
    return hashBytes(text.data(), text.size());
}

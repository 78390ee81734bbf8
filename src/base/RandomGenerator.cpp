#include "base/RandomGenerator.hpp"

namespace
{
constexpr std::uint32_t ringSize = 34;
// The generator's warm-up: the first outputs of a fresh seed are drawn and dropped.
constexpr int discarded = 310;
} // namespace

void RandomGenerator::reseed(std::uint32_t seed)
{
    // The seed spreads over the first 31 values by the minimal standard generator.
    std::int32_t word = seed == 0 ? 1 : static_cast<std::int32_t>(seed);
    state.ring[0] = static_cast<std::uint32_t>(word);
    for (std::uint32_t i = 1; i < 31; ++i)
    {
        const std::int32_t high = word / 127773;
        const std::int32_t low = word % 127773;
        word = 16807 * low - 2836 * high;
        if (word < 0)
            word += 2147483647;
        state.ring[i] = static_cast<std::uint32_t>(word);
    }
    for (std::uint32_t i = 31; i < ringSize; ++i)
        state.ring[i] = state.ring[i - 31];
    state.position = 0;
    for (int i = 0; i < discarded; ++i)
        next();
}

int RandomGenerator::next()
{
    // Each value is the sum of the ones 31 and 3 places back; the output drops its lowest bit.
    const std::uint32_t at = state.position;
    const std::uint32_t value = state.ring[(at + ringSize - 31) % ringSize] +
                                state.ring[(at + ringSize - 3) % ringSize];
    state.ring[at] = value;
    state.position = (at + 1) % ringSize;
    return static_cast<int>(value >> 1);
}

void RandomGenerator::setState(const State& value)
{
    state = value;
    state.position %= ringSize;
}

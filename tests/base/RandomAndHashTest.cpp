/*
 * Checks that random draws can be repeated and that the hash reacts to small changes. The
 * generator is run side by side with the C library's rand, then stopped and resumed from a saved
 * state. The hash is given inputs that differ by one bit, by one byte of length or by the seed
 * alone.
 */
#include "base/Hash.hpp"
#include "base/RandomGenerator.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

TEST(RandomGenerator, DrawsWhatTheCLibraryDrawsForTheSameSeed)
{
    for (const std::uint32_t seed : {1u, 2u, 12345u, 4000000000u})
    {
        // The generator has a state of its own, while srand resets the one the whole process
        // shares; seeding both here starts them level.
        RandomGenerator generator(seed);
        std::srand(seed);
        for (int i = 0; i < 2000; ++i)
            ASSERT_EQ(generator.next(), std::rand()) << "seed " << seed << ", draw " << i;
    }
}

TEST(RandomGenerator, GoesOnFromARestoredState)
{
    RandomGenerator generator(7);
    // One draw first, so that the saved state is no longer that of a fresh seed.
    generator.next();
    const RandomGenerator::State saved = generator.getState();
    const int first = generator.next();
    const int second = generator.next();
    // Seeded differently on purpose: setState has to replace all of the state for the draws to
    // match.
    RandomGenerator other(99);
    other.setState(saved);
    EXPECT_EQ(other.next(), first);
    EXPECT_EQ(other.next(), second);
}

TEST(Hash, IsStableAndTellsNearlyEqualBytesApart)
{
    const std::string text = "The same match every time, from the first step to the last one.";
    // Files store these hashes: the function must never change.
    EXPECT_EQ(hashBytes(text.data(), text.size()), 0x9a692b4cf8564c2dULL);
    EXPECT_EQ(hashBytes(nullptr, 0), 0x0409638ee2bde459ULL);
    for (std::size_t size = 0; size < text.size(); ++size)
    {
        std::string changed = text.substr(0, size + 1);
        // Flips the lowest bit of the last byte, at each length in turn, so that the tail of the
        // input is tested for each possible remainder.
        changed[size] ^= 1;
        EXPECT_NE(hashBytes(text.data(), size + 1), hashBytes(changed.data(), size + 1)) << size;
        EXPECT_NE(hashBytes(text.data(), size), hashBytes(text.data(), size + 1)) << size;
    }
    EXPECT_NE(hashBytes(text.data(), text.size(), 1), hashBytes(text.data(), text.size(), 2));
}

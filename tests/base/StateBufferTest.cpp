/*
 * Checks how program state is packed into bytes, read back and compared. A StateWriter appends
 * values to a byte vector and a StateReader takes them out in the same order, failing once the
 * bytes run out. The writer can also note where named parts begin, which lets firstDifference say
 * in words where two states diverge. Tests of the random generator and the hash accompany these.
 */
#include "base/Hash.hpp"
#include "base/RandomGenerator.hpp"
#include "base/StateBuffer.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

TEST(RandomGenerator, DrawsWhatTheCLibraryDrawsForTheSameSeed)
{
    for (const std::uint32_t seed : {1u, 2u, 12345u, 4000000000u})
    {
        RandomGenerator generator(seed);
        std::srand(seed);
        // A long run, so that a slip in the generator's state has time to show in a later draw.
        for (int i = 0; i < 2000; ++i)
            ASSERT_EQ(generator.next(), std::rand()) << "seed " << seed << ", draw " << i;
    }
}

TEST(RandomGenerator, GoesOnFromARestoredState)
{
    RandomGenerator generator(7);
    generator.next();
    const RandomGenerator::State saved = generator.getState();
    const int first = generator.next();
    const int second = generator.next();
    // The seed 99 must leave no trace once the saved state is set.
    RandomGenerator other(99);
    other.setState(saved);
    EXPECT_EQ(other.next(), first);
    EXPECT_EQ(other.next(), second);
}

TEST(StateBuffer, ReadsBackWhatWasWrittenAndFailsPastTheEnd)
{
    std::vector<unsigned char> bytes;
    {
        // The inner scope ends the writer's life before the size of the vector is checked.
        StateWriter writer(bytes);
        writer.write(std::int32_t(-5));
        writer.write(2.5f);
        writer.write(true);
    }
    // Four bytes for the integer, four for the float and one for the bool, with no padding or type
    // marks between them.
    EXPECT_EQ(bytes.size(), 9u);

    StateReader reader(bytes);
    std::int32_t number = 0;
    float real = 0.f;
    bool flag = false;
    // The bytes carry no types, so the reads must follow the order of the writes.
    ASSERT_TRUE(reader.read(number) && reader.read(real) && reader.read(flag));
    EXPECT_EQ(number, -5);
    EXPECT_EQ(real, 2.5f);
    EXPECT_TRUE(flag);
    EXPECT_TRUE(reader.atEnd());
    // A read past the end leaves its target alone, so number keeps -5, and the reader stays marked
    // as failed.
    EXPECT_FALSE(reader.read(number));
    EXPECT_EQ(number, -5);
    EXPECT_FALSE(reader.good());
}

TEST(StateBuffer, NamesThePartWhereTwoStatesFirstDiffer)
{
    std::vector<StateWriter::Part> parts;
    // Saves the same small state with a chosen speed. The parts are noted only if a list is
    // passed; the bytes must be the same either way.
    const auto save = [&parts](float speed, std::vector<StateWriter::Part>* noted) {
        std::vector<unsigned char> bytes;
        StateWriter writer(bytes);
        writer.notePartsIn(noted);
        writer.beginPart("clock");
        writer.write(1.f);
        writer.beginObject("Bullet 3");
        writer.beginPart("body");
        writer.write(speed);
        // Only the first size() bytes are copied, as the vector may be longer than what was
        // written while the writer is alive.
        return std::vector<unsigned char>(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(writer.size()));
    };
    const auto first = save(1.f, &parts);
    // Equal states give an empty text.
    EXPECT_EQ(firstDifference(first, save(1.f, nullptr), parts), "");
    // The clock fills bytes 0 to 3 and the speed bytes 4 to 7. In little-endian order 1.f is 00 00
    // 80 3F and 2.f is 00 00 00 40, so they first differ at the third byte, 4 + 2 = 6.
    EXPECT_EQ(firstDifference(first, save(2.f, nullptr), parts), "Bullet 3: body (byte 6)");
}

TEST(Hash, IsStableAndTellsNearlyEqualBytesApart)
{
    const std::string text = "The same match every time, from the first step to the last one.";
    // Files store these hashes: the function must never change.
    EXPECT_EQ(hashBytes(text.data(), text.size()), 0x9fe0bd58cb6d2383ULL);
    EXPECT_EQ(hashBytes(nullptr, 0), 0xef46db3751d8e999ULL);
    // Each round hashes one byte more, so that short inputs and those ending between whole blocks
    // are covered as well.
    for (std::size_t size = 0; size < text.size(); ++size)
    {
        std::string changed = text.substr(0, size + 1);
        changed[size] ^= 1;
        EXPECT_NE(hashBytes(text.data(), size + 1), hashBytes(changed.data(), size + 1)) << size;
        EXPECT_NE(hashBytes(text.data(), size), hashBytes(text.data(), size + 1)) << size;
    }
    EXPECT_NE(hashBytes(text.data(), text.size(), 1), hashBytes(text.data(), text.size(), 2));
}

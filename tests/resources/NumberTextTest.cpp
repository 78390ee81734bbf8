/*
 * Table-driven checks of readInteger and readFloat, which return a NumberText result and hand the
 * number back through a reference. Both tests walk an array of cases, call the reader on each text
 * and compare result and number, printing the text on a mismatch.
 */
#include "resources/NumberText.hpp"

#include <gtest/gtest.h>

TEST(NumberText, IntegersReadTheirPrefixWithinThirtyTwoBits)
{
    struct Case
    {
        const char* text;
        NumberText result;
        std::int32_t value;
    };
    // Reading stops at the first character that doesn't fit, so "12.7" gives 12 and "7px" gives 7.
    // The limits are tried from both sides: 2147483647 is read, 2147483648 is out of range.
    const Case cases[] = {
        {"12", NumberText::Read, 12},
        {" \t-3", NumberText::Read, -3},
        {"+5", NumberText::Read, 5},
        {"12.7", NumberText::Read, 12},
        {"7px", NumberText::Read, 7},
        {"2147483647", NumberText::Read, 2147483647},
        {"-2147483648", NumberText::Read, -2147483647 - 1},
        {"", NumberText::NoNumber, 0},
        {"abc", NumberText::NoNumber, 0},
        {"-", NumberText::NoNumber, 0},
        {"- 1", NumberText::NoNumber, 0},
        {"2147483648", NumberText::OutOfRange, 0},
        {"-2147483649", NumberText::OutOfRange, 0},
        {"99999999999999999999999", NumberText::OutOfRange, 0},
    };
    for (const auto& testCase : cases)
    {
        std::int32_t value = 0;
        EXPECT_EQ(readInteger(testCase.text, value), testCase.result) << testCase.text;
        // Refused texts expect 0, so neither a partial nor a clamped number may come back.
        EXPECT_EQ(value, testCase.value) << testCase.text;
    }
}

TEST(NumberText, FloatsReadTheirPrefixLikeStof)
{
    struct Case
    {
        const char* text;
        NumberText result;
        float value;
    };
    // 1e40 is beyond the largest float, about 3.4e38, and must leave 0 rather than infinity.
    const Case cases[] = {
        {"1.5", NumberText::Read, 1.5f},       {" -2e3", NumberText::Read, -2000.f}, {"3abc", NumberText::Read, 3.f},
        {".25", NumberText::Read, 0.25f},      {"abc", NumberText::NoNumber, 0.f},   {"", NumberText::NoNumber, 0.f},
        {"1e40", NumberText::OutOfRange, 0.f},
    };
    for (const auto& testCase : cases)
    {
        float value = 0.f;
        EXPECT_EQ(readFloat(testCase.text, value), testCase.result) << testCase.text;
        EXPECT_FLOAT_EQ(value, testCase.value) << testCase.text;
    }
}

/*
 * Evaluates layouts built from numbers, text and arithmetic against a parent's size. One test
 * walks a table of expressions and expected results, while the other feeds in unreadable text and
 * expects zero and a logged error.
 */
#include "gui/Layout.hpp"

#include "support/LogCapture.hpp"

#include <gtest/gtest.h>

namespace
{
using gui::Layout;

struct LayoutCase
{
    const char* name;
    Layout layout;
    float parentSize;
    float expected;
};

// Percentages refer to parentSize: "100%" - 20 against 300 gives 280. Constants ignore it, so (500
// - 32) * 2 / 4 is 234 even for a parent of 0. Dividing by zero gives 0, not infinity.
TEST(Layout, EvaluatesNumbersPercentagesAndArithmeticAgainstTheParent)
{
    const LayoutCase cases[] = {
        {"int", Layout(42), 500.f, 42.f},
        {"zero literal", Layout(0), 500.f, 0.f},
        {"number text", Layout("12.5"), 500.f, 12.5f},
        {"blanks around", Layout("  7 "), 500.f, 7.f},
        {"full percentage", Layout("100%"), 300.f, 300.f},
        {"half percentage", Layout("50%"), 300.f, 150.f},
        {"percentage minus constant", Layout("100%") - 20, 300.f, 280.f},
        {"constant plus percentage", Layout(10) + "10%", 100.f, 20.f},
        {"percentage times constant", Layout("25%") * 2, 400.f, 200.f},
        {"percentage divided", Layout("100%") / 4, 2000.f, 500.f},
        {"constants fold", (Layout(500) - 32) * 2 / 4, 0.f, 234.f},
        {"negated", -Layout("10%"), 100.f, -10.f},
        {"divided by zero", Layout(5) / 0, 100.f, 0.f},
        {"percentage divided by zero", Layout("50%") / Layout("0%"), 100.f, 0.f},
    };
    for (const auto& c : cases)
        EXPECT_FLOAT_EQ(c.layout.evaluate(c.parentSize), c.expected) << c.name;
}

TEST(Layout, BadTextLogsOneErrorAndReadsAsZero)
{
    for (const char* text : {"abc", "", "%", "10%%", "5 px", "1e", "50 %x"})
    {
        // A fresh capture for each text, so that errors from earlier ones are not counted.
        LogCapture log;
        const Layout layout(text);
        EXPECT_FLOAT_EQ(layout.evaluate(100.f), 0.f) << text;
        ASSERT_EQ(log.messages().size(), 1u) << text;
        EXPECT_EQ(log.messages()[0], std::string("[ERROR][Layout]Invalid layout \"") + text + "\"");
    }
}
} // namespace

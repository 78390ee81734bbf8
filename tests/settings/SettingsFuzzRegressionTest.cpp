// Inputs the settings fuzzer found, kept so the faults stay fixed without running the fuzzer.
#include "settings/SettingsFile.hpp"

#include <gtest/gtest.h>

TEST(SettingsFuzzRegression, RewriteKeepsEntriesAndIsStableWithStrayCarriageReturns)
{
    // Files that went through two CR LF conversions end their lines in CR CR LF.
    const std::string texts[] = {
        "\r\r",
        "k = v\r\r\n",
        "# note\r\r\r\nfps = 30\r\r",
        "a = b\rc\r\n",
    };
    for (const auto& text : texts)
    {
        SettingsFile first;
        first.readText(text);
        const auto rewritten = first.rewriteText(text);
        SettingsFile second;
        second.readText(rewritten);
        EXPECT_EQ(second.getEntries(), first.getEntries()) << testing::PrintToString(text);
        EXPECT_EQ(second.rewriteText(rewritten), rewritten) << testing::PrintToString(text);
    }

    SettingsFile file;
    file.readText("k = v\r\r\nm = a\rb\r\n");
    const SettingsFile::Entries expected = {{"k", "v"}, {"m", "a\rb"}};
    EXPECT_EQ(file.getEntries(), expected);
}

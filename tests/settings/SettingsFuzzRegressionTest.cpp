// Inputs the settings fuzzer found, kept so the faults stay fixed without running the fuzzer.
#include "settings/SettingsFile.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <string>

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

// A key may itself start with the bytes of a byte-order mark; the mark a file starts with is
// skipped, so such a key must survive a rewrite with and without the old text.
TEST(SettingsFuzzRegression, AKeyStartingWithAByteOrderMarkSurvivesEveryRewrite)
{
    const std::string mark = "\xEF\xBB\xBF";
    // The last one's first line loses its carriage returns in the rewrite and then starts with the mark.
    for (const std::string& text : {mark + mark + "# Torvan#eT# Torvan#eToe e", mark + "x = 1\n" + mark + "y = 2\n",
                                    std::string(26, '\r') + mark + "width = 12\n# a comment\n"})
    {
        SettingsFile first;
        first.readText(text);
        for (const auto& old : {std::optional<std::string>(text), std::optional<std::string>()})
        {
            SettingsFile second;
            second.readText(first.rewriteText(old));
            EXPECT_EQ(second.getEntries(), first.getEntries())
                << testing::PrintToString(text) << (old ? " with" : " without") << " the old text";
        }
    }
}

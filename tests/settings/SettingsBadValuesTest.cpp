// Settings the game cannot use as they stand: window sizes no window can have, a volume above
// the top, and a rewrite that cannot reach the disk. Each is one error line, and the game goes on.
#include "SettingsTestSupport.hpp"
#include "settings/SettingsManager.hpp"
#include "support/LogCapture.hpp"

#include <gtest/gtest.h>

#include <functional>

namespace
{
// Starts the tests from the real shipped file. TORVANE_SOURCE_DIR has to be a string literal, as
// it is joined to the path at compile time. A file that cannot be opened gives an empty string.
std::string shippedSettings()
{
    std::ifstream stream(TORVANE_SOURCE_DIR "/config/settings.default.txt", std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(stream)), std::istreambuf_iterator<char>());
}

// rfind() from position 0 can match just at the start, so a message that mentions [ERROR] further
// on is left out.
std::vector<std::string> errorLines(const LogCapture& log)
{
    std::vector<std::string> errors;
    for (const auto& message : log.messages())
        if (message.rfind("[ERROR]", 0) == 0)
            errors.push_back(message);
    return errors;
}
} // namespace

class SettingsBadValues : public SettingsFolder
{
protected:
    LogCapture log;
};

TEST_F(SettingsBadValues, OutOfRangeNumbersAreReportedAndReplaced)
{
    // The range ends 1, 16384, 100 and 4 pass without an error. Replacements differ by setting: a
    // volume of 500 drops to the top, 100, while 5 players become 1 and not 4. The error quotes
    // the text as written, so 16385px keeps its px, and 99999999999 is shown whole although it
    // does not fit 32 bits.
    const struct
    {
        const char* line;
        // Gives each setting as a number, so plain fields, getVolume() and the cast scaling value
        // fit one table.
        std::function<std::int32_t(Settings&)> field;
        std::int32_t expected;
        const char* error; // nullptr: the value is fine
    } cases[] = {
        {"width = 0", [](Settings& s) { return s.width; }, 720,
         "Setting \"width\" is out of range (1 to 16384): 0; using 720"},
        {"height = 99999999999", [](Settings& s) { return s.height; }, 480,
         "Setting \"height\" is out of range (1 to 16384): 99999999999; using 480"},
        {"width = 16385px", [](Settings& s) { return s.width; }, 720,
         "Setting \"width\" is out of range (1 to 16384): 16385px; using 720"},
        {"width = 16384", [](Settings& s) { return s.width; }, 16384, nullptr},
        {"height = 1", [](Settings& s) { return s.height; }, 1, nullptr},
        {"volume = 500", [](Settings& s) { return s.getVolume(); }, 100,
         "Setting \"volume\" is out of range (0 to 100): 500; using 100"},
        {"volume = 100", [](Settings& s) { return s.getVolume(); }, 100, nullptr},
        {"players = 0", [](Settings& s) { return s.playerCount; }, 1,
         "Setting \"players\" is out of range (1 to 4): 0; using 1"},
        {"players = 5", [](Settings& s) { return s.playerCount; }, 1,
         "Setting \"players\" is out of range (1 to 4): 5; using 1"},
        {"players = 4", [](Settings& s) { return s.playerCount; }, 4, nullptr},
        {"scaling = stretch", [](Settings& s) { return static_cast<std::int32_t>(s.scaling); },
         static_cast<std::int32_t>(Scaling::Pixels),
         "Setting \"scaling\" is neither letterbox nor pixels: stretch; using pixels"},
        {"scaling = pixels", [](Settings& s) { return static_cast<std::int32_t>(s.scaling); },
         static_cast<std::int32_t>(Scaling::Pixels), nullptr},
    };
    for (const auto& c : cases)
    {
        log.clear();
        // A later line wins, so the shipped file plus one line changes just that value.
        writeText(path("settings.txt"), shippedSettings() + c.line + "\n");
        Settings settings;
        settings.filePath = path("settings.txt");
        // A bad value does not fail the load; it is replaced and reported.
        ASSERT_TRUE(settings.load()) << c.line;
        EXPECT_EQ(c.field(settings), c.expected) << c.line;
        const auto expectedErrors = c.error
                                        ? std::vector<std::string>{std::string("[ERROR][SettingsManager]") + c.error}
                                        : std::vector<std::string>{};
        // The whole list is compared, so a second error fails the case just as a missing one does.
        EXPECT_EQ(errorLines(log), expectedErrors) << c.line;
    }
}

TEST_F(SettingsBadValues, ShippedFileLetterboxesAndAnOlderFileWithoutScalingKeepsPixels)
{
    std::string older = shippedSettings();
    const std::string line = "scaling = letterbox\n";
    const auto at = older.find(line);
    // erase() throws when given npos, so a shipped file without this exact line has to stop the
    // test here.
    ASSERT_NE(at, std::string::npos);
    older.erase(at, line.size());
    const struct
    {
        std::string text;
        Scaling scaling;
        bool keptLine; // the rewrite refreshes the file's own lines and adds none
    } cases[] = {{shippedSettings(), Scaling::Letterbox, true}, {older, Scaling::Pixels, false}};
    for (const auto& c : cases)
    {
        writeText(path("settings.txt"), c.text);
        Settings settings;
        settings.filePath = path("settings.txt");
        ASSERT_TRUE(settings.load());
        EXPECT_EQ(settings.scaling, c.scaling);
        ASSERT_TRUE(settings.save());
        EXPECT_EQ(readText(path("settings.txt")).find("scaling = letterbox") != std::string::npos, c.keptLine);
        // A second object reads the file back, so the value comes from disk and not from the first
        // object's memory.
        Settings again;
        again.filePath = path("settings.txt");
        ASSERT_TRUE(again.load());
        EXPECT_EQ(again.scaling, c.scaling);
    }
    // The log runs over both cases, so this also shows that a missing scaling line is no error.
    EXPECT_EQ(errorLines(log), std::vector<std::string>{});
}

TEST_F(SettingsBadValues, AFailedRewriteIsLoggedAsWellAsPrinted)
{
    // The file's folder goes away between start-up and shut-down, so no new file can be made.
    const auto inner = folder / "gone";
    std::filesystem::create_directories(inner);
    const auto file = (inner / "settings.txt").string();
    writeText(file, shippedSettings());
    Settings settings;
    settings.filePath = file;
    ASSERT_TRUE(settings.load());
    std::filesystem::remove_all(inner);
    // Cleared after the good load, so the log holds just what save() reports.
    log.clear();

    StandardErrorCapture error;
    EXPECT_FALSE(settings.save());
    // The failure is told twice: with the path on standard error, and in a shorter line in the
    // log.
    EXPECT_EQ(error.text(), "Error: Unable to open settings file \"" + file + "\" for writing!\n");
    EXPECT_EQ(errorLines(log), std::vector<std::string>{"[ERROR][SettingsManager]Couldn't save settings file!"});
    // The failed save must not bring the folder back.
    EXPECT_FALSE(std::filesystem::exists(inner));
}

/*
 * Puts the Settings record through its text file: a test writes settings text into a folder of its
 * own, loads it and checks fields, bindings and log lines, or changes the loaded record, saves it
 * and compares the file as a whole. A load succeeds only when all 24 bindings are there, so
 * bindingLines supplies them and a case adds just the lines it is about. loadText joins the steps
 * in the order they need: write the file, point the record at it, load. The log capture belongs to
 * the fixture and so gathers lines across all loads of one test.
 */
#include "SettingsTestSupport.hpp"
#include "settings/SettingsManager.hpp"
#include "support/LogCapture.hpp"

#include <gtest/gtest.h>

#include <SFML/Window/Keyboard.hpp>

#include <algorithm>
#include <array>
#include <climits>
#include <functional>
#include <set>

namespace
{
// The order has to match the columns of the key table in bindingLines, which uses one index for
// both.
const char* const actionNames[] = {"up", "left", "down", "right", "deflect", "dash"};

// The 24 binding lines, each player with keys of its own.
std::string bindingLines()
{
    // One row per player and one column per action, so keys[1][4] becomes "player2.deflect =
    // RControl". The names must stay distinct, because the swap test ends by checking that no key
    // is bound twice, and several tests search for these exact lines.
    const char* const keys[4][6] = {{"W", "A", "S", "D", "Q", "LShift"},
                                    {"Up", "Left", "Down", "Right", "RControl", "RShift"},
                                    {"I", "J", "K", "L", "U", "O"},
                                    {"Numpad8", "Numpad4", "Numpad5", "Numpad6", "Numpad7", "Numpad9"}};
    std::string text;
    for (int player = 0; player < 4; ++player)
        for (int action = 0; action < 6; ++action)
            text += "player" + std::to_string(player + 1) + "." + actionNames[action] + " = " + keys[player][action] +
                    "\n";
    return text;
}

// Works on its own copy, so the caller's text stays whole for the next case. When the line isn't
// found the text comes back unchanged, so a case built from a misspelt line would still hold every
// binding.
std::string withoutLine(std::string text, const std::string& line)
{
    const auto at = text.find(line + "\n");
    if (at != std::string::npos)
        text.erase(at, line.size() + 1);
    return text;
}
} // namespace

// Adds a settings path and a log capture to the per-test folder. The test framework builds a new
// fixture object for each test, so neither files nor log lines carry over from one test to the
// next.
class SettingsLoad : public SettingsFolder
{
protected:
    // Loads a fresh record from the given file text.
    bool loadText(Settings& settings, const std::string& text)
    {
        writeText(file(), text);
        // load takes no argument and reads whatever filePath names, so the path has to be set on
        // each new record first.
        settings.filePath = file();
        return settings.load();
    }
    std::string file() const { return path("settings.txt"); }
    LogCapture log;
};

TEST_F(SettingsLoad, ReadsTheShippedDefaults)
{
    Settings settings;
    // Loads a copy, so the test works on a file in its own folder and leaves the one in the source
    // tree alone. The macro has to expand to a string literal, as the path is joined to it at
    // compile time.
    writeText(file(), readText(TORVANE_SOURCE_DIR "/config/settings.default.txt"));
    settings.filePath = file();
    ASSERT_TRUE(settings.load());
    EXPECT_EQ(settings.width, 1920);
    EXPECT_EQ(settings.height, 1080);
    EXPECT_EQ(settings.frameRateLimit, 60);
    EXPECT_FALSE(settings.getFullscreen());
    EXPECT_EQ(settings.playerCount, 2);
    EXPECT_EQ(settings.getVolume(), 40);
    EXPECT_EQ(settings.getBinding("player1", "up"), sf::Keyboard::W);
    EXPECT_EQ(settings.getBinding("player2", "deflect"), sf::Keyboard::RControl);
    EXPECT_EQ(settings.getBinding("player4", "dash"), sf::Keyboard::Numpad9);
    // Compares the whole log, so an additional warning fails the test as surely as a missing or
    // misplaced line.
    EXPECT_EQ(log.messages(), (std::vector<std::string>{
                                  "[INFO][SettingsManager]Player 1 uses Controller: FALSE",
                                  "[INFO][SettingsManager]Player 2 uses Controller: FALSE",
                                  "[INFO][SettingsManager]Player 3 uses Controller: FALSE",
                                  "[INFO][SettingsManager]Player 4 uses Controller: FALSE",
                                  "[INFO][SettingsManager]Loaded settings file",
                              }));

    // All 24 keys are distinct and none is Escape or Space, which the game uses itself.
    std::set<std::int32_t> keys;
    for (const char* player : {"player1", "player2", "player3", "player4"})
        for (const char* action : actionNames)
            keys.insert(settings.getBinding(player, action));
    // The set drops duplicates: 4 players times 6 actions give 24 entries only if no two actions
    // share a key.
    EXPECT_EQ(keys.size(), 24u);
    EXPECT_EQ(keys.count(sf::Keyboard::Escape) + keys.count(sf::Keyboard::Space), 0u);
}

namespace
{
// One row of the table below: the lines put in front of the bindings, a reader for the field they
// concern, and the value it must have after the load.
struct FieldCase
{
    std::string lines;
    std::function<std::int64_t(Settings&)> field;
    std::int64_t expected;
};

// The readers widen their fields to 64 bits, and the full-screen flag becomes 0 or 1, so a single
// table can hold them all.
std::int64_t width(Settings& s) { return s.width; }
std::int64_t fps(Settings& s) { return s.frameRateLimit; }
std::int64_t players(Settings& s) { return s.playerCount; }
std::int64_t volume(Settings& s) { return s.getVolume(); }
std::int64_t fullscreen(Settings& s) { return s.getFullscreen(); }
} // namespace

TEST_F(SettingsLoad, ReadsEachFieldOrKeepsItsInitialValue)
{
    // Only the exact text TRUE switches a flag on; even a trailing space makes it false. Numbers
    // are read from their leading digits, so "1280px" gives 1280, while a sign, a letter or
    // nothing at all keeps the initial 720. Too large a number is clamped: 4294967296 is 2^32 and
    // would turn into 0 if it wrapped to 32 bits, so that row tells clamping from wrapping. Of two
    // volume lines the last one counts.
    const FieldCase cases[] = {
        {"fullscreen = TRUE\n", fullscreen, 1},
        {"fullscreen = true\n", fullscreen, 0},
        {"fullscreen = yes\n", fullscreen, 0},
        {"fullscreen = TRUE \n", fullscreen, 0},
        {"width = 1280px\n", width, 1280},
        {"width=1280\n", width, 1280},
        {"width = 007\n", width, 7},
        {"", width, 720},
        {"width = abc\n", width, 720},
        {"width = -5\n", width, 720},
        {"width = +5\n", width, 720},
        {"width =\n", width, 720},
        {"fps = 99999999999999999999\n", fps, INT32_MAX},
        {"fps = 4294967296\n", fps, INT32_MAX},
        {"fps = 30\n", fps, 30},
        {"", fps, 60},
        {"players = 3\n", players, 3},
        {"", players, 1},
        {"volume = 40\nvolume = 70\n", volume, 70},
        {"volume = 0\n", volume, 0},
        {"volume = 100\n", volume, 100},
        {"volume = 101\n", volume, 100},
        {"volume = 4294967296\n", volume, 100},
        {"", volume, 1},
    };
    for (const auto& c : cases)
    {
        // A new record for each row, since the rows that expect an initial value would otherwise
        // see what an earlier row loaded.
        Settings settings;
        ASSERT_TRUE(loadText(settings, c.lines + bindingLines())) << c.lines;
        EXPECT_EQ(c.field(settings), c.expected) << c.lines;
    }
}

TEST_F(SettingsLoad, AMissingControllerLineTakesThePreviousPlayersFlag)
{
    // In the third row player 2 has no line and takes TRUE from player 1, and player 4 takes FALSE
    // from player 3. In the last row player 1 has nobody before it and stays false, player 3 takes
    // TRUE from player 2, and player 4 is false because its lower-case value is present but isn't
    // TRUE.
    const std::pair<std::string, std::array<bool, 4>> cases[] = {
        {"", {false, false, false, false}},
        {"player1.useController = TRUE\n", {true, true, true, true}},
        {"player1.useController = TRUE\nplayer3.useController = FALSE\n", {true, true, false, false}},
        {"player2.useController = TRUE\nplayer4.useController = true\n", {false, true, true, false}},
    };
    for (const auto& [lines, expected] : cases)
    {
        Settings settings;
        // The rows share one capture; without clearing it, a line logged for an earlier row could
        // satisfy the check for this one.
        log.clear();
        ASSERT_TRUE(loadText(settings, lines + bindingLines()));
        for (std::size_t player = 0; player < 4; ++player)
        {
            EXPECT_EQ(settings.getUseController(player), expected[player]) << lines << " player " << player;
            const auto text = "Player " + std::to_string(player + 1) +
                              " uses Controller: " + (expected[player] ? "TRUE" : "FALSE");
            EXPECT_TRUE(log.contains("[INFO][SettingsManager]" + text)) << text;
        }
    }
}

TEST_F(SettingsLoad, ABadBindingFailsTheLoadWithOneErrorAndChangesNothing)
{
    const std::string bindings = bindingLines();
    // The first two rows lack a binding. The others append a second line for a key that already
    // has a good one, and as the last line counts, the bad name wins. Names are matched with their
    // case and trailing spaces. The last value is 10 << 20 characters long, 10 MiB, of which the
    // message may quote only the first 40.
    const std::pair<std::string, std::string> cases[] = {
        {withoutLine(bindings, "player1.dash = LShift"), "Missing key binding for player1.dash"},
        {withoutLine(bindings, "player1.up = W"), "Missing key binding for player1.up"},
        {bindings + "player1.dash = Spcae\n", "Unknown key name \"Spcae\" for player1.dash"},
        {bindings + "player3.up = space\n", "Unknown key name \"space\" for player3.up"},
        {bindings + "player2.left =\n", "Unknown key name \"\" for player2.left"},
        {bindings + "player4.dash = Space \n", "Unknown key name \"Space \" for player4.dash"},
        {bindings + "player4.right = " + std::string(10 << 20, 'x') + "\n",
         "Unknown key name \"" + std::string(40, 'x') + "...\" for player4.right"},
    };
    for (const auto& [text, message] : cases)
    {
        Settings settings;
        log.clear();
        // The two lines in front are valid, so the checks below show that a failed load doesn't
        // apply even the good part of a file.
        EXPECT_FALSE(loadText(settings, "width = 1920\nplayer1.useController = TRUE\n" + text));
        const auto messages = log.messages();
        ASSERT_FALSE(messages.empty());
        EXPECT_EQ(messages.back(), "[ERROR][SettingsManager]" + message);
        // rfind with position 0 can match only at the start of the line, which makes it a prefix
        // test.
        EXPECT_EQ(std::count_if(messages.begin(), messages.end(),
                                [](const std::string& line) { return line.rfind("[ERROR]", 0) == 0; }),
                  1);
        EXPECT_FALSE(log.contains("Loaded settings file"));
        EXPECT_EQ(settings.width, 720);
        EXPECT_FALSE(settings.getUseController(0));
        // -1 is what a binding holds before any load. Most rows do contain a valid line for this
        // action, and it still must not get through.
        EXPECT_EQ(settings.getBinding("player1", "up"), -1);
    }
}

TEST_F(SettingsLoad, AnUnreadableFileFailsTheLoad)
{
    Settings settings;
    settings.filePath = file();
    // Has to be in place before load runs, because the message goes to the standard error stream
    // during the call; the log gets a separate line.
    StandardErrorCapture error;
    EXPECT_FALSE(settings.load());
    EXPECT_EQ(error.text(), "Error: Unable to open settings file \"" + file() + "\" for reading!\n");
    EXPECT_EQ(log.messages(), std::vector<std::string>{"[ERROR][SettingsManager]Couldn't load settings file!"});
    EXPECT_EQ(settings.width, 720);
    EXPECT_FALSE(std::filesystem::exists(file()));
}

TEST_F(SettingsLoad, GarbageNeverThrows)
{
    std::string everyByte;
    // The counter is an int because an unsigned char could never reach 256 and the loop would not
    // end.
    for (int byte = 0; byte < 256; ++byte)
        everyByte += static_cast<char>(byte);
    std::string noise;
    unsigned seed = 12345;
    for (int i = 0; i < 100000; ++i)
    {
        // A fixed seed gives the same noise on every run, so a failure can be repeated. Unsigned
        // arithmetic wraps by definition, and the shift skips the low bits, which repeat after
        // short periods in such a generator.
        seed = seed * 1103515245u + 12345u;
        noise += static_cast<char>(seed >> 16);
    }
    // The flag tells whether the load should succeed. Only the last row has the bindings, and
    // there the junk around them must not stop the load.
    const std::pair<std::string, bool> cases[] = {
        {"", false},
        {everyByte, false},
        {noise, false},
        {std::string(10 << 20, 'a'), false},
        {std::string(10 << 20, '\n'), false},
        {std::string(10 << 20, '='), false},
        {bindingLines() + everyByte + "\n" + std::string(10 << 20, 'z') + "\nwidth = 1e9999\n", true},
    };
    for (const auto& [text, loads] : cases)
    {
        Settings settings;
        // Starts as the opposite of the expected result, so a load that throws and never assigns
        // it fails the comparison too.
        bool loaded = !loads;
        EXPECT_NO_THROW(loaded = loadText(settings, text));
        EXPECT_EQ(loaded, loads);
        EXPECT_NO_THROW(settings.save());
    }
}

TEST(SettingsRecord, LookupsBeforeALoadAndStrictNames)
{
    Settings settings;
    EXPECT_EQ(settings.getBinding("player4", "dash"), -1);
    EXPECT_FALSE(settings.getUseController(3));
    EXPECT_THROW(settings.getBinding("player5", "up"), std::out_of_range);
    EXPECT_THROW(settings.getBinding("player1", "jump"), std::out_of_range);
    // Players count from 0 here but from 1 in the binding names, so index 3 is player4 and 4 is
    // the first one out of range.
    EXPECT_THROW(settings.getUseController(4), std::out_of_range);
    EXPECT_EQ(SettingsManager::getInstance().filePath, "../config/settings.txt");
    EXPECT_EQ(&SettingsManager::getInstance(), &SettingsManager::getInstance());
}

using SettingsSave = SettingsLoad;

TEST_F(SettingsSave, RewritesTheRecordValuesAndTheChangedBindingsOnly)
{
    // Mixes the forms a rewrite has to handle: a comment, a blank line, a missing space around the
    // equals sign, a repeated name and a name the record doesn't know.
    const std::string text = "# mine\nfps=30\n\nvolume = 5\nvolume = 6\nextra  =  kept as is \n"
                             "player2.useController = TRUE\n" +
                             bindingLines();
    Settings settings;
    ASSERT_TRUE(loadText(settings, text));
    // The getters return references, so these assignments change the record itself. Player 4's
    // flag had been taken over from player 2; its change leaves no trace in the file, which has no
    // line for it.
    settings.getVolume() = 37;
    settings.getFullscreen() = true;
    settings.getUseController(3) = false;
    settings.getBinding("player1", "up") = sf::Keyboard::Z;
    ASSERT_TRUE(settings.save());
    EXPECT_FALSE(settings.getSettingsFile().isDirty());

    // No width, height, fullscreen or players line was in the file, so none is added; of the
    // bindings only the changed one is rewritten.
    std::string expected = "# mine\nfps = 30\n\nvolume = 37\nvolume = 37\nextra = kept as is \n"
                           "player2.useController = TRUE\n" +
                           bindingLines();
    const std::string before = "player1.up = W\n";
    // Without this check a missing line would hand npos to replace, which throws instead of
    // reporting a plain failure.
    ASSERT_NE(expected.find(before), std::string::npos);
    expected.replace(expected.find(before), before.size(), "player1.up = Z\n");
    EXPECT_EQ(readText(file()), expected);
}

TEST_F(SettingsSave, ADeletedFileComesBackSortedWithBindingsAndNoComments)
{
    Settings settings;
    ASSERT_TRUE(loadText(settings, "# mine\nwidth = 1280\nplayer3.useController = TRUE\n" + bindingLines()));
    // With no old text to go by, save writes every value of the record and not just those the file
    // used to name.
    std::filesystem::remove(file());
    settings.playerCount = 3;
    ASSERT_TRUE(settings.save());

    // The lines are in byte order: "player4" comes before "players" because digits sort before
    // letters. Values the loaded text never mentioned appear with their initial ones, such as
    // height 480, and player 4's flag is written as the TRUE it took over from player 3.
    EXPECT_EQ(readText(file()),
              "fps = 60\nfullscreen = FALSE\nheight = 480\n"
              "player1.dash = LShift\nplayer1.deflect = Q\nplayer1.down = S\nplayer1.left = A\n"
              "player1.right = D\nplayer1.up = W\nplayer1.useController = FALSE\n"
              "player2.dash = RShift\nplayer2.deflect = RControl\nplayer2.down = Down\nplayer2.left = Left\n"
              "player2.right = Right\nplayer2.up = Up\nplayer2.useController = FALSE\n"
              "player3.dash = O\nplayer3.deflect = U\nplayer3.down = K\nplayer3.left = J\n"
              "player3.right = L\nplayer3.up = I\nplayer3.useController = TRUE\n"
              "player4.dash = Numpad9\nplayer4.deflect = Numpad7\nplayer4.down = Numpad5\nplayer4.left = Numpad4\n"
              "player4.right = Numpad6\nplayer4.up = Numpad8\nplayer4.useController = TRUE\n"
              "players = 3\nscaling = pixels\nvolume = 1\nwidth = 1280\n");

    // Reading the rewrite gives the same record.
    Settings again;
    again.filePath = file();
    ASSERT_TRUE(again.load());
    EXPECT_EQ(again.width, 1280);
    EXPECT_EQ(again.playerCount, 3);
    EXPECT_TRUE(again.getUseController(3));
    EXPECT_EQ(again.getBinding("player4", "down"), sf::Keyboard::Numpad5);
}

TEST_F(SettingsLoad, BindingAKeyTakenByAnotherActionSwapsTheTwo)
{
    Settings settings;
    ASSERT_TRUE(loadText(settings, bindingLines()));
    struct Case
    {
        const char* player;
        const char* action;
        sf::Keyboard::Key key;
        const char* losingPlayer; // empty when no other action had the key
        const char* losingAction;
    };
    // The rows run on one record, each starting from what the previous ones left. Player 1's up
    // goes from W to T, then to Up, which hands T to player 2's up. Dash then takes A and gives
    // LShift to left, and player 3's deflect takes Numpad9 and gives U to player 4's dash.
    const Case cases[] = {
        {"player1", "up", sf::Keyboard::T, "", ""},              // a free key
        {"player1", "up", sf::Keyboard::T, "", ""},              // its own key: nothing moves
        {"player1", "up", sf::Keyboard::Up, "player2", "up"},    // another player's
        {"player1", "dash", sf::Keyboard::A, "player1", "left"}, // another action of its own
        {"player3", "deflect", sf::Keyboard::Numpad9, "player4", "dash"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::string(c.player) + "." + c.action);
        // Read before the call, since this is the key the losing action must end up with.
        const std::int32_t before = settings.getBinding(c.player, c.action);
        const auto lost = settings.bindKey(c.player, c.action, c.key);
        EXPECT_EQ(settings.getBinding(c.player, c.action), c.key);
        // Looks at the first character of the name, so a row without a loser expects an empty
        // result.
        ASSERT_EQ(lost.has_value(), *c.losingPlayer != 0);
        if (lost)
        {
            EXPECT_EQ(lost->playerName, c.losingPlayer);
            EXPECT_EQ(lost->action, c.losingAction);
            EXPECT_EQ(settings.getBinding(c.losingPlayer, c.losingAction), before);
        }
    }
    // However it went, no key is bound twice.
    std::set<std::int32_t> keys;
    for (const char* player : {"player1", "player2", "player3", "player4"})
        for (const char* action : {"up", "left", "down", "right", "deflect", "dash"})
            EXPECT_TRUE(keys.insert(settings.getBinding(player, action)).second) << player << "." << action;
}

/*
 * Checks how a start of the program is worked out, from command line to shut-down signal. The
 * argument parser is run on in-memory streams and judged by its exit code, its text and the
 * options it fills in. The choice of folders, the font lookup and the making of a first settings
 * file work on real folders below a scratch root that a fixture makes and removes for each test.
 * Overrides for one run are applied to a settings record and taken back, with the player's own
 * changes in between. Fonts, the log folder and signal handlers belong to the whole process, so
 * tests that touch them put them back.
 */
#include "app/Launch.hpp"
#include "app/ShutdownSignals.hpp"
#include "base/Debug.hpp"
#include "settings/Settings.hpp"
#include "support/LogCapture.hpp"
#include "support/SourceFonts.hpp"

#include <gtest/gtest.h>

#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <vector>

namespace fs = std::filesystem;

namespace
{
struct ParseCase
{
    // Without the program's name, which parse adds in front.
    std::vector<const char*> arguments;
    // Empty when parsing lets the run go on; a code means the program ends there.
    std::optional<int> exitCode;
    // Found in standard output for an exit code of 0, in standard error for 2.
    std::string printed;
};

// Calls the parser as main would and hands back its exit code, with what it wrote to each stream.
// The list is taken by value, so adding the program's name leaves the caller's case as it was. Out
// and err are overwritten, not added to, so one pair can serve several calls.
std::optional<int> parse(std::vector<const char*> arguments, LaunchOptions& options, std::string& out, std::string& err)
{
    arguments.insert(arguments.begin(), "torvane");
    std::ostringstream outStream, errStream;
    // The vector has no closing null pointer as main's array has, so the count is the one bound on
    // reading it.
    const auto code = parseCommandLine(static_cast<int>(arguments.size()), arguments.data(), options, outStream,
                                       errStream);
    out = outStream.str();
    err = errStream.str();
    return code;
}

// A scratch folder for one test, removed after it.
class ScratchFolder : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The process id and the test's name keep test programs running side by side out of each
        // other's folders.
        root = fs::temp_directory_path() / ("torvane-launch-" + std::to_string(::getpid()) + "-" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Clears what an earlier run that ended before TearDown may have left under a reused
        // process id; removing a folder that isn't there is no error.
        fs::remove_all(root);
        fs::create_directories(root);
    }
    void TearDown() override { fs::remove_all(root); }

    void write(const fs::path& path, const std::string& text)
    {
        fs::create_directories(path.parent_path());
        // The temporary stream closes at the end of the statement, so the text is on disk before
        // the code under test looks for it.
        std::ofstream(path) << text;
    }
    // A file that can't be opened reads as empty text, so comparing with non-empty text also shows
    // that the file exists.
    static std::string read(const fs::path& path)
    {
        std::ifstream file(path);
        return std::string((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    }

    fs::path root;
};
} // namespace

TEST(CommandLine, EndsAtOnceOnlyForHelpVersionAndUsageErrors)
{
    // Both ends of the range are tried from outside, 0 and 5 for 1 to 4. The twenty-digit number
    // is too large for 64 bits and must still be reported as out of range, not wrap round into it
    // or pass for something that isn't a number. 3x must be refused whole, not read as 3.
    const ParseCase cases[] = {
        {{}, std::nullopt, ""},
        {{"--help"}, 0, "--players N"},
        {{"-h"}, 0, "--settings FILE"},
        {{"--version"}, 0, "torvane " TORVANE_TEST_VERSION},
        {{"--bogus"}, 2, "torvane: unknown option --bogus\n"},
        {{"extra"}, 2, "torvane: unexpected argument 'extra'\n"},
        {{"--players"}, 2, "torvane: --players needs a value\n"},
        {{"--players", "0"}, 2, "torvane: --players: 0 is out of range 1 to 4\n"},
        {{"--players", "5"}, 2, "torvane: --players: 5 is out of range 1 to 4\n"},
        {{"--players", "99999999999999999999"}, 2, "out of range 1 to 4"},
        {{"--players", "two"}, 2, "torvane: --players: 'two' is not a number\n"},
        {{"--players", "3x"}, 2, "'3x' is not a number"},
        {{"--fullscreen", "--windowed"}, 2, "torvane: --fullscreen excludes --windowed\n"},
        {{"--assets", "/no/such/folder"}, 2, "torvane: --assets: no folder at /no/such/folder\n"},
        {{"--map", "../secret.tmx"}, 2, "torvane: --map: '../secret.tmx' is not a file of the Maps folder"},
        {{"--map", "Maps/sub/arena.tmx"}, 2, "Maps folder"},
        {{"--map", ""}, 2, "Maps folder"},
    };
    for (const auto& c : cases)
    {
        std::string joined;
        for (const char* argument : c.arguments)
            joined += std::string(argument) + " ";
        SCOPED_TRACE(joined);
        // Made anew for each case, so no value parsed from one command line reaches the next.
        LaunchOptions options;
        std::string out, err;
        EXPECT_EQ(parse(c.arguments, options, out, err), c.exitCode);
        // An empty optional equals neither 0 nor 2, so a case whose run goes on is judged by its
        // code alone.
        if (c.exitCode == 0)
        {
            EXPECT_NE(out.find(c.printed), std::string::npos) << out;
        }
        if (c.exitCode == 2)
        {
            EXPECT_NE(err.find(c.printed), std::string::npos) << err;
            // Searching backwards from offset 0 can match only at offset 0, so this asks whether
            // the message starts with the program's name.
            EXPECT_EQ(err.rfind("torvane: ", 0), 0u) << err;
            EXPECT_EQ(out, "");
        }
    }
}

TEST(CommandLine, HelpNamesTheFilesTheEnvironmentAndTheExitStatusesUnderHeadings)
{
    LaunchOptions options;
    std::string out, err;
    ASSERT_EQ(parse({"--help"}, options, out, err), 0);
    // In the order help2man reads: the usage line first, the sections after the options.
    std::size_t last = 0;
    // Each search starts where the part before was found, not behind it, so two parts may share a
    // newline: the one that ends the usage line may be the one that begins the Options heading.
    // The leading newline ties a heading to the start of a line.
    for (const char* part :
         {"Usage: torvane [OPTIONS]\n", "\nOptions:\n", "\nFiles:\n", "$XDG_CONFIG_HOME/torvane/settings.txt",
          "$XDG_STATE_HOME/torvane/Release.log", "config/settings.txt", "logs/Release.log", "\nEnvironment:\n",
          "  HOME ", "  XDG_CONFIG_HOME ", "  XDG_STATE_HOME ", "  DISPLAY ", "\nExit status:\n", "  0 ", "  1 ",
          "  2 "})
    {
        const auto found = out.find(part, last);
        EXPECT_NE(found, std::string::npos) << part << " after offset " << last << " in\n" << out;
        // After a miss the search goes on from the last hit; starting from npos would make all
        // later parts fail as well and hide which one is absent.
        if (found != std::string::npos)
            last = found;
    }
    EXPECT_EQ(out.rfind("Usage: ", 0), 0u);
}

TEST(CommandLine, AHelpOrVersionThatCannotBeWrittenEndsWithCode1)
{
    for (const char* argument : {"--help", "--version"})
    {
        SCOPED_TRACE(argument);
        // A stream without a buffer fails every write, as standard output on a full disk does.
        std::ostream broken(nullptr);
        std::ostringstream err;
        const char* arguments[] = {"torvane", argument};
        LaunchOptions options;
        // The same arguments give 0 on a working stream, so the 1 comes from the failed write
        // alone. The message goes to the error stream, which still works.
        EXPECT_EQ(parseCommandLine(2, arguments, options, broken, err), 1);
        EXPECT_EQ(err.str(), "torvane: couldn't write to standard output\n");
    }
}

TEST(CommandLine, FillsTheOptionsOfARun)
{
    LaunchOptions options;
    std::string out, err;
    // The root folder serves as the asset folder because it exists on any machine, and a folder
    // that doesn't exist would end the parse with 2.
    ASSERT_EQ(
        parse({"--settings", "my.txt", "--assets", "/", "--map", "Maps/small.tmx", "--players", "3", "--windowed"},
              options, out, err),
        std::nullopt)
        << err;
    EXPECT_EQ(options.settingsFile, "my.txt");
    EXPECT_EQ(options.assetFolder, "/");
    // The leading Maps/ is taken off, so the option holds a name relative to the Maps folder
    // whichever way it was typed.
    EXPECT_EQ(options.mapFile, "small.tmx");
    EXPECT_EQ(options.players, 3);
    EXPECT_EQ(options.fullscreen, false);

    LaunchOptions full;
    ASSERT_EQ(parse({"--fullscreen"}, full, out, err), std::nullopt);
    EXPECT_EQ(full.fullscreen, true);
    LaunchOptions none;
    ASSERT_EQ(parse({}, none, out, err), std::nullopt);
    // Three outcomes must stay apart: true for --fullscreen, false for --windowed and empty for
    // neither, which leaves the settings' own choice. For the players 0 can mean "not given",
    // since the parser refuses it as a value.
    EXPECT_FALSE(none.fullscreen.has_value());
    EXPECT_EQ(none.players, 0);
}

class RunPathsTest : public ScratchFolder
{
};

TEST_F(RunPathsTest, TheFirstLayoutFoundDecidesWhereTheRunReadsAndWrites)
{
    // A build tree with a build folder, an installed prefix, a copied program with nothing
    // around it, and a working directory that is neither.
    const fs::path tree = root / "tree";
    // Only folders are made. The program paths below name no real file, and the tree has no logs
    // folder, yet its logs path is still expected: assets and config are enough to make a build
    // tree.
    for (const fs::path& folder :
         {tree / "assets", tree / "config", tree / "build", root / "usr" / "share" / "games" / "torvane" / "assets",
          root / "usr" / "games", root / "copy", root / "elsewhere"})
        fs::create_directories(folder);
    const std::string built = (tree / "build" / "torvane").string();
    const std::string installed = (root / "usr" / "games" / "torvane").string();
    const std::string share = (root / "usr" / "share" / "games" / "torvane").string();
    const fs::path inBuild = tree / "build";
    const fs::path elsewhere = root / "elsewhere";
    // The second field, the default settings, is empty here: a build tree has its settings file at
    // hand and nothing to make it from.
    const RunPaths relative{"../config/settings.txt", "", "../assets/", "../logs/"};
    const std::string home = "/home/p/.local/state/torvane/";
    struct Case
    {
        std::string executable;
        fs::path workingDirectory;
        std::map<std::string, std::string> environment;
        LaunchOptions options;
        RunPaths expected;
    };
    // The installed program is also started inside the build folder, where both layouts could
    // match, and must take its own. From usr/games it finds usr/share/games/torvane. Folders come
    // out with exactly one closing slash: /x/state/ gives /x/state/torvane/ and /data/assets gives
    // /data/assets/.
    const Case cases[] = {
        // Started in the build folder, or with no executable known: relative to the working
        // directory, whatever the environment.
        {built, inBuild, {{"HOME", "/home/p"}}, {}, relative},
        {"", inBuild, {}, {}, relative},
        // The same program started elsewhere: its own tree, found from the program.
        {built,
         elsewhere,
         {},
         {},
         {(tree / "config/settings.txt").string(), "", (tree / "assets/").string(), (tree / "logs/").string()}},
        {installed,
         inBuild,
         {{"HOME", "/home/p"}},
         {},
         {"/home/p/.config/torvane/settings.txt", share + "/config/settings.default.txt", share + "/assets/", home}},
        {installed,
         elsewhere,
         {{"HOME", "/home/p"}, {"XDG_CONFIG_HOME", "/x/config"}, {"XDG_STATE_HOME", "/x/state/"}},
         {},
         {"/x/config/torvane/settings.txt", share + "/config/settings.default.txt", share + "/assets/",
          "/x/state/torvane/"}},
        // Relative XDG folders are ignored, as XDG base directories want.
        {installed,
         elsewhere,
         {{"HOME", "/home/p"}, {"XDG_CONFIG_HOME", "config"}, {"XDG_STATE_HOME", ""}},
         {},
         {"/home/p/.config/torvane/settings.txt", share + "/config/settings.default.txt", share + "/assets/", home}},
        // A settings file named on the command line is never made from the default.
        {installed,
         elsewhere,
         {{"HOME", "/home/p"}},
         {"mine.txt", "/data/assets", "", 0, std::nullopt, "", ""},
         {"mine.txt", "", "/data/assets/", home}},
        {built,
         inBuild,
         {},
         {"", "other/", "", 0, std::nullopt, "", ""},
         {"../config/settings.txt", "", "other/", "../logs/"}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.executable + " in " + c.workingDirectory.string() + " " + c.options.settingsFile);
        // Stands in for getenv: null for a variable that isn't set, but an empty string for one
        // set to nothing, as XDG_STATE_HOME is in one case. The pointer leads into the case's own
        // map, which outlives the call.
        const Environment environment = [&c](const char* name) -> const char* {
            const auto found = c.environment.find(name);
            return found == c.environment.end() ? nullptr : found->second.c_str();
        };
        std::string problem;
        const auto paths = choosePaths(c.options, c.executable, c.workingDirectory, environment, problem);
        // Must stop the test on failure, since the lines below read through the optional.
        ASSERT_TRUE(paths.has_value()) << problem;
        EXPECT_EQ(paths->settingsFile, c.expected.settingsFile);
        EXPECT_EQ(paths->defaultSettings, c.expected.defaultSettings);
        EXPECT_EQ(paths->assetRoot, c.expected.assetRoot);
        EXPECT_EQ(paths->logFolder, c.expected.logFolder);
    }
}

TEST_F(RunPathsTest, WithoutALayoutNothingIsChosenAndTheProblemNamesWhereItLooked)
{
    // A copied program run elsewhere; a folder with assets/ alone is no build tree either.
    fs::create_directories(root / "copy" / "bin");
    fs::create_directories(root / "half" / "assets");
    fs::create_directories(root / "half" / "work");
    const Environment environment = [](const char*) -> const char* { return nullptr; };
    struct Case
    {
        fs::path executable;
        fs::path workingDirectory;
        std::vector<std::string> named;
    };
    // With a program path three places are named; for copy/bin/torvane they include
    // copy/share/games/torvane/assets/ and copy itself. Without one, only the folder above the
    // working directory is required in the message.
    const Case cases[] = {
        {root / "copy" / "bin" / "torvane",
         root / "half" / "work",
         {(root / "copy" / "share" / "games" / "torvane" / "assets/").string() + " (installed)",
          (root / "half").string() + " (above the working directory)",
          (root / "copy").string() + " (above the program's folder)"}},
        {"", root / "half" / "work", {(root / "half").string() + " (above the working directory)"}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.executable.string());
        std::string problem;
        EXPECT_FALSE(choosePaths(LaunchOptions(), c.executable, c.workingDirectory, environment, problem));
        EXPECT_EQ(problem.rfind("Found no game data: looked for ", 0), 0u) << problem;
        for (const auto& place : c.named)
            EXPECT_NE(problem.find(place), std::string::npos) << problem;
    }
}

class FontLookupTest : public ScratchFolder
{
};

// A package without its own fonts reads those of fonts-dejavu-core (installed for the tests).
TEST_F(FontLookupTest, TheAssetsFontsComeFirstThenTheSystems)
{
    // Joining an empty last part leaves a closing slash, so file names can be appended as plain
    // text.
    const std::string withFonts = (root / "with" / "").string();
    const std::string without = (root / "without" / "").string();
    // Empty files will do, because the test compares the chosen paths and loads no font.
    write(withFonts + "Fonts/DejaVuSans.ttf", "");
    write(withFonts + "Fonts/DejaVuSans-Bold.ttf", "");
    fs::create_directories(without);
    const std::string system = "/usr/share/fonts/truetype/dejavu/";
    ASSERT_TRUE(fs::exists(system + "DejaVuSans-Bold.ttf")) << "fonts-dejavu-core is missing";
    const struct
    {
        std::string assetRoot, regular, bold;
    } cases[] = {
        {withFonts, withFonts + "Fonts/DejaVuSans.ttf", withFonts + "Fonts/DejaVuSans-Bold.ttf"},
        {without, system + "DejaVuSans.ttf", system + "DejaVuSans-Bold.ttf"},
    };
    const SourceFonts restoreFonts;
    // Kept and put back at the end, so that later tests in this process don't log to the folder
    // given to Launch here.
    const std::string logDirectory = Debug::logDirectory;
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.assetRoot);
        Launch(LaunchOptions(), {"settings.txt", "", c.assetRoot, "logs/"}).applyPaths();
        EXPECT_EQ(gui::Font::getPath(gui::Font::Regular), c.regular);
        EXPECT_EQ(gui::Font::getPath(gui::Font::Bold), c.bold);
    }
    Debug::logDirectory = logDirectory;
}

class FirstRunTest : public ScratchFolder
{
};

TEST_F(FirstRunTest, MakesTheSettingsFromTheDefaultOnlyWhenNothingIsThere)
{
    const fs::path defaults = root / "share" / "settings.default.txt";
    write(defaults, "players = 2\n");
    const fs::path settingsFile = root / "config" / "torvane" / "settings.txt";
    const RunPaths paths{settingsFile.string(), defaults.string(), "../assets/", "../logs/"};
    Settings settings;
    LogCapture capture;

    // Neither config nor config/torvane exists yet, so the folders have to be made along with the
    // file.
    Launch(LaunchOptions(), paths).prepareSettings(settings);
    EXPECT_EQ(settings.filePath, settingsFile.string());
    EXPECT_EQ(read(settingsFile), "players = 2\n");
    ASSERT_EQ(capture.lines().size(), 1u);
    EXPECT_NE(capture.lines()[0].find("[INFO][Launch]Made settings file"), std::string::npos);

    // The player's own file, and a link that leads nowhere, are left as they are.
    write(settingsFile, "players = 4\n");
    Launch(LaunchOptions(), paths).prepareSettings(settings);
    EXPECT_EQ(read(settingsFile), "players = 4\n");
    fs::remove(settingsFile);
    fs::create_symlink(root / "nowhere", settingsFile);
    Launch(LaunchOptions(), paths).prepareSettings(settings);
    // A check that follows links reports a dangling link as no file at all, and a copy written
    // through it would create the target. That the target is still absent shows nothing was
    // written.
    EXPECT_FALSE(fs::exists(root / "nowhere"));
    // The capture spans the whole test, so a count still at one means the second and third calls
    // logged nothing.
    EXPECT_EQ(capture.lines().size(), 1u);
}

TEST_F(FirstRunTest, AFolderThatCannotBeMadeIsOneErrorLine)
{
    const fs::path defaults = root / "settings.default.txt";
    write(defaults, "players = 2\n");
    // A plain file in the way stops the folder from being made even for root, whom denied
    // permissions would not stop.
    write(root / "config", "a file where the folder belongs");
    const RunPaths paths{(root / "config" / "torvane" / "settings.txt").string(), defaults.string(), "../assets/",
                         "../logs/"};
    Settings settings;
    LogCapture capture;
    Launch(LaunchOptions(), paths).prepareSettings(settings);
    ASSERT_EQ(capture.lines().size(), 1u);
    EXPECT_NE(capture.lines()[0].find("[ERROR][Launch]Couldn't make settings file"), std::string::npos);
}

TEST(RunOverrides, LastForOneRunAndKeepThePlayersOwnChanges)
{
    struct Case
    {
        LaunchOptions options;
        bool fileFullscreen;
        // What the options screen switches to during the run, if anything.
        std::optional<bool> switchedTo;
        // What the settings hold between applying and restoring, before any change by the player.
        std::int32_t playersDuringRun;
        bool fullscreenDuringRun;
        bool fullscreenStored;
        // What the options screen sets the number of players to during the run, if anything.
        std::int32_t playersSetTo = 0;
        // Defaults to the 2 each case starts with, so a --players 3 run without a change must
        // store 2 again.
        std::int32_t playersStored = 2;
    };
    // In the fifth case the file says windowed, the run is --fullscreen and the player switches to
    // full screen. That equals the override, so it can't be told from no change, and the file's
    // windowed is stored.
    const Case cases[] = {
        {{}, false, std::nullopt, 2, false, false},
        {{"", "", "", 3, true, "", ""}, false, std::nullopt, 3, true, false},
        {{"", "", "", 0, false, "", ""}, true, std::nullopt, 2, false, true},
        // The player turned full screen off during a --fullscreen run: that choice is stored.
        {{"", "", "", 0, true, "", ""}, true, false, 2, true, false},
        {{"", "", "", 0, true, "", ""}, false, true, 2, true, false},
        // The player chose four players during a --players 3 run: that choice is stored.
        {{"", "", "", 3, std::nullopt, "", ""}, false, std::nullopt, 3, false, false, 4, 4},
        {{}, false, std::nullopt, 2, false, false, 1, 1},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "players " << c.options.players << " file fullscreen " << c.fileFullscreen);
        Settings settings;
        settings.playerCount = 2;
        settings.getFullscreen() = c.fileFullscreen;
        Launch launch(c.options, besideWorkingDirectory());
        launch.applyOverrides(settings);
        EXPECT_EQ(settings.playerCount, c.playersDuringRun);
        EXPECT_EQ(settings.getFullscreen(), c.fullscreenDuringRun);
        // Assigns through the returned reference, after the overrides are in place and before they
        // are taken back, as a change made during the run would be.
        if (c.switchedTo)
            settings.getFullscreen() = *c.switchedTo;
        if (c.playersSetTo > 0)
            settings.playerCount = c.playersSetTo;
        launch.restoreOverrides(settings);
        EXPECT_EQ(settings.playerCount, c.playersStored);
        EXPECT_EQ(settings.getFullscreen(), c.fullscreenStored);
    }
}

TEST(ShutdownSignalsTest, EverySignalIsNotedAndNoneEndsTheProcess)
{
    ShutdownSignals::install();
    // SIGTERM comes a second time to show that its handler stays in place after a delivery; had it
    // fallen back to the default action, the test program would end here.
    for (const int signal : {SIGTERM, SIGINT, SIGHUP, SIGTERM})
    {
        // Forgets the signal before, so a handler that notes nothing can't pass on an old value.
        ShutdownSignals::reset();
        // raise returns only once the handler has run, so the result can be read at once.
        ASSERT_EQ(std::raise(signal), 0);
        EXPECT_EQ(ShutdownSignals::received(), signal);
    }
    EXPECT_STREQ(ShutdownSignals::name(SIGHUP), "SIGHUP");
    ShutdownSignals::reset();
    // Gives the signals back their default actions; otherwise an interrupt during the remaining
    // tests would be noted and not end the program.
    for (const int signal : {SIGTERM, SIGINT, SIGHUP})
        std::signal(signal, SIG_DFL);
}

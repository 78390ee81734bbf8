// How one run of the game is set up: what its command line asked for, and where its data,
// settings and log live. An installed game finds its data from its executable and keeps
// settings and log in the user's XDG folders; a game in a build tree uses the assets/, config/
// and logs/ folders of the tree; a game that finds neither starts nothing and writes nothing.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <iosfwd>
#include <optional>
#include <string>

class AssetStore;
class Settings;

namespace sf
{
class RenderWindow;
}

// What the command line asked for; empty or unset means "as the settings and layout say".
struct LaunchOptions
{
    std::string settingsFile;
    std::string assetFolder;
    // A map file in the Maps folder of the assets.
    std::string mapFile;
    std::int32_t players = 0;
    std::optional<bool> fullscreen;
    // Each match that ends is written here, replacing the one before.
    std::string recordFile;
    // This replay is played back at once, instead of the main menu.
    std::string replayFile;
};

// The game's version, as --version and the replays tell it.
const char* gameVersion();

// Parses the command line into options. Returns the exit code when the program must end at once:
// 0 after --help or --version (printed on out), 2 after a usage error (printed on err).
std::optional<int> parseCommandLine(int argc, const char* const* argv, LaunchOptions& options, std::ostream& out,
                                    std::ostream& err);

// Where the run reads and writes. Folders end in a slash, as the log and asset registry expect.
struct RunPaths
{
    std::string settingsFile;
    // Copied to settingsFile when that does not exist yet; empty when there is nothing to copy.
    std::string defaultSettings;
    std::string assetRoot;
    std::string logFolder;
};

using Environment = std::function<const char*(const char*)>;

// A build tree's layout under root (which ends in a slash): config/settings.txt, assets/, logs/.
RunPaths buildTree(const std::string& root);
// The build tree around the working directory: ../config/settings.txt, ../assets/ and ../logs/.
RunPaths besideWorkingDirectory();

// The first layout found: the installed one when the data folder lies where the install put it
// relative to the executable; the build tree above the working directory, as relative paths (a
// game started in its build folder); the build tree above the executable's folder, as absolute
// paths. A build tree is a folder holding assets/ and config/. The options override the
// settings file and the assets folder. Nothing, with problem set naming the places looked at,
// when no layout is found or the installed game finds no home folder for its settings and log.
std::optional<RunPaths> choosePaths(const LaunchOptions& options, const std::filesystem::path& executable,
                                    const std::filesystem::path& workingDirectory, const Environment& environment,
                                    std::string& problem);

// The help's "Files:" section: where each layout keeps the settings, the log and the data.
std::string filesHelp();

class Launch
{
public:
    Launch() : paths(besideWorkingDirectory()) {}
    Launch(LaunchOptions options, RunPaths paths) : options(std::move(options)), paths(std::move(paths)) {}

    // Before the log opens: the log folder and the fonts' files.
    void applyPaths() const;
    // Points the settings at their file, first made from the default when there is one to copy.
    void prepareSettings(Settings& settings) const;
    // This run's choices over the loaded settings, and the file's values back before the rewrite:
    // a choice for one run is not stored. A full-screen switch the player made in the options stays.
    void applyOverrides(Settings& settings);
    void restoreOverrides(Settings& settings) const;
    void applyAssets(AssetStore& assets) const;
    // A missing icon costs one Warning line; the window keeps the desktop's default.
    void setIcon(sf::RenderWindow& window) const;

    const RunPaths& getPaths() const { return paths; }
    const LaunchOptions& getOptions() const { return options; }
    // The arena file the run will load, known before the assets are.
    std::string arenaMapPath() const;
    // A replay's player count is this run's, as if given with --players.
    void takePlayers(std::int32_t count) { options.players = count; }

private:
    LaunchOptions options;
    RunPaths paths;
    std::int32_t storedPlayers = 0;
    bool storedFullscreen = false;
};

/*
 * Settles which files and folders a run uses, then hands them to the log, fonts, settings, assets
 * and window icon. choosePaths tries the installed layout, then two build trees, and puts the
 * command line's settings file and assets folder over the result; it creates nothing on disk. A
 * Launch carries those paths and options, and its methods push them into the other parts of the
 * program. prepareSettings sets the settings' path and may create the file, so it belongs before
 * loading, applyOverrides after loading, and restoreOverrides before saving, since it relies on
 * the values applyOverrides stored.
 */
#include "app/Launch.hpp"

#include "base/Debug.hpp"
#include "base/ImageFile.hpp"
#include "gui/Font.hpp"
#include "resources/AssetStore.hpp"
#include "settings/Settings.hpp"

#include <SFML/Graphics/Image.hpp>
#include <SFML/Graphics/RenderWindow.hpp>

#include <pwd.h>
#include <sys/types.h>
#include <unistd.h>

#include <algorithm>
#include <system_error>
#include <vector>

#ifndef TORVANE_DATA_FROM_BINARY
// Relative to the program's folder, and replaceable by a definition from the build. A program in
// /usr/games gets /usr/share/games/torvane.
#define TORVANE_DATA_FROM_BINARY "../share/games/torvane"
#endif

namespace fs = std::filesystem;

namespace
{
constexpr const char* applicationFolder = "torvane";
constexpr const char* settingsName = "settings.txt";
constexpr const char* defaultSettingsName = "config/settings.default.txt";
constexpr const char* configFallback = ".config";
constexpr const char* stateFallback = ".local/state";
// The desktop shows the window's icon small; 64 pixels is the usual size asked of it.
constexpr const char* windowIcon = "Icons/torvane-64.png";
// Where fonts-dejavu-core puts the fonts, for a package that does not ship its own.
constexpr const char* systemFontFolder = "/usr/share/fonts/truetype/dejavu/";

// The font in the assets, else the system's; the assets' path when neither is there, so a
// failure to load names the file the game ships.
std::string fontFile(const std::string& assetRoot, const char* name)
{
    const std::string bundled = assetRoot + "Fonts/" + name;
    const std::string system = std::string(systemFontFolder) + name;
    std::error_code error;
    // The error_code overloads don't throw: a path that can't be examined counts as absent.
    return !fs::exists(bundled, error) && fs::exists(system, error) ? system : bundled;
}

std::string withSlash(std::string folder)
{
    // An empty folder would become "/", the root of the file system, so callers rule out empty
    // strings first.
    if (folder.empty() || folder.back() != '/')
        folder += '/';
    return folder;
}

// An XDG folder: its variable when that holds an absolute path (XDG base directories ignore
// relative ones), otherwise home + fallback.
std::string xdgFolder(const Environment& environment, const char* variable, const std::string& home,
                      const char* fallback)
{
    // Calling an empty std::function throws, so a missing environment is treated like one where no
    // variable is set.
    const char* value = environment ? environment(variable) : nullptr;
    if (value && value[0] == '/')
        return value;
    // Empty means no folder is known. Going on would turn an empty home into "/.config".
    if (home.empty())
        return {};
    return withSlash(home) + fallback;
}

std::string homeFolder(const Environment& environment)
{
    const char* home = environment ? environment("HOME") : nullptr;
    if (home && home[0] == '/')
        return home;
    // A service started without HOME still has an entry in the password database.
    std::vector<char> buffer(16384);
    passwd entry{};
    passwd* found = nullptr;
    // getpwuid_r also returns 0 when the user has no entry and then leaves found null, so both are
    // tested. pw_dir points into buffer; the return copies it into a string before buffer is
    // destroyed.
    if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found && found->pw_dir &&
        found->pw_dir[0] == '/')
        return found->pw_dir;
    return {};
}

bool isBuildTree(const fs::path& folder)
{
    std::error_code error;
    // An empty folder joined with "assets" would be a relative path and test the working directory
    // itself.
    return !folder.empty() && fs::is_directory(folder / "assets", error) && fs::is_directory(folder / "config", error);
}

std::optional<RunPaths> installedPaths(const std::string& dataFolder, const Environment& environment,
                                       std::string& problem)
{
    const std::string home = homeFolder(environment);
    const std::string config = xdgFolder(environment, "XDG_CONFIG_HOME", home, configFallback);
    const std::string state = xdgFolder(environment, "XDG_STATE_HOME", home, stateFallback);
    // Both folders are required, but a home is not: with both XDG variables absolute, an unknown
    // home does no harm.
    if (config.empty() || state.empty())
    {
        problem = "No home folder for the settings and the log: set HOME, or XDG_CONFIG_HOME and XDG_STATE_HOME";
        return std::nullopt;
    }
    RunPaths paths;
    // With HOME=/home/player and no XDG variables this gives
    // /home/player/.config/torvane/settings.txt, and the log folder below becomes
    // /home/player/.local/state/torvane/.
    paths.settingsFile = withSlash(config) + applicationFolder + "/" + settingsName;
    paths.defaultSettings = withSlash(dataFolder) + defaultSettingsName;
    paths.assetRoot = withSlash(dataFolder) + "assets/";
    paths.logFolder = withSlash(state) + applicationFolder + "/";
    return paths;
}
std::string placesLookedAt(const fs::path& data, const fs::path& aboveWorking, const fs::path& aboveProgram)
{
    std::string places;
    const auto add = [&places](const std::string& place) { places += (places.empty() ? "" : ", ") + place; };
    if (!data.empty())
        add(withSlash((data / "assets").string()) + " (installed)");
    if (!aboveWorking.empty())
        add("assets/ and config/ in " + aboveWorking.string() + " (above the working directory)");
    if (!aboveProgram.empty())
        add("assets/ and config/ in " + aboveProgram.string() + " (above the program's folder)");
    return places.empty() ? "nowhere, with neither the program's nor the working folder known" : places;
}
} // namespace

RunPaths buildTree(const std::string& root)
{
    // The empty second field is defaultSettings, so prepareSettings copies nothing in a build
    // tree.
    return {root + "config/" + settingsName, "", root + "assets/", root + "logs/"};
}

RunPaths besideWorkingDirectory() { return buildTree("../"); }

std::optional<RunPaths> choosePaths(const LaunchOptions& options, const fs::path& executable,
                                    const fs::path& workingDirectory, const Environment& environment,
                                    std::string& problem)
{
    const fs::path programFolder = executable.parent_path();
    // An unknown executable must leave data empty; joining with an empty program folder would
    // search relative to the working directory. lexically_normal only rewrites the text, resolving
    // ".." without following symbolic links.
    const fs::path data = executable.empty() ? fs::path()
                                             : (programFolder / TORVANE_DATA_FROM_BINARY).lexically_normal();
    // parent_path drops the last component of the text: /src/game/build gives /src/game, but a
    // trailing slash would give /src/game/build.
    const fs::path aboveWorking = workingDirectory.parent_path();
    const fs::path aboveProgram = programFolder.parent_path();
    std::error_code error;
    std::optional<RunPaths> paths;
    // Installed data decides the layout. When no home is found the function ends here with
    // installedPaths' problem, instead of falling through to a build tree.
    if (!data.empty() && fs::is_directory(data / "assets", error))
    {
        paths = installedPaths(data.string(), environment, problem);
        if (!paths)
            return std::nullopt;
    }
    else if (isBuildTree(aboveWorking))
        paths = besideWorkingDirectory();
    else if (isBuildTree(aboveProgram))
        paths = buildTree(withSlash(aboveProgram.string()));
    else
    {
        // Guessing would make folders in whatever lies above the working directory.
        problem = "Found no game data: looked for " + placesLookedAt(data, aboveWorking, aboveProgram);
        return std::nullopt;
    }
    if (!options.settingsFile.empty())
    {
        // A file named on the command line is used as it is, never made up.
        paths->settingsFile = options.settingsFile;
        // Without a default to copy from, prepareSettings returns before it touches the disk.
        paths->defaultSettings.clear();
    }
    // The fonts and the icon follow this folder too, as both are looked up under assetRoot.
    if (!options.assetFolder.empty())
        paths->assetRoot = withSlash(options.assetFolder);
    return paths;
}

// Built from the same constants the path functions use, so a renamed folder or file shows up in
// the help as well.
std::string filesHelp()
{
    // help2man reads a tag followed by two spaces, or alone on its line above text indented by
    // 20 or more, as one entry.
    const std::string data = withSlash(TORVANE_DATA_FROM_BINARY);
    const std::string app = std::string(applicationFolder) + "/";
    const std::string log = Debug::logFileName;
    constexpr std::size_t column = 24;
    const auto entry = [](const std::string& tag, std::initializer_list<std::string> lines) {
        std::string text = "  " + tag;
        // The tag shares its line when two leading spaces, the tag and at least two more spaces
        // fit in 24 columns, so up to 20 characters. "assets/" has 7 and gets 15 spaces; a tag of
        // 21 stands alone.
        text += tag.size() + 4 <= column ? std::string(column - 2 - tag.size(), ' ') : "\n" + std::string(column, ' ');
        // Comparing addresses finds the first line, which is already in its column after the tag;
        // the later ones need the full indent.
        for (const auto& line : lines)
            text += (&line == lines.begin() ? "" : std::string(column, ' ')) + line + "\n";
        return text;
    };
    return "Files:\n"
           "  Installed, the game reads its data from " +
           data + " relative to its\n  program's folder and keeps the player's files in the XDG folders:\n\n" +
           entry("$XDG_CONFIG_HOME/" + app + settingsName,
                 {"the settings, made on the first run from the data's", std::string(defaultSettingsName) + ";",
                  "by default ~/" + std::string(configFallback) + "/" + app + settingsName}) +
           entry("$XDG_STATE_HOME/" + app + log,
                 {"the log, rewritten on every run; by default", "~/" + std::string(stateFallback) + "/" + app + log}) +
           entry(data + "assets/", {"images, music, fonts and maps"}) +
           "\n  In a build tree, a folder that holds assets/ and config/ (the one above the\n"
           "  working directory, or else the one above the program's folder):\n\n" +
           entry(std::string("config/") + settingsName, {"the settings"}) +
           entry("logs/" + log, {"the log, rewritten on every run"}) +
           entry("assets/", {"images, music, fonts and maps"}) +
           "\n  The options --settings and --assets take the place of the settings file and\n"
           "  the assets folder in either layout.\n";
}

void Launch::applyPaths() const
{
    Debug::logDirectory = paths.logFolder;
    gui::Font::setPath(gui::Font::Regular, fontFile(paths.assetRoot, "DejaVuSans.ttf"));
    gui::Font::setPath(gui::Font::Bold, fontFile(paths.assetRoot, "DejaVuSans-Bold.ttf"));
}

void Launch::prepareSettings(Settings& settings) const
{
    // Set before the early return, because a run with nothing to copy needs its path too.
    settings.filePath = paths.settingsFile;
    if (paths.defaultSettings.empty())
        return;
    // A status that can't be read for another reason, such as a forbidden folder, is not not_found
    // either, so nothing is created then.
    std::error_code error;
    // Anything in the file's place, a broken link too, is the player's: only an absent file is made.
    if (fs::symlink_status(paths.settingsFile, error).type() != fs::file_type::not_found)
        return;
    const fs::path file(paths.settingsFile);
    // Success clears error, so a not-found left from the status check doesn't block the copy. One
    // report below serves both steps.
    fs::create_directories(file.parent_path(), error);
    // With copy_options::none a file that has appeared since the check makes the copy fail and is
    // not overwritten.
    if (!error)
        fs::copy_file(paths.defaultSettings, file, fs::copy_options::none, error);
    if (error)
        Debug::log<Launch>("Couldn't make settings file " + paths.settingsFile + " from " + paths.defaultSettings +
                               ": " + error.message(),
                           Error);
    else
        Debug::log<Launch>("Made settings file " + paths.settingsFile + " from " + paths.defaultSettings, Info);
}

void Launch::applyOverrides(Settings& settings)
{
    // Stored whether or not an option was given. A second call would store the first call's
    // overrides as if they were the file's values.
    storedPlayers = settings.playerCount;
    storedFullscreen = settings.getFullscreen();
    // Zero means no count was asked for. A replay's count arrives through takePlayers and has to
    // be set before this runs.
    if (options.players > 0)
        settings.playerCount = options.players;
    if (options.fullscreen)
        settings.getFullscreen() = *options.fullscreen;
}

// Undoes an override only while the setting still equals it. With 2 in the file and --players 4, a
// final 4 goes back to 2, while a 3 chosen during the run stays 3.
void Launch::restoreOverrides(Settings& settings) const
{
    // A number chosen on the options screen during the run is the player's own, and is kept.
    if (options.players > 0 && settings.playerCount == options.players)
        settings.playerCount = storedPlayers;
    if (options.fullscreen && settings.getFullscreen() == *options.fullscreen)
        settings.getFullscreen() = storedFullscreen;
}

std::string Launch::arenaMapPath() const { return AssetStore::arenaMapPath(paths.assetRoot, options.mapFile); }

void Launch::applyAssets(AssetStore& assets) const
{
    assets.setAssetRoot(paths.assetRoot);
    // Without a map option the store keeps the map it already has.
    if (!options.mapFile.empty())
        assets.setArenaMap(options.mapFile);
}

void Launch::setIcon(sf::RenderWindow& window) const
{
    const std::string path = paths.assetRoot + windowIcon;
    FileProblem problem = FileProblem::None;
    std::string why;
    const auto bytes = readImageFile(path, problem, why);
    sf::Image icon;
    // An unreadable file and one that doesn't decode as an image end in the same Warning. bytes is
    // tested first, as it may only be dereferenced when set.
    if (!bytes || !icon.loadFromMemory(bytes->data(), bytes->size()))
    {
        Debug::log<Launch>("Couldn't load the window icon at: " + path + refusalSuffix(problem, why), Warning);
        return;
    }
    // setIcon reads width times height RGBA pixels from the pointer, so size and pixels must come
    // from the same image.
    window.setIcon(icon.getSize().x, icon.getSize().y, icon.getPixelsPtr());
}

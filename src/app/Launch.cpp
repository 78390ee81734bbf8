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

#include <system_error>
#include <vector>

#ifndef TORVANE_DATA_FROM_BINARY
#define TORVANE_DATA_FROM_BINARY "../share/games/torvane"
#endif

namespace fs = std::filesystem;

namespace
{
constexpr const char* applicationFolder = "torvane";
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
    return !fs::exists(bundled, error) && fs::exists(system, error) ? system : bundled;
}

std::string withSlash(std::string folder)
{
    if (folder.empty() || folder.back() != '/')
        folder += '/';
    return folder;
}

// An XDG folder: its variable when that holds an absolute path (XDG base directories ignore
// relative ones), otherwise home + fallback.
std::string xdgFolder(const Environment& environment, const char* variable, const std::string& home,
                      const char* fallback)
{
    const char* value = environment ? environment(variable) : nullptr;
    if (value && value[0] == '/')
        return value;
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
    if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found && found->pw_dir &&
        found->pw_dir[0] == '/')
        return found->pw_dir;
    return {};
}
} // namespace

RunPaths besideWorkingDirectory() { return {"../config/settings.txt", "", "../assets/", "../logs/"}; }

std::optional<RunPaths> choosePaths(const LaunchOptions& options, const fs::path& executable,
                                    const Environment& environment, std::string& problem)
{
    RunPaths paths = besideWorkingDirectory();
    std::error_code error;
    const fs::path data = executable.empty() ? fs::path() : executable.parent_path() / TORVANE_DATA_FROM_BINARY;
    if (!executable.empty() && fs::is_directory(data / "assets", error))
    {
        const std::string home = homeFolder(environment);
        const std::string config = xdgFolder(environment, "XDG_CONFIG_HOME", home, ".config");
        const std::string state = xdgFolder(environment, "XDG_STATE_HOME", home, ".local/state");
        if (config.empty() || state.empty())
        {
            problem = "No home folder for the settings and the log: set HOME, or XDG_CONFIG_HOME and XDG_STATE_HOME";
            return std::nullopt;
        }
        const std::string dataFolder = data.lexically_normal().string();
        paths.settingsFile = withSlash(config) + applicationFolder + "/settings.txt";
        paths.defaultSettings = withSlash(dataFolder) + "config/settings.default.txt";
        paths.assetRoot = withSlash(dataFolder) + "assets/";
        paths.logFolder = withSlash(state) + applicationFolder + "/";
    }
    if (!options.settingsFile.empty())
    {
        // A file named on the command line is used as it is, never made up.
        paths.settingsFile = options.settingsFile;
        paths.defaultSettings.clear();
    }
    if (!options.assetFolder.empty())
        paths.assetRoot = withSlash(options.assetFolder);
    return paths;
}

void Launch::applyPaths() const
{
    Debug::logDirectory = paths.logFolder;
    gui::Font::setPath(gui::Font::Regular, fontFile(paths.assetRoot, "DejaVuSans.ttf"));
    gui::Font::setPath(gui::Font::Bold, fontFile(paths.assetRoot, "DejaVuSans-Bold.ttf"));
}

void Launch::prepareSettings(Settings& settings) const
{
    settings.filePath = paths.settingsFile;
    if (paths.defaultSettings.empty())
        return;
    std::error_code error;
    // Anything in the file's place, a broken link too, is the player's: only an absent file is made.
    if (fs::symlink_status(paths.settingsFile, error).type() != fs::file_type::not_found)
        return;
    const fs::path file(paths.settingsFile);
    fs::create_directories(file.parent_path(), error);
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
    storedPlayers = settings.playerCount;
    storedFullscreen = settings.getFullscreen();
    if (options.players > 0)
        settings.playerCount = options.players;
    if (options.fullscreen)
        settings.getFullscreen() = *options.fullscreen;
}

void Launch::restoreOverrides(Settings& settings) const
{
    // A number chosen on the options screen during the run is the player's own, and is kept.
    if (options.players > 0 && settings.playerCount == options.players)
        settings.playerCount = storedPlayers;
    if (options.fullscreen && settings.getFullscreen() == *options.fullscreen)
        settings.getFullscreen() = storedFullscreen;
}

void Launch::applyAssets(AssetStore& assets) const
{
    assets.setAssetRoot(paths.assetRoot);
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
    if (!bytes || !icon.loadFromMemory(bytes->data(), bytes->size()))
    {
        Debug::log<Launch>("Couldn't load the window icon at: " + path + refusalSuffix(problem, why), Warning);
        return;
    }
    window.setIcon(icon.getSize().x, icon.getSize().y, icon.getPixelsPtr());
}

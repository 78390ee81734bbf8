#include "app/Launch.hpp"

#include <CLI/CLI.hpp>

#include <ostream>

#ifndef TORVANE_VERSION
#define TORVANE_VERSION "unknown"
#endif

namespace
{
// The exit code of a usage error, as shells and launchers read it.
constexpr int usageError = 2;

// A map is read from the Maps folder of the assets, where its tilesets are found; "Maps/" in
// front is accepted, since that is how the file is seen from the assets folder.
std::string mapFileProblem(std::string& name)
{
    const std::string prefix = "Maps/";
    if (name.compare(0, prefix.size(), prefix) == 0)
        name.erase(0, prefix.size());
    if (name.empty() || name == "." || name == ".." || name.find('/') != std::string::npos)
        return "a map file in the Maps folder of the assets, such as topdowntest01.tmx";
    return {};
}
} // namespace

const char* gameVersion() { return TORVANE_VERSION; }

std::optional<int> parseCommandLine(int argc, const char* const* argv, LaunchOptions& options, std::ostream& out,
                                    std::ostream& err)
{
    CLI::App app("Torvane: a local-multiplayer top-down arena for one to four players.", "torvane");
    app.set_version_flag("--version", "torvane " TORVANE_VERSION);
    app.add_option("--settings", options.settingsFile, "Read and rewrite this settings file")->type_name("FILE");
    app.add_option("--assets", options.assetFolder, "Take images, music and maps from this folder")
        ->type_name("DIR")
        ->check(CLI::Validator(CLI::ExistingDirectory).description(""));
    app.add_option("--map", options.mapFile, "Play on this map of the assets' Maps folder")
        ->type_name("FILE")
        ->transform(CLI::Validator([](std::string& name) { return mapFileProblem(name); }, ""));
    app.add_option("--players", options.players, "Number of players for this run, 1 to 4")
        ->type_name("N")
        ->check(CLI::Validator(CLI::Range(1, 4)).description(""));
    auto* fullscreen = app.add_flag_callback(
        "--fullscreen", [&options] { options.fullscreen = true; }, "Full screen for this run");
    auto* windowed = app.add_flag_callback(
        "--windowed", [&options] { options.fullscreen = false; }, "In a window for this run");
    fullscreen->excludes(windowed);
    app.add_option("--record", options.recordFile,
                   "Write each match that ends to this replay file, replacing the one before")
        ->type_name("FILE");
    app.add_option("--replay", options.replayFile,
                   "Play this replay file back at once, then show its results; with --record the "
                   "replayed match is written again")
        ->type_name("FILE");
    try
    {
        app.parse(argc, argv);
    }
    catch (const CLI::ParseError& error)
    {
        const int code = app.exit(error, out, err);
        return code == static_cast<int>(CLI::ExitCodes::Success) ? 0 : usageError;
    }
    return std::nullopt;
}

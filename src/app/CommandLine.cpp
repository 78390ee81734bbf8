/*
 * Turns the command line into a LaunchOptions with CLI11, or into an exit code when the run should
 * end there. parseCommandLine binds the options to fields and uses the helpers whose names end in
 * Problem as validators: an empty string accepts the value, other text refuses it and becomes part
 * of the message. Help, version and refusals leave the parse as exceptions, caught in one place;
 * usageProblem words the refusals and HelpFormatter lays out the help.
 */
#include "app/Launch.hpp"

#include <CLI/CLI.hpp>

#include <charconv>
#include <filesystem>
#include <ostream>

#ifndef TORVANE_VERSION
// A build that sets this must give a string literal, since the version flag joins it to the
// literal before it at compile time.
#define TORVANE_VERSION "unknown"
#endif

namespace
{
constexpr const char* program = "torvane";
// The exit code of a usage error, as shells and launchers read it.
constexpr int usageError = 2;
// Help or version text that could not be written: the caller would otherwise take it as read.
constexpr int writeError = 1;
// The help text of --players and the program's description spell these limits out by hand, so
// change them together.
constexpr std::int32_t fewestPlayers = 1;
constexpr std::int32_t mostPlayers = 4;

// A map is read from the Maps folder of the assets, where its tilesets are found; "Maps/" in
// front is accepted, since that is how the file is seen from the assets folder.
std::string mapFileProblem(std::string& name)
{
    const std::string prefix = "Maps/";
    // Kept from before the prefix is cut, so that the message quotes what was typed.
    const std::string given = name;
    if (name.compare(0, prefix.size(), prefix) == 0)
        name.erase(0, prefix.size());
    // One prefix is cut, so "Maps/a.tmx" passes as "a.tmx", while "Maps/", "Maps/sub/a.tmx" and
    // "/tmp/a.tmx" are refused. Whether the file exists is not checked here.
    if (name.empty() || name == "." || name == ".." || name.find('/') != std::string::npos)
        return "'" + given + "' is not a file of the Maps folder of the assets, such as topdowntest01.tmx";
    return {};
}

std::string playersProblem(const std::string& text)
{
    std::int64_t number = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
    // Parsing stops at the first character that is no digit, so "3x" leaves end short of the
    // text's end; "" and "+3" are invalid from the start. A number too long for 64 bits still
    // moves end past its digits, and so reaches the range message below.
    if (error == std::errc::invalid_argument || end != text.data() + text.size())
        return "'" + text + "' is not a number";
    if (error == std::errc::result_out_of_range || number < fewestPlayers || number > mostPlayers)
        return text + " is out of range " + std::to_string(fewestPlayers) + " to " + std::to_string(mostPlayers);
    return {};
}

std::string folderProblem(const std::string& path)
{
    std::error_code error;
    // The overload with an error code returns false where the other would throw, and
    // parseCommandLine catches nothing but CLI11's parse errors.
    return std::filesystem::is_directory(path, error) ? std::string() : "no folder at " + path;
}

// What a player reads after "torvane: ": the option and the problem in plain words.
std::string usageProblem(const CLI::Error& error, const CLI::App& app)
{
    if (dynamic_cast<const CLI::ExtrasError*>(&error))
    {
        // Arguments no option claimed, in the order given; the first one is reported, and its
        // leading dash decides the wording.
        const auto extras = app.remaining();
        const std::string first = extras.empty() ? std::string() : extras.front();
        return !first.empty() && first[0] == '-' ? "unknown option " + first : "unexpected argument '" + first + "'";
    }
    const std::string text = error.what();
    // "--players: 1 required N missing"
    const auto colon = text.find(": ");
    // The text above becomes "--players needs a value"; a mismatch worded otherwise falls through
    // and is shown as CLI11 wrote it.
    if (dynamic_cast<const CLI::ArgumentMismatch*>(&error) && colon != std::string::npos &&
        text.find(" missing", colon) != std::string::npos)
        return text.substr(0, colon) + " needs a value";
    return text;
}

// The layout help2man and a terminal both read: the usage line, the description, the options,
// then the sections of the footer under their own "Name:" headings.
class HelpFormatter : public CLI::Formatter
{
public:
    std::string make_help(const CLI::App* app, std::string name, CLI::AppFormatMode mode) const override
    {
        return make_usage(app, std::move(name)) + "\n" + app->get_description() + "\n" + make_groups(app, mode) + "\n" +
               app->get_footer();
    }
    std::string make_option_name(const CLI::Option* option, bool positional) const override
    {
        std::string names = CLI::Formatter::make_option_name(option, positional);
        // Turns "-h,--help" into "-h, --help". The search resumes two past the comma, beyond the
        // space just inserted.
        for (auto comma = names.find(','); comma != std::string::npos; comma = names.find(',', comma + 2))
            names.insert(comma + 1, " ");
        return names;
    }
    std::string make_option_opts(const CLI::Option* option) const override
    {
        // A type size of 0 marks a flag, which takes no value; other options show their type name
        // alone, such as " FILE".
        return option->get_type_size() == 0 ? std::string() : " " + option->get_type_name();
    }
};

// The exit status list must agree with usageError and writeError above.
std::string helpSections()
{
    return filesHelp() + "\n"
                         "Environment:\n"
                         "  HOME             the home folder, for the XDG folders' defaults\n"
                         "  XDG_CONFIG_HOME  where the installed game keeps its settings (an absolute path)\n"
                         "  XDG_STATE_HOME   where the installed game keeps its log (an absolute path)\n"
                         "  DISPLAY          the X display the window opens on\n"
                         "\n"
                         "Exit status:\n"
                         "  0  a normal end, also after --help and --version\n"
                         "  1  start-up failed (no game data, no settings file, a blocked log folder: the\n"
                         "     line printed or logged says why), or the help or version was not written\n"
                         "  2  a usage error: an unknown option or a bad value\n";
}
} // namespace

const char* gameVersion() { return TORVANE_VERSION; }

// An empty result means the game should start; a number is the exit code to end with. Fields of
// options are written during the parse, so they may be partly filled when a number comes back.
std::optional<int> parseCommandLine(int argc, const char* const* argv, LaunchOptions& options, std::ostream& out,
                                    std::ostream& err)
{
    CLI::App app("Torvane is a local-multiplayer top-down arena for one to four players on one screen.\n"
                 "Without options it plays with the settings and data of its layout (see Files);\n"
                 "the options change this run only.",
                 program);
    app.formatter(std::make_shared<HelpFormatter>());
    app.footer(helpSections());
    app.set_help_flag("-h,--help", "Print this help and exit");
    app.set_version_flag("--version", std::string(program) + " " TORVANE_VERSION, "Print the version and exit");
    app.add_option("--settings", options.settingsFile, "Read and rewrite this settings file")->type_name("FILE");
    app.add_option("--assets", options.assetFolder, "Take images, music, fonts and maps from this folder")
        ->type_name("DIR")
        ->check(CLI::Validator(folderProblem, ""));
    // A transform rather than a check, because the validator edits the name: the field receives it
    // without "Maps/".
    app.add_option("--map", options.mapFile, "Play on this map of the assets' Maps folder")
        ->type_name("FILE")
        ->transform(CLI::Validator([](std::string& name) { return mapFileProblem(name); }, ""));
    app.add_option("--players", options.players, "Number of players for this run, 1 to 4")
        ->type_name("N")
        ->check(CLI::Validator(playersProblem, ""));
    // The callbacks run when their flag is given, so with neither flag options.fullscreen keeps
    // the value it came with.
    auto* fullscreen = app.add_flag_callback(
        "--fullscreen", [&options] { options.fullscreen = true; }, "Full screen for this run");
    auto* windowed = app.add_flag_callback(
        "--windowed", [&options] { options.fullscreen = false; }, "In a window for this run");
    // Giving both flags is a usage error, so their order on the command line never decides.
    fullscreen->excludes(windowed);
    app.add_option("--record", options.recordFile,
                   "Write each match that ends to this replay file, replacing the one before")
        ->type_name("FILE");
    app.add_option("--replay", options.replayFile,
                   "Play this replay file back at once, then show its results; with --record the "
                   "replayed match is written again")
        ->type_name("FILE");
    app.failure_message([](const CLI::App* failed, const CLI::Error& error) {
        return std::string(program) + ": " + usageProblem(error, *failed) + "\nTry '" + program +
               " --help' for more information.\n";
    });
    try
    {
        app.parse(argc, argv);
    }
    catch (const CLI::ParseError& error)
    {
        // Help and version requests arrive here as errors with the code for success, and their
        // text goes to out; real failures go to err through the message set above. CLI11's various
        // failure codes are all folded into usageError.
        const int code = app.exit(error, out, err);
        if (code != static_cast<int>(CLI::ExitCodes::Success))
            return usageError;
        // A full disk or a closed pipe shows only when the text is flushed.
        if (!out.flush())
        {
            err << program << ": couldn't write to standard output" << std::endl;
            return writeError;
        }
        return 0;
    }
    return std::nullopt;
}

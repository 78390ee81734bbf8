// Entry point: the command line, then one Game run to the end. Exit codes: 0 after a normal end
// (and after --help or --version), 1 when start-up failed, 2 for a usage error.
#include "app/Game.hpp"
#include "app/Launch.hpp"
#include "app/ShutdownSignals.hpp"

#include <X11/Xlib.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <memory>
#include <system_error>

int main(int argc, char* argv[])
{
    LaunchOptions options;
    if (const auto exitCode = parseCommandLine(argc, argv, options, std::cout, std::cerr))
        return *exitCode;

    std::error_code error;
    const std::filesystem::path executable = std::filesystem::read_symlink("/proc/self/exe", error);
    std::string problem;
    std::error_code noWorkingDirectory;
    const std::filesystem::path workingDirectory = std::filesystem::current_path(noWorkingDirectory);
    const auto paths = choosePaths(options, error ? std::filesystem::path() : executable,
                                   noWorkingDirectory ? std::filesystem::path() : workingDirectory, std::getenv,
                                   problem);
    if (!paths)
    {
        std::cerr << "Error: " << problem << std::endl;
        return 1;
    }

    // The window library aborts the process when it finds no display; say why and fail instead.
    Display* display = XOpenDisplay(nullptr);
    if (!display)
    {
        const char* name = std::getenv("DISPLAY");
        std::cerr << "Error: Unable to open the display \"" << (name ? name : "") << "\"" << std::endl;
        return 1;
    }
    XCloseDisplay(display);

    // A file-size limit must fail a write, which is reported and leaves the old file whole,
    // rather than kill the game in the middle of it.
    std::signal(SIGXFSZ, SIG_IGN);
    ShutdownSignals::install();
    // On the heap: the window and its GL context are large and must die before the singletons.
    auto game = std::make_unique<Game>(Launch(options, *paths));
    const bool ended = game->run();
    game.reset();
    return ended ? 0 : 1;
}

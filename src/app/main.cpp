// Entry point: one Game, run to the end. Arguments are ignored and the exit code is always 0.
#include "app/Game.hpp"

#include <csignal>
#include <memory>

int main()
{
    // A file-size limit must fail a write, which is reported and leaves the old file whole,
    // rather than kill the game in the middle of it.
    std::signal(SIGXFSZ, SIG_IGN);
    // On the heap: the window and its GL context are large and must die before the singletons.
    auto game = std::make_unique<Game>();
    game->run();
    game.reset();
    return 0;
}

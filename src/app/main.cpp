// Entry point: one Game, run to the end. Arguments are ignored and the exit code is always 0.
#include "app/Game.hpp"

#include <memory>

int main()
{
    // On the heap: the window and its GL context are large and must die before the singletons.
    auto game = std::make_unique<Game>();
    game->run();
    game.reset();
    return 0;
}

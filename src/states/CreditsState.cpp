/*
 * Puts a back button on the screen openScreen returns, after the base init; a failure of either
 * ends init.
 */
#include "states/CreditsState.hpp"

#include "gui/BitmapButton.hpp"
#include "states/MenuWidgets.hpp"

bool CreditsState::init(StateHost* game)
{
    if (!GameState::init(game))
        return false;
    const auto gui = openScreen<CreditsState>(context, {"Credits"});
    if (!gui)
        return false;
    gui->add(createBackButton(context), "");
    return true;
}

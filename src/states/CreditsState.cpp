#include "states/CreditsState.hpp"

#include "gui/BitmapButton.hpp"
#include "states/MenuWidgets.hpp"

bool CreditsState::init(StateHost* game)
{
    if (!GameState::init(game))
        return false;
    const auto gui = takeClearedGui<CreditsState>(context);
    if (!gui)
        return false;
    showObject<CreditsState>(context, "Credits");
    gui->add(createBackButton(context), "");
    return true;
}

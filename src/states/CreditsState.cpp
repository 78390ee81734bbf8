#include "states/CreditsState.hpp"

#include "gui/BitmapButton.hpp"
#include "states/GameStateManager.hpp"
#include "states/MenuWidgets.hpp"

namespace
{
const sf::Vector2f backPosition(50.f, 50.f);
const sf::Vector2f backSize(194.f, 96.f);
} // namespace

std::shared_ptr<gui::BitmapButton> createBackButton(const StateContext& context)
{
    auto back = createImageButton(context.getAssets(), "backTexture", "backTextureHover", backPosition, backSize);
    StateMachine& machine = context.getMachine();
    back->onPress([&machine] { machine.changeState("MainMenuState"); });
    return back;
}

bool CreditsState::init(Game* game)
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

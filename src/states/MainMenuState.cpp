/*
 * Builds the title screen each time init runs. It makes the objects of type Menu active, clears
 * the GUI and fills it with four image buttons, three of which ask the state machine for another
 * state by name while the fourth closes the window. The button callbacks hold a reference to the
 * machine, not to this state, so the machine has to outlive the buttons.
 */
#include "states/MainMenuState.hpp"

#include "gui/BitmapButton.hpp"
#include "objects/ObjectType.hpp"
#include "states/MenuWidgets.hpp"
#include "states/StateHost.hpp"
#include "states/StateMachine.hpp"

#include <SFML/Graphics/RenderWindow.hpp>

namespace
{
// A column centred on x = 960 of the 1920 x 1080 layout, one button every 150 pixels.
constexpr float columnLeft = 863.f;
// Button tops: with a height of 96 and a step of 150, 54 pixels stay free between two buttons.
constexpr float playTop = 450.f;
constexpr float optionsTop = 600.f;
constexpr float creditsTop = 750.f;
constexpr float quitTop = 900.f;
const sf::Vector2f buttonSize(194.f, 96.f);
} // namespace

bool MainMenuState::init(StateHost* game)
{
    if (!GameState::init(game))
        return false;
    for (const auto& object : context.getObjects().getGameObjects())
        if (object->hasType(Menu))
            object->setActive(true);

    const auto gui = takeClearedGui<MainMenuState>(context);
    if (!gui)
        return false;
    const AssetStore& assets = context.getAssets();
    StateMachine& machine = context.getMachine();

    auto play = createImageButton(assets, "playTexture", "playTextureHover", {columnLeft, playTop}, buttonSize);
    play->onPress([&machine] { machine.changeState("PlayState"); });
    auto options = createImageButton(assets, "optionsTexture", "optionsTextureHover", {columnLeft, optionsTop},
                                     buttonSize);
    options->onPress([&machine] { machine.changeState("OptionsState"); });
    auto credits = createImageButton(assets, "creditsTexture", "creditsTextureHover", {columnLeft, creditsTop},
                                     buttonSize);
    credits->onPress([&machine] { machine.changeState("CreditsState"); });
    auto quit = createImageButton(assets, "quitTexture", "quitTextureHover", {columnLeft, quitTop}, buttonSize);
    // The loop sees the closed window at the top of its next pass and shuts down from there.
    quit->onPress([&machine] {
        // Looked up at the press, not when the screen is built; without a host the press does
        // nothing.
        if (machine.game)
            machine.game->getWindow().close();
    });

    gui->add(play, "");
    gui->add(quit, "");
    gui->add(options, "");
    gui->add(credits, "");
    return true;
}

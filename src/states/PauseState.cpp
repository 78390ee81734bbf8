/*
 * Lays the pause screen over the match and lifts it again. Entering builds a shade, a title and
 * two buttons, adds them to the GUI and turns the jukebox down; the shared pointers in overlay are
 * kept so that the same widgets can be taken out later. Resume removes them, restores the volume
 * and makes the play state current directly, while Main menu leaves through the state machine. The
 * static functions decide by comparing the machine's current state with its play and pause states.
 */
#include "states/PauseState.hpp"

#include "gui/BitmapButton.hpp"
#include "gui/Gui.hpp"
#include "gui/Label.hpp"
#include "gui/Renderers.hpp"
#include "objects/GameObjectRegistry.hpp"
#include "resources/AudioComponent.hpp"
#include "settings/Settings.hpp"
#include "states/MenuWidgets.hpp"
#include "states/PlayState.hpp"
#include "states/StateMachine.hpp"

#include <functional>
#include <string>

namespace
{
// On the 1920 x 1080 layout: the title, then the buttons in a column centred on x = 960.
const sf::Vector2f screenSize(1920.f, 1080.f);
const sf::Color shadeColor(0, 0, 0, 150);
constexpr unsigned titleTextSize = 96;
constexpr float titleTop = 330.f;
const sf::Vector2f buttonSize(360.f, 96.f);
// Half of buttonSize.x is 180, so the 360 wide buttons start at x = 780 and end at 1140. A change
// of the width needs a change here too.
constexpr float columnLeft = 960.f - 180.f;
constexpr float resumeTop = 500.f;
constexpr float menuTop = 630.f;
constexpr unsigned buttonTextSize = 40;
const sf::Color buttonColor(40, 40, 48, 235);
const sf::Color hoverTint(255, 255, 255, 50);
// The music plays on while paused, at this share of the set volume.
constexpr float pausedMusicShare = 0.35f;

std::shared_ptr<gui::Label> createText(const std::string& text, unsigned size, sf::Color background)
{
    auto label = gui::Label::create(text);
    label->setTextSize(size);
    label->getRenderer()->setTextColor(sf::Color::White);
    label->getRenderer()->setBackgroundColor(background);
    label->getRenderer()->setBorderColor(sf::Color::Transparent);
    label->setHorizontalAlignment(gui::Label::HorizontalAlignment::Center);
    label->setVerticalAlignment(gui::Label::VerticalAlignment::Center);
    return label;
}

// A caption under a clear button of the same size: the button on top takes the mouse and
// tints the caption while the pointer is on it.
void addTextButton(std::vector<std::shared_ptr<gui::Widget>>& overlay, const std::string& text, float top,
                   std::function<void()> onPress)
{
    auto caption = createText(text, buttonTextSize, buttonColor);
    caption->setPosition(sf::Vector2f(columnLeft, top));
    caption->setSize(buttonSize);
    auto button = gui::BitmapButton::create();
    styleButton(button);
    button->getRenderer()->setBackgroundColorHover(hoverTint);
    button->getRenderer()->setBackgroundColorDownHover(hoverTint);
    button->setPosition(sf::Vector2f(columnLeft, top));
    button->setSize(buttonSize);
    button->onPress(std::move(onPress));
    overlay.push_back(caption);
    overlay.push_back(button);
}
} // namespace

bool PauseState::init(StateHost*)
{
    // The match's objects keep their active flags: this is the match, stopped.
    removeOverlay();
    // Without a GUI the state is still entered, but with no overlay and with the music at its full
    // volume.
    const auto gui = context.getGui();
    if (!gui)
        return true;
    auto shade = createText("", buttonTextSize, shadeColor);
    shade->setSize(screenSize);
    auto title = createText("Paused", titleTextSize, sf::Color::Transparent);
    // The anchor is the middle of the title's top edge, so it stays centred on x = 960 whatever
    // width its text gives it.
    title->setOrigin(0.5f, 0.f);
    title->setPosition(sf::Vector2f(screenSize.x / 2.f, titleTop));
    // Widgets added later lie in front, so the shade has to come first or it would darken the
    // title and buttons.
    overlay.push_back(shade);
    overlay.push_back(title);
    addTextButton(overlay, "Resume", resumeTop, [this] { resume(); });
    StateMachine& machine = context.getMachine();
    addTextButton(overlay, "Main menu", menuTop, [this, &machine] {
        // This way out does not pass through resume(), so the full volume has to be set here as
        // well.
        setMusicShare(1.f);
        machine.changeState("MainMenuState");
    });
    for (const auto& widget : overlay)
        gui->add(widget, "");
    setMusicShare(pausedMusicShare);
    return true;
}

// Derives the volume from the settings each time, so repeated calls do not add up: a set volume of
// 80 with a share of 0.35 plays at 28. With no jukebox or no audio component nothing happens.
void PauseState::setMusicShare(float share) const
{
    const auto jukebox = context.getObjects().getGameObject("Jukebox");
    const auto audio = jukebox ? jukebox->getComponent<AudioComponent>() : nullptr;
    if (audio)
        audio->setVolume(static_cast<float>(context.getSettings().getVolume()) * share);
}

// Also runs at the start of init, because the Main menu button leaves the list filled. The list is
// emptied even when there is no GUI to remove the widgets from.
void PauseState::removeOverlay()
{
    const auto gui = context.getGui();
    if (gui)
        for (const auto& widget : overlay)
            gui->remove(widget);
    overlay.clear();
}

void PauseState::resume()
{
    // A call while another state is current must not put the play state back.
    StateMachine& machine = context.getMachine();
    if (machine.currentState != machine.pauseState)
        return;
    removeOverlay();
    setMusicShare(1.f);
    // Not changeState: entering the play state would start a new match.
    machine.currentState = machine.playState;
    machine.playState->resume();
}

void PauseState::pauseMatch(StateMachine& machine)
{
    if (machine.currentState == machine.playState)
        machine.changeState("PauseState");
}

void PauseState::togglePause(StateMachine& machine)
{
    if (machine.currentState == machine.pauseState)
        machine.pauseState->resume();
    else
        pauseMatch(machine);
}

/*
 * Checks the main menu and credits screens by switching the state machine to them and then looking
 * at the GUI's widgets, the active game objects, the current state's name and the log. Buttons are
 * pressed through simulated mouse events at fixed GUI coordinates, so the layout is tested along
 * with the handlers. Objects have to be added before the switch, because entering a screen decides
 * which of them are active.
 */
#include "states/ScreenFixture.hpp"

#include "app/Game.hpp"
#include "gui/BitmapButton.hpp"
#include "gui/Label.hpp"
#include "objects/ObjectType.hpp"

#include <SFML/Graphics/RenderWindow.hpp>

#include <algorithm>

namespace
{
using MenuScreensDisplay = ScreenFixture;

// True for an empty GUI as well, so the tests check the number of widgets next to it.
bool allButtons(const gui::Gui& gui)
{
    const auto& widgets = gui.getWidgets();
    return std::all_of(widgets.begin(), widgets.end(), [](const std::shared_ptr<gui::Widget>& widget) {
        return std::dynamic_pointer_cast<gui::BitmapButton>(widget) != nullptr;
    });
}

// Column of the main menu: play, options, credits and quit, in GUI coordinates.
const float columnCentre = 960.f;
// The centres lie 150 apart. A changed layout has to be followed here, or the clicks miss their
// buttons.
const float playCentre = 498.f;
const float optionsCentre = 648.f;
const float creditsCentre = 798.f;
const float quitCentre = 948.f;
const sf::Vector2f backCentre(147.f, 98.f);
} // namespace

TEST_F(MenuScreensDisplay, MainMenuLeavesFourButtonsAndOnlyMenuObjectsActive)
{
    // Only types with the Menu bit may stay active, which keeps the Jukebox with its two bits and
    // drops the type 0 pictures. The expected names follow the order of adding.
    for (const auto& [name, type] :
         std::vector<std::pair<std::string, std::uint32_t>>{{"Mainmenu", Menu},
                                                            {"Jukebox", Menu | Level},
                                                            {"Player", Player | Level},
                                                            {"Bullet", Bullet | Level},
                                                            {"Spawner", Spawner | Level},
                                                            {"Background", Background | Level},
                                                            {"Credits", 0u},
                                                            {"Options", 0u}})
        addObject(name, type);
    // What a match left behind.
    gui->add(gui::Label::create("1324"), "");

    machine.changeState("MainMenuState");

    // The label added above would make it five, so four also shows that the old widgets were
    // cleared.
    EXPECT_EQ(gui->getWidgets().size(), 4u);
    EXPECT_TRUE(allButtons(*gui));
    EXPECT_EQ(activeNames(), (std::vector<std::string>{"Mainmenu", "Jukebox"}));
}

TEST_F(MenuScreensDisplay, MainMenuButtonsSwitchToTheirStates)
{
    addObject("Credits", 0u);
    addObject("Options", 0u);
    const std::pair<float, const char*> buttons[] = {
        {playCentre, "PlayState"}, {optionsCentre, "OptionsState"}, {creditsCentre, "CreditsState"}};
    for (const auto& [y, state] : buttons)
    {
        // The click at the end of the previous round left the menu, so each round enters it anew.
        machine.changeState("MainMenuState");
        // Pressing outside and releasing over a button is no press.
        gui->handleEvent(guitest::press(10, 10));
        gui->handleEvent(guitest::release(static_cast<int>(columnCentre), static_cast<int>(y)));
        EXPECT_EQ(machine.getCurrentStateName(), "MainMenuState");
        click(columnCentre, y);
        EXPECT_EQ(machine.getCurrentStateName(), state);
    }
}

TEST_F(MenuScreensDisplay, QuitClosesTheGamesWindow)
{
    Game game;
    // The window has to be open first, or finding it closed after the click would prove nothing.
    game.getWindow().create(sf::VideoMode(64, 64), "Quit probe");
    machine.game = &game;
    machine.changeState("MainMenuState");

    click(columnCentre, quitCentre);

    EXPECT_FALSE(game.getWindow().isOpen());
    EXPECT_EQ(machine.getCurrentStateName(), "MainMenuState");
}

TEST_F(MenuScreensDisplay, CreditsLeaveOneButtonAndOnlyTheCreditsPictureActive)
{
    addObject("Mainmenu", Menu);
    addObject("Jukebox", Menu | Level);
    addObject("Credits", 0u, false);
    addObject("Player", Player | Level);
    // Going through the menu first means its four buttons and its picture must give way to the
    // credits.
    machine.changeState("MainMenuState");

    click(columnCentre, creditsCentre);

    ASSERT_EQ(machine.getCurrentStateName(), "CreditsState");
    EXPECT_EQ(gui->getWidgets().size(), 1u);
    EXPECT_TRUE(allButtons(*gui));
    EXPECT_EQ(activeNames(), std::vector<std::string>{"Credits"});

    click(backCentre.x, backCentre.y);

    EXPECT_EQ(machine.getCurrentStateName(), "MainMenuState");
    EXPECT_EQ(gui->getWidgets().size(), 4u);
}

TEST_F(MenuScreensDisplay, AMissingPictureIsLoggedAndTheScreenStillBuilds)
{
    machine.changeState("CreditsState");

    EXPECT_EQ(gui->getWidgets().size(), 1u);
    EXPECT_TRUE(log.contains("[ERROR][CreditsState]No game object named Credits to show"));
}

TEST_F(MenuScreensDisplay, WithoutAGuiAScreenFailsWithOneLine)
{
    // Without a GUI of its own a screen asks the game its machine runs in, and there is none.
    StateContext noGui = context();
    noGui.gui = nullptr;
    // Built directly and not through the machine, so the test can see what init returns.
    MainMenuState menu(noGui);

    EXPECT_FALSE(menu.init(nullptr));
    EXPECT_TRUE(log.contains("[ERROR][MainMenuState]No GUI to build the screen in"));
}

/*
 * Drives the options screen as a player would, with clicks, keys and the wheel, and checks that
 * widgets, the settings record, the music volume and the log agree. Widgets are found by their
 * position in the GUI tree, so the enums below have to follow the order in which the screen is
 * built. Settings are filled in before enterOptions, as the screen shows what it finds when it is
 * entered. The line of connected gamepads depends on a further chain: the device changes, the
 * input dispatcher is updated, then the current state is updated.
 */
#include "states/ScreenFixture.hpp"

#include "app/Game.hpp"
#include "base/KeyNames.hpp"
#include "gui/CheckBox.hpp"
#include "gui/KeyCap.hpp"
#include "gui/Label.hpp"
#include "gui/Renderers.hpp"
#include "gui/Slider.hpp"
#include "resources/AudioComponent.hpp"
#include "support/SourceFonts.hpp"

#include <SFML/Audio/Music.hpp>
#include <SFML/Graphics/RenderWindow.hpp>

#include <array>
#include <utility>

namespace
{
// The screen's top level, in the order it is built.
enum TopLevel : std::size_t
{
    BackButton,
    FullscreenRow,
    VolumeRow,
    ControllerSection,
    // The top level has a sixth widget, the line of gamepads, which has no entry here because the
    // tests get it from the options state.
    PlayersRow
};
// A player block's children.
enum BlockPart : std::size_t
{
    // Both panels exist at all times and only their visibility changes, so these positions hold
    // whichever way a player plays.
    ControllerBox,
    ControllerCaption,
    KeyboardPanel,
    GamepadPanel
};

class OptionsScreenDisplay : public ScreenFixture
{
protected:
    void enterOptions()
    {
        // The detour through the main menu lets a test call this a second time to leave the screen
        // and build it again from the settings.
        machine.changeState("MainMenuState");
        machine.changeState("OptionsState");
        // A failed assertion returns from this helper only; the calling test carries on.
        ASSERT_EQ(machine.getCurrentStateName(), "OptionsState");
    }

    std::shared_ptr<gui::Group> group(std::size_t index) const { return child<gui::Group>(*gui, index); }
    std::shared_ptr<gui::Group> block(std::size_t player) const
    {
        const auto section = group(ControllerSection);
        // Passes a missing section on as null, so a test can report it instead of crashing on it.
        return section ? child<gui::Group>(*section, player) : nullptr;
    }
    std::shared_ptr<gui::Widget> blockPart(std::size_t player, BlockPart part) const
    {
        const auto found = block(player);
        return found ? child<gui::Widget>(*found, part) : nullptr;
    }
    // Dereferences the row unchecked, so it may be called only while the options screen is up. In
    // the volume and players rows child 1 is the slider and child 2 its number.
    std::shared_ptr<gui::Slider> slider() const { return child<gui::Slider>(*group(VolumeRow), 1); }
    std::shared_ptr<gui::Label> volumeNumber() const { return child<gui::Label>(*group(VolumeRow), 2); }
    // The key cap of the given action (up, left, down, right, dash).
    std::shared_ptr<gui::KeyCap> keyCap(std::size_t player, std::size_t action) const
    {
        // The panel's first children are the caps, in the order of actionNames below. That list
        // has no deflect, so dash is 4 here and not 5.
        const auto panel = std::dynamic_pointer_cast<gui::Group>(blockPart(player, KeyboardPanel));
        return panel ? child<gui::KeyCap>(*panel, action) : nullptr;
    }

    std::shared_ptr<AudioComponent> addJukebox(std::size_t tracks)
    {
        auto jukebox = addObject("Jukebox", 0x3, false);
        auto audio = std::make_shared<AudioComponent>(jukebox);
        // The tracks have no music opened; they are there to take a volume, which the tests read
        // back through the returned component.
        for (std::size_t track = 0; track < tracks; ++track)
            audio->addTrack(std::make_shared<sf::Music>());
        jukebox->addComponent(audio);
        return audio;
    }
};

// An unknown name gives -1, which is no key, so a misspelt name in a test doesn't turn into some
// other binding.
std::int32_t key(const char* name) { return stringToKey(name).value_or(-1); }

const char* const actionNames[] = {"up", "left", "down", "right", "dash"};
} // namespace

TEST_F(OptionsScreenDisplay, ShowsFourPlayerBlocksWhateverThePlayerCount)
{
    // Two columns and two rows of 500 by 250 blocks that touch without overlapping: player 3 sits
    // below player 1 and player 4 below player 2.
    const sf::Vector2f placed[] = {{0.f, 0.f}, {500.f, 0.f}, {0.f, 250.f}, {500.f, 250.f}};
    for (const std::int32_t players : {1, 2, 4})
    {
        settings.playerCount = players;
        enterOptions();
        ASSERT_EQ(group(ControllerSection)->getWidgets().size(), 4u) << players << " players";
        for (std::size_t player = 0; player < 4; ++player)
        {
            ASSERT_TRUE(block(player));
            EXPECT_EQ(block(player)->getPosition(), placed[player]);
            EXPECT_EQ(block(player)->getSize(), sf::Vector2f(500.f, 250.f));
        }
    }
}

TEST_F(OptionsScreenDisplay, ShowsOnlyTheOptionsPictureAndTheMusic)
{
    addObject("Mainmenu", 0x1);
    addObject("Options", 0u, false);
    addJukebox(0);
    addObject("Player", 0x6);

    enterOptions();

    EXPECT_EQ(activeNames(), (std::vector<std::string>{"Options", "Jukebox"}));
    // Back, the three rows, the players' section and the line of connected gamepads.
    EXPECT_EQ(gui->getWidgets().size(), 6u);
}

TEST_F(OptionsScreenDisplay, SaysWhichGamepadsAreConnectedAsTheyComeAndGo)
{
    addObject("Options", 0u, false);
    addJukebox(0);
    device.connect(2);
    // The dispatcher has to see the connection before the screen is entered, as the line is
    // expected to be right without any update of the state.
    input.update();
    enterOptions();
    const auto& label = machine.optionsState->getGamepadsLine().getLabel();
    ASSERT_TRUE(label);
    EXPECT_EQ(label->getText(), "Gamepads connected: 2");

    device.connect(0);
    input.update();
    machine.currentState->update(1.f / 60.f);
    // Pad 2 was connected first, yet the line lists the pads by number.
    EXPECT_EQ(label->getText(), "Gamepads connected: 0, 2");
    device.disconnect(0);
    device.disconnect(2);
    input.update();
    machine.currentState->update(1.f / 60.f);
    EXPECT_EQ(label->getText(), "Gamepads connected: none");
}

TEST(ConnectedGamepadsLine, NamesThePadsThatHaveNamesOnALineEach)
{
    // Pads without a name share the first line and each named one gets a line below it. With 0 and
    // 3 named and 1 not, the first line ends in "1"; with no nameless pad it ends at the colon. In
    // the last case the two bytes C3 A9 have to arrive as the single character U+00E9.
    const struct
    {
        std::vector<std::pair<unsigned, std::string>> gamepads;
        sf::String text;
    } cases[] = {
        {{}, "Gamepads connected: none"},
        {{{0, ""}, {2, ""}}, "Gamepads connected: 0, 2"},
        {{{0, "Xbox 360 Controller"}, {1, ""}, {3, "PS4 Controller"}},
         "Gamepads connected: 1\n0: Xbox 360 Controller\n3: PS4 Controller"},
        // SDL's names are UTF-8.
        {{{2, "Manette \xC3\xA9lite"}}, sf::String(L"Gamepads connected:\n2: Manette \u00e9lite")},
    };
    for (const auto& entry : cases)
        EXPECT_EQ(ConnectedGamepadsLine::describe(entry.gamepads), entry.text) << entry.text.toAnsiString();
}

TEST_F(OptionsScreenDisplay, TheGamepadsLineFollowsAPadSwappedForAnotherUnderTheSameId)
{
    // Gives pad 0 a name that the test can change while the pad stays connected.
    class NamedDevice : public ScriptedInputDevice
    {
    public:
        std::string gamepadName(unsigned gamepad) const override { return gamepad == 0 ? name : ""; }
        std::string name = "Xbox 360 Controller";
    } named;
    // The fixture's own device is back before its tear-down, whatever this test ends with.
    struct Restore
    {
        InputDispatcher& input;
        InputDevice& device;
        // Declared after the named device and therefore destroyed before it, so the dispatcher is
        // never left with a device that is gone. It also runs when an assertion ends the test
        // early.
        ~Restore() { input.setDevice(device); }
    } restore{input, device};
    input.setDevice(named);
    addObject("Options", 0u, false);
    addJukebox(0);
    named.connect(0);
    input.update();
    enterOptions();
    const auto& label = machine.optionsState->getGamepadsLine().getLabel();
    ASSERT_TRUE(label);
    EXPECT_EQ(label->getText(), "Gamepads connected:\n0: Xbox 360 Controller");

    // There is no disconnect and no update of the dispatcher here, so the state's own update has
    // to notice the new name.
    named.name = "PS4 Controller";
    machine.currentState->update(1.f / 60.f);
    EXPECT_EQ(label->getText(), "Gamepads connected:\n0: PS4 Controller");
}

TEST_F(OptionsScreenDisplay, PanelsFollowEachControllerFlagAndTheBoxSwapsThem)
{
    const std::array<bool, 4> flags = {false, true, false, true};
    for (std::size_t player = 0; player < 4; ++player)
        settings.getUseController(player) = flags[player];
    enterOptions();

    // Checks the box, both panels and the stored flag together, since a click has to change all of
    // them at once.
    auto expectPlayer = [&](std::size_t player, bool useController) {
        SCOPED_TRACE("player " + std::to_string(player + 1));
        EXPECT_EQ(std::dynamic_pointer_cast<gui::CheckBox>(blockPart(player, ControllerBox))->isChecked(),
                  useController);
        EXPECT_EQ(blockPart(player, KeyboardPanel)->isVisible(), !useController);
        EXPECT_EQ(blockPart(player, GamepadPanel)->isVisible(), useController);
        EXPECT_EQ(settings.getUseController(player), useController);
    };
    for (std::size_t player = 0; player < 4; ++player)
        expectPlayer(player, flags[player]);

    // Worked out once and used for both clicks, so the box also has to stay in place when the
    // panels change.
    const sf::Vector2f playerTwoBox = centreOf(*blockPart(1, ControllerBox));
    click(playerTwoBox.x, playerTwoBox.y);
    expectPlayer(1, false);
    for (const std::size_t other : {0u, 2u, 3u})
        expectPlayer(other, flags[other]);

    click(playerTwoBox.x, playerTwoBox.y);
    expectPlayer(1, true);
}

TEST_F(OptionsScreenDisplay, KeyCapsShowTheBoundKeysInShortCaptions)
{
    struct Cap
    {
        std::size_t player;
        std::size_t action;
        const char* key;
        const char* caption;
    };
    // Player and action count from 0, so {3, 4} is the dash of player4. Num9 is the digit key and
    // shows a bare "9", while the number pad's 6 is marked "Num 6" so that the two kinds can be
    // told apart.
    const Cap caps[] = {
        {0, 0, "W", "W"},           {0, 4, "LShift", "L Shift"}, {1, 0, "Up", "Up"},       {1, 4, "RControl", "R Ctrl"},
        {3, 3, "Numpad6", "Num 6"}, {3, 4, "Num9", "9"},         {2, 2, "Semicolon", ";"}, {2, 4, "Space", "Space"},
    };
    for (const Cap& cap : caps)
        settings.getBinding("player" + std::to_string(cap.player + 1), actionNames[cap.action]) = key(cap.key);
    enterOptions();

    for (const Cap& cap : caps)
    {
        SCOPED_TRACE(cap.key);
        const auto shown = keyCap(cap.player, cap.action);
        ASSERT_TRUE(shown);
        EXPECT_EQ(shown->getKey(), key(cap.key));
        EXPECT_EQ(shown->getCaption().toAnsiString(), cap.caption);
        EXPECT_EQ(shown->getSize(), sf::Vector2f(48.f, 46.f));
    }
}

TEST_F(OptionsScreenDisplay, AClickedCapTakesTheNextKeyAndSwapsItWithTheActionThatHadIt)
{
    settings.getBinding("player1", "up") = key("W");
    settings.getBinding("player2", "up") = key("Up");
    enterOptions();
    const auto upOfOne = keyCap(0, 0);
    const auto upOfTwo = keyCap(1, 0);
    // The cap's place is taken once, as a new caption doesn't move it.
    const sf::Vector2f at = centreOf(*upOfOne);

    click(at.x, at.y);
    EXPECT_TRUE(upOfOne->isCapturing());
    // While a cap waits for a key, Escape belongs to the GUI and cancels the wait.
    EXPECT_TRUE(gui->holdsEscape());
    gui->handleEvent(guitest::keyPress(sf::Keyboard::T));
    EXPECT_FALSE(upOfOne->isCapturing());
    EXPECT_EQ(settings.getBinding("player1", "up"), key("T"));
    EXPECT_EQ(upOfOne->getCaption().toAnsiString(), "T");

    // Player 2's key: the two actions trade keys, and both caps show it.
    click(at.x, at.y);
    // Player 1's up holds T at this point and player 2's holds Up, so after the press each has the
    // other's key.
    gui->handleEvent(guitest::keyPress(sf::Keyboard::Up));
    EXPECT_EQ(settings.getBinding("player1", "up"), key("Up"));
    EXPECT_EQ(settings.getBinding("player2", "up"), key("T"));
    EXPECT_EQ(upOfOne->getCaption().toAnsiString(), "Up");
    EXPECT_EQ(upOfTwo->getCaption().toAnsiString(), "T");
    const auto messages = log.messages();
    // Looks at the last two lines only: first the binding that was chosen, then the one that lost
    // its key. Taking two from the end needs at least two messages in the log.
    EXPECT_EQ(std::vector<std::string>(messages.end() - 2, messages.end()),
              (std::vector<std::string>{"[INFO][OptionsState]player1.up = Up", "[INFO][OptionsState]player2.up = T"}));
}

TEST_F(OptionsScreenDisplay, EscapeCancelsACaptureAndIsHeldUntilReleased)
{
    settings.getBinding("player1", "dash") = key("LShift");
    enterOptions();
    const auto dash = keyCap(0, 4);
    // Focused by the arrows and pressed with Enter, as without a mouse.
    gui->setFocusedWidget(dash);
    gui->handleEvent(guitest::keyPress(sf::Keyboard::Enter));
    // The Enter that starts the capture must not be taken as the new key itself.
    ASSERT_TRUE(dash->isCapturing());
    EXPECT_EQ(dash->getCaption().toAnsiString(), "L Shift");

    gui->handleEvent(guitest::keyPress(sf::Keyboard::Escape));
    EXPECT_FALSE(dash->isCapturing());
    EXPECT_EQ(settings.getBinding("player1", "dash"), key("LShift"));
    // Still down: the game must not take it for a quit.
    EXPECT_TRUE(gui->holdsEscape());
    gui->handleEvent(guitest::keyRelease(sf::Keyboard::Escape));
    EXPECT_FALSE(gui->holdsEscape());

    // A click elsewhere cancels too.
    gui->handleEvent(guitest::keyPress(sf::Keyboard::Enter));
    ASSERT_TRUE(dash->isCapturing());
    // A spot well away from the cap; the key must stay what it was.
    click(5.f, 1075.f);
    EXPECT_FALSE(dash->isCapturing());
    EXPECT_EQ(settings.getBinding("player1", "dash"), key("LShift"));
}

TEST_F(OptionsScreenDisplay, ThePlayersRowStoresTheCountFromOneToFour)
{
    settings.playerCount = 2;
    enterOptions();
    const auto row = group(PlayersRow);
    const auto count = child<gui::Slider>(*row, 1);
    const auto number = child<gui::Label>(*row, 2);
    ASSERT_TRUE(count && number);
    EXPECT_EQ(count->getValue(), 2.f);
    EXPECT_EQ(number->getText().toAnsiString(), "2");

    gui->setFocusedWidget(count);
    // Starting from 2, two presses reach 4 and the other two must not go past it. The five presses
    // to the left go from 4 down to 1 and then stay there.
    for (int press = 0; press < 4; ++press)
        gui->handleEvent(guitest::keyPress(sf::Keyboard::Right));
    EXPECT_EQ(settings.playerCount, 4);
    EXPECT_EQ(number->getText().toAnsiString(), "4");
    for (int press = 0; press < 5; ++press)
        gui->handleEvent(guitest::keyPress(sf::Keyboard::Left));
    EXPECT_EQ(settings.playerCount, 1);
    EXPECT_EQ(number->getText().toAnsiString(), "1");
}

TEST_F(OptionsScreenDisplay, TheRowNumbersSitInsideTheirRows)
{
    enterOptions();
    for (const std::size_t index : {std::size_t(VolumeRow), std::size_t(PlayersRow)})
    {
        const auto row = group(index);
        const auto number = child<gui::Label>(*row, 2);
        const sf::FloatRect rowBox(row->getAbsolutePosition(), row->getSize());
        const sf::Vector2f topLeft = number->getAbsolutePosition();
        EXPECT_TRUE(rowBox.contains(topLeft)) << index;
        // A rectangle doesn't contain its own right and bottom edges, so the corner is moved in by
        // one; a number that ends exactly at the row's edge still passes.
        EXPECT_TRUE(rowBox.contains(topLeft + number->getSize() - sf::Vector2f(1.f, 1.f))) << index;
    }
}

TEST_F(OptionsScreenDisplay, TheLeftColumnLiesInsideItsPanelWithNothingOverlapping)
{
    const SourceFonts fonts; // the line is as wide as its text
    // Every gamepad slot taken: the longest line there is.
    for (unsigned gamepad = 0; gamepad < 4; ++gamepad)
        device.connect(gamepad);
    input.update();
    enterOptions();
    const auto& line = machine.optionsState->getGamepadsLine().getLabel();
    ASSERT_TRUE(line);
    ASSERT_EQ(line->getText(), "Gamepads connected: 0, 1, 2, 3");
    // Without a font the label could have no width, and the checks below would pass for an empty
    // box.
    ASSERT_GT(line->getSize().x, 0.f);

    const sf::FloatRect panel = OptionsState::getScreenAndSoundPanel();
    const std::pair<const char*, std::shared_ptr<gui::Widget>> rows[] = {{"full-screen row", group(FullscreenRow)},
                                                                         {"volume row", group(VolumeRow)},
                                                                         {"players row", group(PlayersRow)},
                                                                         {"gamepads line", line}};
    std::vector<sf::FloatRect> placed;
    for (const auto& [name, widget] : rows)
    {
        const sf::FloatRect box(widget->getAbsolutePosition(), widget->getSize());
        // Written out with comparisons that allow equality, so a row may touch the panel's border.
        EXPECT_TRUE(box.left >= panel.left && box.top >= panel.top &&
                    box.left + box.width <= panel.left + panel.width &&
                    box.top + box.height <= panel.top + panel.height)
            << name << " leaves the panel";
        // Each row below the one before, clear of it.
        if (!placed.empty())
        {
            // Compares with the row directly above only, which is enough because the rows are
            // listed from top to bottom.
            EXPECT_GE(box.top, placed.back().top + placed.back().height) << name << " overlaps the row above";
        }
        placed.push_back(box);
    }
}

TEST_F(OptionsScreenDisplay, VolumeSliderStartsAtTheStoredVolumeAndAppliesEveryChange)
{
    const auto audio = addJukebox(2);
    settings.getVolume() = 100;
    enterOptions();
    EXPECT_EQ(slider()->getValue(), 100.f);
    EXPECT_EQ(volumeNumber()->getText().toAnsiString(), "100");

    // Set from code and not by the mouse, and still expected to reach the record, both tracks and
    // the number.
    slider()->setValue(37.f);

    EXPECT_EQ(settings.getVolume(), 37);
    for (const auto& track : audio->getTracks())
        EXPECT_FLOAT_EQ(track->getVolume(), 37.f);
    EXPECT_EQ(volumeNumber()->getText().toAnsiString(), "37");

    const sf::Vector2f over = centreOf(*slider());
    // One notch up over the slider adds one step, from 37 to 38.
    gui->handleEvent(guitest::wheel(1.f, static_cast<int>(over.x), static_cast<int>(over.y)));
    EXPECT_EQ(settings.getVolume(), 38);
    EXPECT_EQ(volumeNumber()->getText().toAnsiString(), "38");

    // Leaving keeps the choice; coming back shows it.
    enterOptions();
    EXPECT_EQ(slider()->getValue(), 38.f);
    EXPECT_EQ(volumeNumber()->getText().toAnsiString(), "38");
}

TEST_F(OptionsScreenDisplay, BuildingTheScreenChangesNoSetting)
{
    const auto audio = addJukebox(1);
    // Differs from the stored 40 on purpose: if filling in the slider counted as a change, the
    // track would drop from 90 to 40.
    audio->setVolume(90.f);
    settings.getVolume() = 40;
    settings.getFullscreen() = true;
    settings.getUseController(2) = true;

    enterOptions();

    EXPECT_EQ(settings.getVolume(), 40);
    EXPECT_FLOAT_EQ(audio->getTracks()[0]->getVolume(), 90.f);
    EXPECT_TRUE(settings.getFullscreen());
    EXPECT_TRUE(settings.getUseController(2));
    // Player 3's flag was set, so its neighbour shows that the boxes don't write to the wrong
    // player.
    EXPECT_FALSE(settings.getUseController(1));
}

TEST_F(OptionsScreenDisplay, UntickingFullScreenStoresItAndRecreatesTheWindowAtTheSettingsSize)
{
    settings.getFullscreen() = true;
    // Unlike the 64 by 64 of the window made below, so the size at the end can only come from the
    // settings.
    settings.width = 640;
    settings.height = 480;
    Game game;
    game.getWindow().create(sf::VideoMode(64, 64), "Options probe");
    // The screen reaches the window through the machine's game, so this has to be set before the
    // click.
    machine.game = &game;
    enterOptions();
    const auto box = child<gui::CheckBox>(*group(FullscreenRow), 1);
    ASSERT_TRUE(box);
    EXPECT_TRUE(box->isChecked());

    const sf::Vector2f centre = centreOf(*box);
    click(centre.x, centre.y);

    EXPECT_FALSE(settings.getFullscreen());
    EXPECT_TRUE(game.getWindow().isOpen());
    EXPECT_EQ(game.getWindow().getSize(), sf::Vector2u(640, 480));
}

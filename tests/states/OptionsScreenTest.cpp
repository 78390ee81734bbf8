#include "states/ScreenFixture.hpp"

#include "app/Game.hpp"
#include "base/KeyNames.hpp"
#include "gui/CheckBox.hpp"
#include "gui/Label.hpp"
#include "gui/Renderers.hpp"
#include "gui/Slider.hpp"
#include "resources/AudioComponent.hpp"

#include <SFML/Audio/Music.hpp>
#include <SFML/Graphics/RenderWindow.hpp>

#include <array>

namespace
{
// The screen's top level, in the order it is built.
enum TopLevel : std::size_t
{
    BackButton,
    FullscreenRow,
    VolumeRow,
    ControllerSection
};
// A player block's children.
enum BlockPart : std::size_t
{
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
        machine.changeState("MainMenuState");
        machine.changeState("OptionsState");
        ASSERT_EQ(machine.getCurrentStateName(), "OptionsState");
    }

    std::shared_ptr<gui::Group> group(std::size_t index) const { return child<gui::Group>(*gui, index); }
    std::shared_ptr<gui::Group> block(std::size_t player) const
    {
        const auto section = group(ControllerSection);
        return section ? child<gui::Group>(*section, player) : nullptr;
    }
    std::shared_ptr<gui::Widget> blockPart(std::size_t player, BlockPart part) const
    {
        const auto found = block(player);
        return found ? child<gui::Widget>(*found, part) : nullptr;
    }
    std::shared_ptr<gui::Slider> slider() const { return child<gui::Slider>(*group(VolumeRow), 1); }
    std::shared_ptr<gui::Label> volumeNumber() const { return child<gui::Label>(*group(VolumeRow), 2); }
    // The label on the key cap of the given action (up, left, down, right, dash).
    std::shared_ptr<gui::Label> keyCap(std::size_t player, std::size_t action) const
    {
        const auto panel = std::dynamic_pointer_cast<gui::Group>(blockPart(player, KeyboardPanel));
        return panel ? child<gui::Label>(*panel, 2 * action + 1) : nullptr;
    }

    std::shared_ptr<AudioComponent> addJukebox(std::size_t tracks)
    {
        auto jukebox = addObject("Jukebox", 0x3, false);
        auto audio = std::make_shared<AudioComponent>(jukebox);
        for (std::size_t track = 0; track < tracks; ++track)
            audio->addTrack(std::make_shared<sf::Music>());
        jukebox->addComponent(audio);
        return audio;
    }
};

std::int32_t key(const char* name) { return stringToKey(name).value_or(-1); }
} // namespace

TEST_F(OptionsScreenDisplay, ShowsFourPlayerBlocksWhateverThePlayerCount)
{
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
    // Back, the two rows, the players' section and the line of connected gamepads.
    EXPECT_EQ(gui->getWidgets().size(), 5u);
}

TEST_F(OptionsScreenDisplay, SaysWhichGamepadsAreConnectedAsTheyComeAndGo)
{
    addObject("Options", 0u, false);
    addJukebox(0);
    device.connect(2);
    input.update();
    enterOptions();
    const auto& label = machine.optionsState->getGamepadsLine().getLabel();
    ASSERT_TRUE(label);
    EXPECT_EQ(label->getText(), "Gamepads connected: 2");

    device.connect(0);
    input.update();
    machine.currentState->update(1.f / 60.f);
    EXPECT_EQ(label->getText(), "Gamepads connected: 0, 2");
    device.disconnect(0);
    device.disconnect(2);
    input.update();
    machine.currentState->update(1.f / 60.f);
    EXPECT_EQ(label->getText(), "Gamepads connected: none");
}

TEST_F(OptionsScreenDisplay, PanelsFollowEachControllerFlagAndTheBoxSwapsThem)
{
    const std::array<bool, 4> flags = {false, true, false, true};
    for (std::size_t player = 0; player < 4; ++player)
        settings.getUseController(player) = flags[player];
    enterOptions();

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

    const sf::Vector2f playerTwoBox = centreOf(*blockPart(1, ControllerBox));
    click(playerTwoBox.x, playerTwoBox.y);
    expectPlayer(1, false);
    for (const std::size_t other : {0u, 2u, 3u})
        expectPlayer(other, flags[other]);

    click(playerTwoBox.x, playerTwoBox.y);
    expectPlayer(1, true);
}

TEST_F(OptionsScreenDisplay, KeyCapsShowTheBoundKeyNamesSmallerWhenLong)
{
    const char* const actions[] = {"up", "left", "down", "right", "dash"};
    struct Cap
    {
        std::size_t player;
        std::size_t action;
        const char* key;
        unsigned textSize;
        float paddingTop;
    };
    const Cap caps[] = {
        {0, 0, "W", 20, 0.f},     {0, 1, "A", 20, 0.f},       {0, 4, "LShift", 10, 5.f},  {1, 0, "Up", 10, 5.f},
        {1, 4, "Space", 10, 5.f}, {3, 3, "Numpad6", 10, 5.f}, {3, 4, "Numpad9", 10, 5.f}, {2, 2, "K", 20, 0.f},
    };
    for (const Cap& cap : caps)
        settings.getBinding("player" + std::to_string(cap.player + 1), actions[cap.action]) = key(cap.key);
    enterOptions();

    for (const Cap& cap : caps)
    {
        SCOPED_TRACE(cap.key);
        const auto label = keyCap(cap.player, cap.action);
        ASSERT_TRUE(label);
        EXPECT_EQ(label->getText().toAnsiString(), cap.key);
        EXPECT_EQ(label->getTextSize(), cap.textSize);
        EXPECT_EQ(label->getSharedRenderer()->getData()->getOutline("Padding", {}).top, cap.paddingTop);
        EXPECT_EQ(label->getSize(), sf::Vector2f(48.f, 46.f));
    }
}

TEST_F(OptionsScreenDisplay, VolumeSliderStartsAtTheStoredVolumeAndAppliesEveryChange)
{
    const auto audio = addJukebox(2);
    settings.getVolume() = 100;
    enterOptions();
    EXPECT_EQ(slider()->getValue(), 100.f);
    EXPECT_EQ(volumeNumber()->getText().toAnsiString(), "100");

    slider()->setValue(37.f);

    EXPECT_EQ(settings.getVolume(), 37);
    for (const auto& track : audio->getTracks())
        EXPECT_FLOAT_EQ(track->getVolume(), 37.f);
    EXPECT_EQ(volumeNumber()->getText().toAnsiString(), "37");

    const sf::Vector2f over = centreOf(*slider());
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
    audio->setVolume(90.f);
    settings.getVolume() = 40;
    settings.getFullscreen() = true;
    settings.getUseController(2) = true;

    enterOptions();

    EXPECT_EQ(settings.getVolume(), 40);
    EXPECT_FLOAT_EQ(audio->getTracks()[0]->getVolume(), 90.f);
    EXPECT_TRUE(settings.getFullscreen());
    EXPECT_TRUE(settings.getUseController(2));
    EXPECT_FALSE(settings.getUseController(1));
}

TEST_F(OptionsScreenDisplay, UntickingFullScreenStoresItAndRecreatesTheWindowAtTheSettingsSize)
{
    settings.getFullscreen() = true;
    settings.width = 640;
    settings.height = 480;
    Game game;
    game.getWindow().create(sf::VideoMode(64, 64), "Options probe");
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

/*
 * Builds the options screen and writes each change straight into the shared settings. init clears
 * the GUI, then creates the rows for fullscreen, volume and player count and a block of controls
 * per player; each control starts from the stored value and gets its callback afterwards. A
 * callback changes the settings first and then whatever shows or uses the value: the window, the
 * jukebox, a number or a panel. The key caps are also listed in keyCaps, so that one new binding
 * can refresh them all. update only keeps the line of connected gamepads current.
 */
#include "states/OptionsState.hpp"

#include "base/Debug.hpp"
#include "base/KeyNames.hpp"
#include "gui/BitmapButton.hpp"
#include "gui/CheckBox.hpp"
#include "gui/Group.hpp"
#include "gui/KeyCap.hpp"
#include "gui/Label.hpp"
#include "gui/Picture.hpp"
#include "gui/Renderers.hpp"
#include "gui/Slider.hpp"
#include "resources/AssetStore.hpp"
#include "resources/AudioComponent.hpp"
#include "settings/SettingsManager.hpp"
#include "states/MenuWidgets.hpp"
#include "states/StateHost.hpp"
#include "states/WindowMode.hpp"

#include <SFML/Graphics/RenderWindow.hpp>
#include <SFML/Graphics/Text.hpp>

#include <algorithm>
#include <string>

namespace
{
// Layout of the 1920 x 1080 screen; positions inside a group are relative to it.
const sf::Vector2f rowSize(500.f, 48.f);
const sf::Vector2f checkBoxSize(32.f, 32.f);
const sf::Vector2f sliderSize(200.f, 32.f);
const sf::Vector2f keySize(48.f, 46.f); // key caps and gamepad buttons
const sf::Vector2f controllerLabelSize(170.f, 48.f);
// A quarter of this in each direction is one player's block, 500 x 250, so the two by two grid of
// blocks covers 1000 x 500 of the section.
const sf::Vector2f sectionSize(2000.f, 1000.f);
const sf::Vector2f blockSize = sectionSize / 4.f;

// The panel as tools/assets/screens.py draws it on the picture. The line of connected gamepads
// keeps the rows' pitch below them, its text level with their captions'.
const sf::FloatRect screenAndSoundPanel(172.f, 226.f, 556.f, 456.f);
const sf::Vector2f fullscreenRowPosition(200.f, 300.f);
const sf::Vector2f volumeRowPosition(200.f, 400.f);
const sf::Vector2f playersRowPosition(200.f, 500.f);
const sf::Vector2f gamepadsLinePosition(222.f, 600.f);
const sf::Vector2f sectionPosition(800.f, 200.f);

// Both row controls sit at the row's right end, a quarter of a check box above its bottom.
const float rowControlTop = rowSize.y - 1.25f * checkBoxSize.y;
const sf::Vector2f fullscreenBoxPosition(rowSize.x - checkBoxSize.x, rowControlTop);
const sf::Vector2f sliderPosition(rowSize.x - sliderSize.x - 85.f, rowControlTop);
// The number sits inside the row's light bar, right of the slider, in dark ink: about 15:1.
const sf::Vector2f rowNumberSize(70.f, rowSize.y);
// The number starts at 500 - 70 - 10 = 420, 5 pixels after the slider, which runs from 215 to 415.
const sf::Vector2f rowNumberPosition(rowSize.x - rowNumberSize.x - 10.f, 0.f);
const sf::Color rowNumberColor(19, 26, 46);
constexpr unsigned volumeTextSize = 32;
constexpr float volumeMinimum = 0.f;
constexpr float volumeMaximum = 100.f;
constexpr float fewestPlayers = 1.f;
constexpr float mostPlayers = static_cast<float>(Settings::maxPlayers);

const sf::Vector2f controllerBoxPosition(5.f, 13.f);
const sf::Vector2f controllerLabelPosition(checkBoxSize.x + 10.f, 5.f);

// Key caps and gamepad buttons, laid out below the controller caption (H) in key widths (w)
// and heights (h).
const float w = keySize.x;
const float h = keySize.y;
const float H = controllerLabelSize.y;
// 48 + 46 + 15 = 109. The top key cap starts at 58 and ends at 104, which leaves 5 pixels to this
// row.
const float keyRow = H + h + 15.f;

// Pairs an action with the place of its cap. The action string is passed to the settings to read
// and change the binding, so it has to match the name they use.
struct KeyCapPlace
{
    const char* action;
    sf::Vector2f position;
};
const KeyCapPlace keyCapPlaces[] = {
    {"up", {w + 15.f, H + 10.f}},        {"left", {10.f, keyRow}},           {"down", {w + 15.f, keyRow}},
    {"right", {2.f * w + 20.f, keyRow}}, {"dash", {5.f * w + 20.f, keyRow}},
};

const sf::Vector2f stickPosition(20.f, keyRow);
// Twice a key in both directions, 96 x 92. The quarter taken off below puts the left edge at 20 -
// 24 = -4 and the middle at 44, the same as the stick's 20 + 24.
const sf::Vector2f stickCaptionSize = 2.f * keySize;
// Centred under the stick.
const sf::Vector2f stickCaptionPosition = stickPosition + sf::Vector2f(-stickCaptionSize.x / 4.f, keySize.y);
// A diamond of four buttons: left (captioned), top, right, bottom.
const sf::Vector2f gamepadButtons[] = {
    {4.f * w + 20.f, keyRow},
    {5.f * w + 15.f, H + 15.f},
    {6.f * w + 15.f, keyRow},
    {5.f * w + 15.f, H + 2.f * h + 15.f},
};
constexpr unsigned captionTextSize = 20;

// Players are counted from 0 in this code but from 1 in the names of the bindings: index 0 gives
// "player1".
std::string playerName(std::size_t playerIndex) { return "player" + std::to_string(playerIndex + 1); }

std::shared_ptr<gui::Picture> createPicture(const AssetStore& assets, const std::string& key)
{
    return gui::Picture::create(*assets.getGuiTexture(key));
}

// Bold black text centred at the top of its box, as on the key caps.
std::shared_ptr<gui::Label> createCaption(const std::string& text, unsigned textSize, sf::Vector2f position,
                                          sf::Vector2f size)
{
    auto label = gui::Label::create(text);
    label->setPosition(position);
    label->setSize(size);
    label->setTextSize(textSize);
    label->getRenderer()->setTextStyle(sf::Text::Bold);
    label->getRenderer()->setTextColor(sf::Color::Black);
    label->setHorizontalAlignment(gui::Label::HorizontalAlignment::Center);
    label->setVerticalAlignment(gui::Label::VerticalAlignment::Top);
    return label;
}

std::shared_ptr<gui::CheckBox> createCheckBox(const std::shared_ptr<gui::CheckBoxRenderer>& look, bool checked,
                                              sf::Vector2f position)
{
    auto box = gui::CheckBox::create();
    box->setRenderer(look->getData());
    box->setPosition(position);
    box->setSize(checkBoxSize);
    // Before any callback is connected, so building the screen changes nothing.
    box->setChecked(checked);
    return box;
}
} // namespace

bool OptionsState::init(StateHost* game)
{
    if (!GameState::init(game))
        return false;
    const auto gui = openScreen<OptionsState>(context, {"Jukebox", "Options"});
    if (!gui)
        return false;

    const AssetStore& assets = context.getAssets();
    // One look for all five check boxes.
    auto look = std::make_shared<gui::CheckBoxRenderer>();
    // The look is filled in completely before the first box takes its data, so no box depends on
    // later changes reaching it.
    look->setTextureUnchecked(*assets.getGuiTexture("checkbox_unchecked"));
    look->setTextureChecked(*assets.getGuiTexture("checkbox_checked"));
    styleCheckBox(look);

    // The list may still hold the caps of an earlier visit. createControllerSection fills it
    // again, and without clearing it would grow by five entries per player each time.
    keyCaps.clear();
    auto back = createBackButton(context);
    auto fullscreenRow = createFullscreenRow(game, look);
    auto volumeRow = createVolumeRow();
    auto section = createControllerSection(look);
    auto playersRow = createPlayersRow();
    gui->add(back, "");
    gui->add(fullscreenRow, "");
    gui->add(volumeRow, "");
    gui->add(section, "");
    gui->add(playersRow, "");
    gui->setBackWidget(back);
    gamepadsLine.build(*gui, gamepadsLinePosition);
    gamepadsLine.refresh(context.getInput());
    return true;
}

void OptionsState::update(float) { gamepadsLine.refresh(context.getInput()); }

sf::FloatRect OptionsState::getScreenAndSoundPanel() { return screenAndSoundPanel; }

// The host may be null: the box then still changes the setting, and toggleFullscreen leaves the
// window alone. Settings and host are not owned by the callback, so both have to outlive the row.
std::shared_ptr<gui::Group> OptionsState::createFullscreenRow(StateHost* game,
                                                              const std::shared_ptr<gui::CheckBoxRenderer>& look) const
{
    auto row = gui::Group::create({"100%", "100%"});
    row->setSize(rowSize);
    row->setPosition(fullscreenRowPosition);
    Settings& settings = context.getSettings();
    auto box = createCheckBox(look, settings.getFullscreen(), fullscreenBoxPosition);
    box->onChange([&settings, game](bool checked) { toggleFullscreen(settings, game, checked); });
    row->add(createPicture(context.getAssets(), "fullscreenLabel"), "");
    row->add(box, "");
    return row;
}

// Shared by the volume and player rows. The given callback receives the new value and the number
// label, and has to update the label itself. The slider holds the label through its callback, but
// the label holds nothing back, so no ownership cycle arises.
std::shared_ptr<gui::Group> OptionsState::createSliderRow(const std::string& pictureKey, sf::Vector2f position,
                                                          float minimum, float maximum, float value,
                                                          std::function<void(float, gui::Label&)> onChange) const
{
    auto row = gui::Group::create({"100%", "100%"});
    row->setSize(rowSize);
    row->setPosition(position);
    const AssetStore& assets = context.getAssets();

    auto slider = gui::Slider::create(0.f, 10.f);
    slider->setPosition(sliderPosition);
    slider->setSize(sliderSize);
    // Set before the value, because the slider starts with a range of 0 to 10 and a volume such as
    // 80 lies outside it.
    slider->setMinimum(minimum);
    slider->setMaximum(maximum);
    slider->setChangeValueOnScroll(true);
    slider->setStep(1.f);
    slider->setValue(value);

    auto number = gui::Label::create("");
    number->setPosition(rowNumberPosition);
    number->setSize(rowNumberSize);
    // Written here directly, because the callback that later updates the number is not connected
    // yet.
    number->setText(std::to_string(static_cast<std::int32_t>(value)));
    number->setTextSize(volumeTextSize);
    number->getRenderer()->setTextColor(rowNumberColor);
    number->getRenderer()->setTextStyle(sf::Text::Bold);
    number->setHorizontalAlignment(gui::Label::HorizontalAlignment::Right);
    number->setVerticalAlignment(gui::Label::VerticalAlignment::Center);

    // Connected after the value is set, so building the screen triggers nothing.
    slider->onValueChange([onChange = std::move(onChange), number](float changed) { onChange(changed, *number); });
    slider->getRenderer()->setTextureTrack(*assets.getGuiTexture("sliderTrack"));
    slider->getRenderer()->setTextureThumb(*assets.getGuiTexture("sliderThumb"));
    styleSlider(slider);

    row->add(createPicture(assets, pictureKey), "");
    row->add(slider, "");
    row->add(number, "");
    return row;
}

std::shared_ptr<gui::Group> OptionsState::createVolumeRow() const
{
    Settings& settings = context.getSettings();
    const GameObjectRegistry& objects = context.getObjects();
    return createSliderRow(
        "volumeLabel", volumeRowPosition, volumeMinimum, volumeMaximum, static_cast<float>(settings.getVolume()),
        [&settings, &objects](float value, gui::Label& number) { changeVolume(settings, objects, number, value); });
}

std::shared_ptr<gui::Group> OptionsState::createPlayersRow() const
{
    Settings& settings = context.getSettings();
    // A stored count outside the range only affects what is shown at first: 0 puts the slider at
    // 1, and the setting itself stays 0 until the slider is moved.
    const float count = std::clamp(static_cast<float>(settings.playerCount), fewestPlayers, mostPlayers);
    return createSliderRow("playersLabel", playersRowPosition, fewestPlayers, mostPlayers, count,
                           [&settings](float value, gui::Label& number) { changePlayers(settings, number, value); });
}

std::shared_ptr<gui::Group> OptionsState::createControllerSection(const std::shared_ptr<gui::CheckBoxRenderer>& look)
{
    auto section = gui::Group::create({"100%", "100%"});
    section->setSize(sectionSize);
    section->setPosition(sectionPosition);
    // Every player gets a block, however many play.
    const sf::Vector2f blockPositions[] = {{0.f, 0.f}, {blockSize.x, 0.f}, {0.f, blockSize.y}, blockSize};
    // The table above has four places and is indexed by player, so maxPlayers must not exceed 4.
    // In order they are (0, 0), (500, 0), (0, 250) and (500, 250).
    for (std::size_t player = 0; player < Settings::maxPlayers; ++player)
    {
        auto block = createPlayerBlock(player, look);
        block->setPosition(blockPositions[player]);
        section->add(block, "");
    }
    return section;
}

// Builds both panels whichever device is set and shows one of them, so ticking the box only swaps
// visibility and no widget has to be made or removed later. The position is left to the caller.
std::shared_ptr<gui::Group> OptionsState::createPlayerBlock(std::size_t playerIndex,
                                                            const std::shared_ptr<gui::CheckBoxRenderer>& look)
{
    auto block = gui::Group::create({"100%", "100%"});
    block->setSize(blockSize);
    Settings& settings = context.getSettings();
    const bool useController = settings.getUseController(playerIndex);

    auto keyboard = createKeyboardPanel(playerIndex);
    auto gamepad = createGamepadPanel();
    keyboard->setVisible(!useController);
    gamepad->setVisible(useController);

    auto box = createCheckBox(look, useController, controllerBoxPosition);
    // The panels are the box's siblings, so holding them here makes no ownership cycle.
    box->onChange([&settings, playerIndex, keyboard, gamepad](bool checked) {
        toggleController(settings, playerIndex, *keyboard, *gamepad, checked);
    });
    auto caption = createPicture(context.getAssets(), "controllerLabel");
    caption->setPosition(controllerLabelPosition);
    caption->setSize(controllerLabelSize);

    block->add(box, "");
    block->add(caption, "");
    block->add(keyboard, "");
    block->add(gamepad, "");
    return block;
}

// Makes one cap per entry of keyCapPlaces, shows the stored key on it and records it in keyCaps
// with its player and action, which showBindings needs to find the binding again.
std::shared_ptr<gui::Group> OptionsState::createKeyboardPanel(std::size_t playerIndex)
{
    auto panel = gui::Group::create({"100%", "100%"});
    Settings& settings = context.getSettings();
    const AssetStore& assets = context.getAssets();
    for (const KeyCapPlace& place : keyCapPlaces)
    {
        auto cap = gui::KeyCap::create();
        cap->setTexture(*assets.getGuiTexture("emptyKey"));
        cap->setPosition(place.position);
        cap->setSize(keySize);
        const std::string player = playerName(playerIndex);
        cap->setKey(settings.getBinding(player, place.action));
        const char* const action = place.action;
        // The state outlives every screen it builds, so the caps may call back into it.
        cap->onKeyChosen([this, &settings, player, action](std::int32_t key) {
            rebind(settings, player, action, key);
            showBindings();
        });
        // The entry does not own the cap: the panel does, and showBindings has to lock the entry
        // before use.
        keyCaps.push_back({player, action, cap});
        panel->add(cap, "");
    }
    return panel;
}

// Pictures and captions alone, with no callback and no player index: the gamepad layout is the
// same for each player and cannot be changed here.
std::shared_ptr<gui::Group> OptionsState::createGamepadPanel() const
{
    auto panel = gui::Group::create({"100%", "100%"});
    const AssetStore& assets = context.getAssets();
    auto stick = createPicture(assets, "emptyStick");
    stick->setPosition(stickPosition);
    stick->setSize(keySize);
    panel->add(stick, "");
    panel->add(createCaption("Left Stick", captionTextSize, stickCaptionPosition, stickCaptionSize), "");
    for (std::size_t index = 0; index < std::size(gamepadButtons); ++index)
    {
        auto button = createPicture(assets, "emptyButton");
        button->setPosition(gamepadButtons[index]);
        button->setSize(keySize);
        panel->add(button, "");
        if (index == 0)
            panel->add(createCaption("X", captionTextSize, gamepadButtons[index], keySize), "");
    }
    return panel;
}

// The setting is stored first, because recreateWindow receives the settings and not the new value.
void OptionsState::toggleFullscreen(Settings& settings, StateHost* game, bool fullscreen)
{
    settings.getFullscreen() = fullscreen;
    if (game)
        recreateWindow(game->getWindow(), settings);
}

// Clamps first and then drops the fraction for the setting, so 120 is stored as 100 and 37.5 as
// 37, while the audio gets the clamped float. Without a jukebox or an audio component the setting
// and the number still change.
void OptionsState::changeVolume(Settings& settings, const GameObjectRegistry& objects, gui::Label& number, float value)
{
    const float volume = std::clamp(value, volumeMinimum, volumeMaximum);
    settings.getVolume() = static_cast<std::int32_t>(volume);
    const auto jukebox = objects.getGameObject("Jukebox");
    const auto audio = jukebox ? jukebox->getComponent<AudioComponent>() : nullptr;
    if (audio)
        audio->setVolume(volume);
    number.setText(std::to_string(settings.getVolume()));
}

void OptionsState::changePlayers(Settings& settings, gui::Label& number, float value)
{
    // Clamping before the cast keeps the count at 1 or more: 0.6 becomes 1, where the cast alone
    // would give 0.
    settings.playerCount = static_cast<std::int32_t>(std::clamp(value, fewestPlayers, mostPlayers));
    number.setText(std::to_string(settings.playerCount));
}

// bindKey may report a second action affected by the new binding. Its key is read from the
// settings after the call, so the second log line shows the key it has now. The caps are not
// touched here; the caller follows with showBindings.
void OptionsState::rebind(Settings& settings, const std::string& playerName, const std::string& action,
                          std::int32_t key)
{
    const auto swapped = settings.bindKey(playerName, action, key);
    Debug::log<OptionsState>(playerName + "." + action + " = " + keyName(key), Info);
    if (swapped)
        Debug::log<OptionsState>(swapped->playerName + "." + swapped->action + " = " +
                                     keyName(settings.getBinding(swapped->playerName, swapped->action)),
                                 Info);
}

// Refreshes every listed cap instead of the one pressed, since a rebind can also affect another
// action, perhaps of another player. Caps already destroyed fail to lock and are skipped.
void OptionsState::showBindings()
{
    Settings& settings = context.getSettings();
    for (const auto& place : keyCaps)
        if (const auto cap = place.cap.lock())
            cap->setKey(settings.getBinding(place.playerName, place.action));
}

// Keeps the rule createPlayerBlock starts with: the two panels get opposite visibility, so exactly
// one of them is set to show.
void OptionsState::toggleController(Settings& settings, std::size_t playerIndex, gui::Widget& keyboardPanel,
                                    gui::Widget& gamepadPanel, bool useController)
{
    settings.getUseController(playerIndex) = useController;
    keyboardPanel.setVisible(!useController);
    gamepadPanel.setVisible(useController);
}

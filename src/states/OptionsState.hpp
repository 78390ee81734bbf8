// The options screen: full-screen mode, volume, the number of players and, for each of the four
// players, keyboard or gamepad and the keys. Every change goes into the settings record at once
// (the record is written to the file at shut-down). A key cap, pressed, takes the next key as
// its binding; a key another action had moves to the action that gave it up.
#pragma once

#include "states/GameState.hpp"
#include "states/GamepadNotes.hpp"

#include <SFML/Graphics/Rect.hpp>
#include <SFML/System/Vector2.hpp>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace gui
{
class CheckBoxRenderer;
class Group;
class KeyCap;
class Label;
class Widget;
} // namespace gui

class GameObjectRegistry;
class Settings;

class OptionsState : public GameState
{
public:
    using GameState::GameState;

    bool init(StateHost* game) override;
    // Keeps the line of connected gamepads up to date.
    void update(float deltaTime) override;

    const ConnectedGamepadsLine& getGamepadsLine() const { return gamepadsLine; }
    // The "Screen and sound" panel of the options picture, on the 1920 x 1080 layout: the
    // full-screen, volume and players rows and the gamepads line lie in it, one under another.
    static sf::FloatRect getScreenAndSoundPanel();

    // The callbacks of the screen's widgets, each with what it captures.
    // Stores the mode and re-creates the game's window in it (nothing to re-create without a game).
    static void toggleFullscreen(Settings& settings, StateHost* game, bool fullscreen);
    // Stores the volume, applies it to every jukebox track and shows it in the number label.
    static void changeVolume(Settings& settings, const GameObjectRegistry& objects, gui::Label& number, float value);
    // Stores the number of players (1 to 4) and shows it; the arena has them from the next start.
    static void changePlayers(Settings& settings, gui::Label& number, float value);
    // Binds the key to the player's action, swapping it with the action that had it; logs both.
    static void rebind(Settings& settings, const std::string& playerName, const std::string& action, std::int32_t key);
    // Stores the player's choice and shows the panel that goes with it.
    static void toggleController(Settings& settings, std::size_t playerIndex, gui::Widget& keyboardPanel,
                                 gui::Widget& gamepadPanel, bool useController);

private:
    struct BoundCap
    {
        std::string playerName;
        const char* action;
        std::weak_ptr<gui::KeyCap> cap;
    };

    std::shared_ptr<gui::Group> createFullscreenRow(StateHost* game,
                                                    const std::shared_ptr<gui::CheckBoxRenderer>& look) const;
    // A row with its picture, a slider over whole numbers and the number shown inside the row.
    std::shared_ptr<gui::Group> createSliderRow(const std::string& pictureKey, sf::Vector2f position, float minimum,
                                                float maximum, float value,
                                                std::function<void(float, gui::Label&)> onChange) const;
    std::shared_ptr<gui::Group> createVolumeRow() const;
    std::shared_ptr<gui::Group> createPlayersRow() const;
    std::shared_ptr<gui::Group> createControllerSection(const std::shared_ptr<gui::CheckBoxRenderer>& look);
    std::shared_ptr<gui::Group> createPlayerBlock(std::size_t playerIndex,
                                                  const std::shared_ptr<gui::CheckBoxRenderer>& look);
    std::shared_ptr<gui::Group> createKeyboardPanel(std::size_t playerIndex);
    // Every cap shows its action's key again, after a change that may have moved two.
    void showBindings();
    std::shared_ptr<gui::Group> createGamepadPanel() const;

    ConnectedGamepadsLine gamepadsLine;
    // The caps of the screen on show, by player and action.
    std::vector<BoundCap> keyCaps;
};

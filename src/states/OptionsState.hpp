// The options screen: full-screen mode, music volume and, for each of the four players,
// keyboard or gamepad. Every change goes into the settings record at once (the record is
// written to the file at shut-down); the key bindings are shown but cannot be changed here.
#pragma once

#include "states/GameState.hpp"
#include "states/GamepadNotes.hpp"

#include <cstddef>
#include <memory>

namespace gui
{
class CheckBoxRenderer;
class Group;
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

    // The callbacks of the screen's widgets, each with what it captures.
    // Stores the mode and re-creates the game's window in it (nothing to re-create without a game).
    static void toggleFullscreen(Settings& settings, StateHost* game, bool fullscreen);
    // Stores the volume, applies it to every jukebox track and shows it in the number label.
    static void changeVolume(Settings& settings, const GameObjectRegistry& objects, gui::Label& number, float value);
    // Stores the player's choice and shows the panel that goes with it.
    static void toggleController(Settings& settings, std::size_t playerIndex, gui::Widget& keyboardPanel,
                                 gui::Widget& gamepadPanel, bool useController);

private:
    std::shared_ptr<gui::Group> createFullscreenRow(StateHost* game,
                                                    const std::shared_ptr<gui::CheckBoxRenderer>& look) const;
    std::shared_ptr<gui::Group> createVolumeRow() const;
    std::shared_ptr<gui::Group> createControllerSection(const std::shared_ptr<gui::CheckBoxRenderer>& look) const;
    std::shared_ptr<gui::Group> createPlayerBlock(std::size_t playerIndex,
                                                  const std::shared_ptr<gui::CheckBoxRenderer>& look) const;
    std::shared_ptr<gui::Group> createKeyboardPanel(std::size_t playerIndex) const;
    std::shared_ptr<gui::Group> createGamepadPanel() const;

    ConnectedGamepadsLine gamepadsLine;
};

// What the screens say about gamepads: on the match display, a small "no gamepad" note by the
// corner of each player who is set to a gamepad and has none (that player steers with the
// keyboard meanwhile); on the options screen, which gamepads are connected, by their names. Both follow the
// input's view of the gamepads, refreshed every step, so a gamepad plugged in or out shows at once.
#pragma once

#include <SFML/System/String.hpp>
#include <SFML/System/Vector2.hpp>

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace gui
{
class Gui;
class Label;
} // namespace gui

class GameObjectRegistry;
class InputDispatcher;

class MissingGamepadNotes
{
public:
    // Adds one hidden note per corner, by the order of the registry's player list.
    void build(gui::Gui& gui);
    void refresh(const InputDispatcher& input, const GameObjectRegistry& objects);

    const std::shared_ptr<gui::Label>& getNote(std::size_t playerOrder) const { return notes.at(playerOrder); }

private:
    std::array<std::shared_ptr<gui::Label>, 4> notes;
};

class ConnectedGamepadsLine
{
public:
    // The line's top left corner on the 1920 x 1080 layout; the screen that shows it places it.
    void build(gui::Gui& gui, sf::Vector2f position);
    void refresh(const InputDispatcher& input);

    const std::shared_ptr<gui::Label>& getLabel() const { return label; }
    // "Gamepads connected: none", or their ids: "Gamepads connected: 0, 2"; the pads that have a
    // name get a line each, under the ids of those that have none:
    // "Gamepads connected:\n0: Xbox 360 Controller\n2: PS4 Controller".
    static sf::String describe(const std::vector<std::pair<unsigned, std::string>>& gamepads);

private:
    std::shared_ptr<gui::Label> label;
    std::optional<sf::String> shown; // nothing shown yet
};

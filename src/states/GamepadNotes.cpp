#include "states/GamepadNotes.hpp"

#include "gui/Gui.hpp"
#include "gui/Label.hpp"
#include "gui/Renderers.hpp"
#include "input/InputDevice.hpp"
#include "input/InputDispatcher.hpp"
#include "input/InputReceiver.hpp"
#include "objects/GameObject.hpp"
#include "objects/GameObjectRegistry.hpp"

#include <string>

namespace
{
// On the 1920 x 1080 layout, beside the score labels, on the side that faces the arena: the
// first to fourth player of the list are top left, top right, bottom right and bottom left.
struct NotePlace
{
    sf::Vector2f position;
    bool rightAligned;
};
const NotePlace notePlaces[4] = {
    {{10.f, 200.f}, false}, {{1910.f, 200.f}, true}, {{1910.f, 820.f}, true}, {{10.f, 820.f}, false}};
constexpr unsigned noteTextSize = 24;
const sf::Color noteColor(255, 200, 80);
// As the options rows' captions, in the light ink the screen's text has on its dark panels.
constexpr unsigned gamepadsLineTextSize = 24;
const sf::Color gamepadsLineColor(223, 230, 243);

std::shared_ptr<gui::Label> createPlainLabel(const sf::String& text, unsigned size, sf::Color color)
{
    auto label = gui::Label::create(text);
    label->setTextSize(size);
    label->getRenderer()->setTextColor(color);
    label->getRenderer()->setBackgroundColor(sf::Color::Transparent);
    label->getRenderer()->setBorderColor(sf::Color::Transparent);
    return label;
}
} // namespace

void MissingGamepadNotes::build(gui::Gui& gui)
{
    for (std::size_t order = 0; order < notes.size(); ++order)
    {
        auto note = createPlainLabel("no gamepad", noteTextSize, noteColor);
        if (notePlaces[order].rightAligned)
            note->setOrigin(1.f, 0.f);
        note->setPosition(notePlaces[order].position);
        note->setVisible(false);
        gui.add(note, "");
        notes[order] = note;
    }
}

void MissingGamepadNotes::refresh(const InputDispatcher& input, const GameObjectRegistry& objects)
{
    const auto& players = objects.getPlayers();
    for (std::size_t order = 0; order < notes.size(); ++order)
    {
        if (!notes[order])
            continue;
        bool missing = false;
        if (order < players.size())
            if (const auto receiver = players[order]->getComponent<InputReceiver>())
                missing = input.isWaitingForGamepad(receiver->getPlayerIndex());
        if (notes[order]->isVisible() != missing)
            notes[order]->setVisible(missing);
    }
}

void ConnectedGamepadsLine::build(gui::Gui& gui, sf::Vector2f position)
{
    label = createPlainLabel("", gamepadsLineTextSize, gamepadsLineColor);
    label->setPosition(position);
    gui.add(label, "");
    shown.reset();
}

void ConnectedGamepadsLine::refresh(const InputDispatcher& input)
{
    if (!label)
        return;
    // Names are asked each step: a pad swapped for another between two updates keeps its id.
    std::vector<std::pair<unsigned, std::string>> gamepads;
    for (const unsigned gamepad : input.getConnectedGamepads())
        gamepads.emplace_back(gamepad, input.getDevice().gamepadName(gamepad));
    const sf::String text = describe(gamepads);
    if (shown == text)
        return;
    shown = text;
    label->setText(text);
}

sf::String ConnectedGamepadsLine::describe(const std::vector<std::pair<unsigned, std::string>>& gamepads)
{
    const std::string text = "Gamepads connected:";
    if (gamepads.empty())
        return text + " none";
    std::string unnamed;
    std::string named;
    for (const auto& [gamepad, name] : gamepads)
    {
        if (name.empty())
            unnamed += (unnamed.empty() ? " " : ", ") + std::to_string(gamepad);
        else
            named += "\n" + std::to_string(gamepad) + ": " + name;
    }
    // SDL's names are UTF-8.
    const std::string line = text + unnamed + named;
    return sf::String::fromUtf8(line.begin(), line.end());
}

#include "gui/Gui.hpp"

#include <SFML/Graphics/RenderWindow.hpp>

namespace gui
{
Gui::Gui() = default;

Gui::~Gui() = default;

void Gui::setTarget(sf::RenderWindow& window) { target = &window; }

bool Gui::handleEvent(const sf::Event&) { return false; }

void Gui::draw() {}

void Gui::removeAllWidgets() {}
} // namespace gui

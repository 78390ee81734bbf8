#include "gui/Gui.hpp"

#include <SFML/Graphics/RenderStates.hpp>
#include <SFML/Graphics/RenderWindow.hpp>
#include <SFML/Window/Event.hpp>

namespace gui
{
Gui::Gui() = default;

Gui::Gui(sf::RenderTarget& target) : target(&target) {}

Gui::~Gui() = default;

void Gui::setTarget(sf::RenderWindow& window) { target = &window; }

void Gui::setTarget(sf::RenderTarget& newTarget) { target = &newTarget; }

sf::Vector2f Gui::getInnerSize() const { return target ? target->getView().getSize() : viewSize; }

sf::Vector2f Gui::toGuiCoordinates(int x, int y) const
{
    return target ? target->mapPixelToCoords({x, y}) : sf::Vector2f(static_cast<float>(x), static_cast<float>(y));
}

bool Gui::handleEvent(const sf::Event& event)
{
    switch (event.type)
    {
    case sf::Event::MouseMoved: return processMouseMove(toGuiCoordinates(event.mouseMove.x, event.mouseMove.y));
    case sf::Event::MouseButtonPressed:
    case sf::Event::MouseButtonReleased:
    {
        const sf::Vector2f position = toGuiCoordinates(event.mouseButton.x, event.mouseButton.y);
        // A click may come without a move before it (a new window, a touch screen).
        const bool onWidget = processMouseMove(position);
        if (event.mouseButton.button != sf::Mouse::Left)
            return onWidget;
        return event.type == sf::Event::MouseButtonPressed ? processLeftPress(position) : processLeftRelease(position);
    }
    case sf::Event::MouseWheelScrolled:
    {
        // SFML also sends the older MouseWheelMoved for the same notch; only this one counts.
        if (event.mouseWheelScroll.wheel != sf::Mouse::VerticalWheel)
            return false;
        const sf::Vector2f position = toGuiCoordinates(event.mouseWheelScroll.x, event.mouseWheelScroll.y);
        processMouseMove(position);
        return processMouseWheel(event.mouseWheelScroll.delta, position);
    }
    case sf::Event::MouseLeft: processMouseLeft(); return false;
    default: return false;
    }
}

void Gui::draw()
{
    if (target)
        draw(*target);
}

void Gui::draw(sf::RenderTarget& drawTarget) { drawWidgets(drawTarget, sf::RenderStates::Default); }
} // namespace gui

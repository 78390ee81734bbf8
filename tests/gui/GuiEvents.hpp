// Synthetic window events for driving a Gui without a window.
#pragma once

#include <SFML/Window/Event.hpp>

namespace guitest
{
inline sf::Event mouseMove(int x, int y)
{
    sf::Event event{};
    event.type = sf::Event::MouseMoved;
    event.mouseMove.x = x;
    event.mouseMove.y = y;
    return event;
}

inline sf::Event mouseButton(sf::Event::EventType type, int x, int y, sf::Mouse::Button button = sf::Mouse::Left)
{
    sf::Event event{};
    event.type = type;
    event.mouseButton.button = button;
    event.mouseButton.x = x;
    event.mouseButton.y = y;
    return event;
}

inline sf::Event press(int x, int y, sf::Mouse::Button button = sf::Mouse::Left)
{
    return mouseButton(sf::Event::MouseButtonPressed, x, y, button);
}

inline sf::Event release(int x, int y, sf::Mouse::Button button = sf::Mouse::Left)
{
    return mouseButton(sf::Event::MouseButtonReleased, x, y, button);
}

inline sf::Event wheel(float delta, int x, int y)
{
    sf::Event event{};
    event.type = sf::Event::MouseWheelScrolled;
    event.mouseWheelScroll.wheel = sf::Mouse::VerticalWheel;
    event.mouseWheelScroll.delta = delta;
    event.mouseWheelScroll.x = x;
    event.mouseWheelScroll.y = y;
    return event;
}
} // namespace guitest

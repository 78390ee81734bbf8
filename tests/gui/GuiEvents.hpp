// Synthetic window events for driving a Gui without a window.
#pragma once

#include <SFML/Window/Event.hpp>

namespace guitest
{
// The position is in target pixels, which the gui maps through its view. sf::Event keeps its data
// in a union, so only the member that matches the type may be read.
inline sf::Event mouseMove(int x, int y)
{
    sf::Event event{};
    event.type = sf::Event::MouseMoved;
    event.mouseMove.x = x;
    event.mouseMove.y = y;
    return event;
}

// SFML uses the same mouseButton member for presses and releases, so both helpers below go through
// here.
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

// A positive delta scrolls up. Fractions are allowed, as smooth wheels send them.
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
inline sf::Event key(sf::Event::EventType type, sf::Keyboard::Key code)
{
    sf::Event event{};
    event.type = type;
    event.key.code = code;
    return event;
}

// Sends the press alone; a test that needs the key to come up again must send keyRelease itself.
inline sf::Event keyPress(sf::Keyboard::Key code) { return key(sf::Event::KeyPressed, code); }

inline sf::Event keyRelease(sf::Keyboard::Key code) { return key(sf::Event::KeyReleased, code); }

inline sf::Event padButton(unsigned button, unsigned joystick = 0)
{
    sf::Event event{};
    event.type = sf::Event::JoystickButtonPressed;
    event.joystickButton.joystickId = joystick;
    event.joystickButton.button = button;
    return event;
}

// One call is one reading of the axis, from -100 to 100. A held stick is a row of calls, and it
// counts as centred only once a reading says so.
inline sf::Event padAxis(sf::Joystick::Axis axis, float position, unsigned joystick = 0)
{
    sf::Event event{};
    event.type = sf::Event::JoystickMoved;
    event.joystickMove.joystickId = joystick;
    event.joystickMove.axis = axis;
    event.joystickMove.position = position;
    return event;
}
} // namespace guitest

// Re-creating the game's window when the player switches between windowed and full-screen
// mode. A template over the window so tests can watch what is applied to it.
#pragma once

#include "settings/SettingsManager.hpp"

#include <SFML/System/Vector2.hpp>
#include <SFML/Window/ContextSettings.hpp>
#include <SFML/Window/VideoMode.hpp>
#include <SFML/Window/WindowStyle.hpp>

#include <algorithm>

// The largest size of wanted's shape that fits in room, rounded down; wanted itself when it
// fits already or when room is unknown (0 by 0).
inline sf::Vector2u fitWithin(sf::Vector2u wanted, sf::Vector2u room)
{
    if (wanted.x == 0 || wanted.y == 0 || room.x == 0 || room.y == 0 || (wanted.x <= room.x && wanted.y <= room.y))
        return wanted;
    using Wide = unsigned long long;
    // Wider than the room, shape for shape: the width is the bound.
    if (Wide(wanted.x) * room.y >= Wide(wanted.y) * room.x)
        return {room.x, std::max(1u, static_cast<unsigned>(Wide(wanted.y) * room.x / wanted.x))};
    return {std::max(1u, static_cast<unsigned>(Wide(wanted.x) * room.y / wanted.y)), room.y};
}

// The video mode of the window: the settings' size, shrunk to fit room when room is known, or
// in full screen with a scaled picture the desktop's, since the picture fits any size; desktop
// is asked only then. Full screen is never shrunk: it takes the screen.
inline sf::VideoMode chooseVideoMode(Settings& settings, sf::VideoMode (*desktop)(), sf::Vector2u room = {})
{
    if (settings.getFullscreen() && settings.scaling == Scaling::Letterbox)
    {
        const sf::VideoMode screen = desktop();
        return sf::VideoMode(screen.width, screen.height, 32);
    }
    sf::Vector2u size(static_cast<unsigned>(settings.width), static_cast<unsigned>(settings.height));
    if (!settings.getFullscreen())
        size = fitWithin(size, room);
    return sf::VideoMode(size.x, size.y, 32);
}

// The window object stays the same, so the GUI and everything else holding it keep working.
template <class Window>
void recreateWindow(Window& window, Settings& settings, sf::VideoMode (*desktop)() = &sf::VideoMode::getDesktopMode,
                    sf::Vector2u room = {})
{
    const auto style = settings.getFullscreen() ? sf::Style::Fullscreen : sf::Style::Default;
    window.create(chooseVideoMode(settings, desktop, room), "Torvane", style, sf::ContextSettings());
    // create forgets the frame-rate limit; without it the game would run uncapped.
    window.setFramerateLimit(static_cast<unsigned>(settings.frameRateLimit));
}

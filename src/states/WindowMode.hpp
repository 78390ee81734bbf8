// Re-creating the game's window when the player switches between windowed and full-screen
// mode. A template over the window so tests can watch what is applied to it.
#pragma once

#include "settings/SettingsManager.hpp"

#include <SFML/Window/ContextSettings.hpp>
#include <SFML/Window/VideoMode.hpp>
#include <SFML/Window/WindowStyle.hpp>

// The video mode of the window: the settings' size, or in full screen with a scaled picture the
// desktop's, since the picture fits any size. desktop is asked only then.
inline sf::VideoMode chooseVideoMode(Settings& settings, sf::VideoMode (*desktop)())
{
    if (settings.getFullscreen() && settings.scaling == Scaling::Letterbox)
    {
        const sf::VideoMode screen = desktop();
        return sf::VideoMode(screen.width, screen.height, 32);
    }
    return sf::VideoMode(static_cast<unsigned>(settings.width), static_cast<unsigned>(settings.height), 32);
}

// The window object stays the same, so the GUI and everything else holding it keep working.
template <class Window>
void recreateWindow(Window& window, Settings& settings, sf::VideoMode (*desktop)() = &sf::VideoMode::getDesktopMode)
{
    const auto style = settings.getFullscreen() ? sf::Style::Fullscreen : sf::Style::Default;
    window.create(chooseVideoMode(settings, desktop), "Torvane", style, sf::ContextSettings());
    // create forgets the frame-rate limit; without it the game would run uncapped.
    window.setFramerateLimit(static_cast<unsigned>(settings.frameRateLimit));
}

// Re-creating the game's window when the player switches between windowed and full-screen
// mode. A template over the window so tests can watch what is applied to it.
#pragma once

#include "settings/SettingsManager.hpp"

#include <SFML/Window/ContextSettings.hpp>
#include <SFML/Window/VideoMode.hpp>
#include <SFML/Window/WindowStyle.hpp>

// The window object stays the same, so the GUI and everything else holding it keep working.
template <class Window>
void recreateWindow(Window& window, Settings& settings)
{
    const auto style = settings.getFullscreen() ? sf::Style::Fullscreen : sf::Style::Default;
    window.create(sf::VideoMode(static_cast<unsigned>(settings.width), static_cast<unsigned>(settings.height), 32),
                  "Torvane", style, sf::ContextSettings());
    // create forgets the frame-rate limit; without it the game would run uncapped.
    window.setFramerateLimit(static_cast<unsigned>(settings.frameRateLimit));
}

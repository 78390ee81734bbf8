// The room the desktop leaves a new window, asked of the X server once at start-up.
#pragma once

#include <SFML/System/Vector2.hpp>

// The window manager's work area of the current desktop (the screen less its panels) within the
// desktop mode's size; the desktop mode's size alone when no window manager publishes one.
sf::Vector2u desktopRoom();

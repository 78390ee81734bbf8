// The room the desktop leaves a new window, asked of the X server once at start-up.
#pragma once

#include <SFML/Graphics/Rect.hpp>

// The window manager's work area of the current desktop (the screen less its panels), cut to
// the desktop mode's size; the whole desktop when no window manager publishes one.
sf::IntRect desktopArea();

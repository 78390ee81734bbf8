// The view through which the window shows the game's 1920 x 1080 layout: scaled uniformly to
// fit and centred between black bars, or one unit per pixel from the top-left corner. The GUI
// maps the mouse through the same view, so clicks land on what is drawn under the pointer.
#pragma once

#include "settings/Settings.hpp"

#include <SFML/Graphics/View.hpp>
#include <SFML/System/Vector2.hpp>

sf::View layoutView(Scaling scaling, sf::Vector2u windowSize);

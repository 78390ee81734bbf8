// The root of the widget tree: bound to a render window, fed its events and drawn over the world.
#pragma once

#include <memory>
#include <string>
#include <vector>

namespace sf
{
class Event;
class RenderWindow;
} // namespace sf

namespace gui
{
class Gui
{
public:
    Gui();
    ~Gui();

    // The window is not owned; it must outlive the GUI's use of it.
    void setTarget(sf::RenderWindow& window);
    bool handleEvent(const sf::Event& event);
    void draw();
    void removeAllWidgets();

private:
    sf::RenderWindow* target = nullptr;
};
} // namespace gui

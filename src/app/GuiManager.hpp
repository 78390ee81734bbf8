// Holder of the one GUI object the states build their screens in, and of the window it draws into.
#pragma once

#include <memory>

namespace sf
{
class RenderWindow;
}

namespace gui
{
class Gui;
}

class GuiManager
{
public:
    static GuiManager& getInstance();

    // A copy of the shared pointer: callers hold the GUI only while they use it.
    std::shared_ptr<gui::Gui> getGui() const { return gui; }

    // Replaces the GUI with a new one bound to the window (which is not owned).
    void createGui(sf::RenderWindow& window);
    sf::RenderWindow* getWindow() const { return window; }

private:
    GuiManager() = default;

    std::shared_ptr<gui::Gui> gui;
    sf::RenderWindow* window = nullptr;
};

// What the screens need of the application that runs them: its window, to close it or to
// re-create it in another mode, and the GUI drawn into it. The application implements it and
// hands it to the state machine as its game; a machine without one (in tests) touches no window.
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

class StateHost
{
public:
    virtual sf::RenderWindow& getWindow() = 0;
    // May be empty: the application creates its GUI with the window.
    virtual std::shared_ptr<gui::Gui> getGui() const = 0;

protected:
    ~StateHost() = default;
};

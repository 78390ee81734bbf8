// The root of the widget tree: bound to a render target (the game's window), fed every window
// event and drawn over the world through the target's current view. Its area, which top-level
// percentages refer to, is that view; without a target it is the size given to setViewSize.
#pragma once

#include "gui/Container.hpp"

namespace sf
{
class Event;
class RenderTarget;
class RenderWindow;
} // namespace sf

namespace gui
{
class Gui : public Container
{
public:
    Gui();
    explicit Gui(sf::RenderTarget& target);
    ~Gui() override;

    // The target is not owned; it must outlive the GUI's use of it.
    void setTarget(sf::RenderWindow& window);
    void setTarget(sf::RenderTarget& target);
    // Returns whether the event reached a widget. Callbacks run in here.
    bool handleEvent(const sf::Event& event);
    void draw();
    void draw(sf::RenderTarget& target);

    void setViewSize(sf::Vector2f size) { viewSize = size; }
    sf::Vector2f getInnerSize() const override;
    sf::Vector2f getContentPosition() const override { return {}; }

private:
    sf::Vector2f toGuiCoordinates(int x, int y) const;

    sf::RenderTarget* target = nullptr;
    sf::Vector2f viewSize;
};
} // namespace gui

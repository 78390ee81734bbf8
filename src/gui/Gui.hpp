// The root of the widget tree: bound to a render target (the game's window), fed every window
// event and drawn over the world through the target's current view. Its area, which top-level
// percentages refer to, is that view; without a target it is the size given to setViewSize.
// Without a mouse: the arrow keys, the left stick or the pad's D-pad move a visible focus to
// the nearest focusable widget in that direction, Enter, Space or the pad's A press it, and
// Backspace or B press the screen's back widget.
#pragma once

#include "gui/Container.hpp"

#include <cstdint>
#include <map>
#include <memory>
#include <utility>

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
    // The focused widget gets a ring over everything.
    void draw();
    void draw(sf::RenderTarget& target);

    void setViewSize(sf::Vector2f size) { viewSize = size; }

    // Null when nothing has the focus or the focused widget has left the tree.
    std::shared_ptr<Widget> getFocusedWidget() const;
    void setFocusedWidget(const std::shared_ptr<Widget>& widget) { keyboardFocus = widget; }
    // What Backspace and the pad's B press; forgotten with the widget when its screen goes.
    void setBackWidget(const std::shared_ptr<Widget>& widget) { backWidget = widget; }
    // While a widget waits for a key, and until the Escape that cancelled it is released,
    // Escape belongs to that widget and must not quit.
    bool holdsEscape() const;

    enum class Direction
    {
        Up,
        Down,
        Left,
        Right
    };
    // From the focused widget to the nearest focusable one whose centre lies that way; with
    // nothing focused, to the top-left one.
    void moveFocus(Direction direction);
    sf::Vector2f getInnerSize() const override;
    sf::Vector2f getContentPosition() const override { return {}; }

private:
    sf::Vector2f toGuiCoordinates(int x, int y) const;
    bool handleKey(std::int32_t key);
    bool handleStick(unsigned joystick, int axis, float position);
    void press(const std::shared_ptr<Widget>& widget);
    std::shared_ptr<Widget> findCapturing() const;
    // Visible, enabled and inside this GUI.
    bool isReachable(const Widget& widget) const;

    std::weak_ptr<Widget> keyboardFocus;
    std::weak_ptr<Widget> backWidget;
    bool escapeSwallowed = false;
    // Per gamepad and axis, the direction the stick or pad is held in (0 when centred), so that
    // holding it moves the focus once.
    std::map<std::pair<unsigned, int>, int> heldAxes;

    sf::RenderTarget* target = nullptr;
    sf::Vector2f viewSize;
};
} // namespace gui

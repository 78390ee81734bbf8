// What holds widgets: the Gui itself and every Group. It owns its widgets, names them, finds
// the one under the mouse (the last added lies on top) and hands it the mouse events.
// Dispatch holds its own references, so a callback may remove any widget, the one being
// dispatched included.
#pragma once

#include <SFML/System/Vector2.hpp>

#include <memory>
#include <string>
#include <vector>

namespace sf
{
class RenderTarget;
class RenderStates;
} // namespace sf

namespace gui
{
class Widget;

class Container
{
public:
    Container();
    virtual ~Container();
    Container(const Container&) = delete;
    Container& operator=(const Container&) = delete;

    // A widget lives in one container at a time: one that has a parent is taken out of it first.
    void add(const std::shared_ptr<Widget>& widget, const std::string& name = "");
    bool remove(const std::shared_ptr<Widget>& widget);
    void removeAllWidgets();

    // Searches nested groups too; the empty name finds nothing.
    std::shared_ptr<Widget> get(const std::string& name) const;
    template <class T>
    std::shared_ptr<T> get(const std::string& name) const
    {
        return std::dynamic_pointer_cast<T>(get(name));
    }
    const std::vector<std::shared_ptr<Widget>>& getWidgets() const { return widgets; }

    // The size that the children's percentages refer to.
    virtual sf::Vector2f getInnerSize() const = 0;
    // The children's (0, 0) in GUI coordinates.
    virtual sf::Vector2f getContentPosition() const = 0;

protected:
    // The container as a widget (a Group), or null for the Gui.
    virtual const Widget* asWidget() const { return nullptr; }

    // Positions are in this container's coordinates. Each returns whether a widget was under
    // the mouse.
    std::shared_ptr<Widget> widgetAt(sf::Vector2f position) const;
    bool processMouseMove(sf::Vector2f position);
    bool processLeftPress(sf::Vector2f position);
    bool processLeftRelease(sf::Vector2f position);
    bool processMouseWheel(float delta, sf::Vector2f position);
    void processMouseLeft();
    void processLeftNoLongerDown();
    void processDrag(sf::Vector2f position);
    void loseFocusOfWidgets();
    void resetMouseStateOfWidgets();

    void drawWidgets(sf::RenderTarget& target, const sf::RenderStates& states) const;

private:
    void detach(Widget& widget);

    std::vector<std::shared_ptr<Widget>> widgets;
    std::vector<std::string> names;
    std::shared_ptr<Widget> widgetBelowMouse;
    std::shared_ptr<Widget> widgetWithLeftMouseDown;
};
} // namespace gui

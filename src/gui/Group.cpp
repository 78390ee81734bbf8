/*
 * Acts as a widget towards its parent and as a container towards its children. Each mouse event is
 * converted with toLocal and passed to the matching process method, so nested groups convert once
 * per level. Where the group has state of its own, that is updated before the children hear of the
 * event.
 */
#include "gui/Group.hpp"

#include "gui/Renderers.hpp"

namespace gui
{
Group::Group(const Layout2d& size) : Widget(std::make_unique<WidgetRenderer>()) { setSize(size); }

std::shared_ptr<Group> Group::create(const Layout2d& size) { return std::make_shared<Group>(size); }

bool Group::isMouseOnWidget(sf::Vector2f position) const
{
    // Only a spot covered by a child counts, so the mouse reaches widgets behind the group through
    // its gaps.
    return isVisible() && getBounds().contains(position) && widgetAt(toLocal(position)) != nullptr;
}

void Group::mouseMoved(sf::Vector2f position)
{
    Widget::mouseMoved(position);
    processMouseMove(toLocal(position));
}

void Group::mouseDragged(sf::Vector2f position) { processDrag(toLocal(position)); }

void Group::mouseLeft()
{
    Widget::mouseLeft();
    processMouseLeft();
}

void Group::leftMousePressed(sf::Vector2f position)
{
    mouseDown = true;
    processLeftPress(toLocal(position));
}

void Group::leftMouseReleased(sf::Vector2f position) { processLeftRelease(toLocal(position)); }

void Group::leftMouseNoLongerDown()
{
    Widget::leftMouseNoLongerDown();
    processLeftNoLongerDown();
}

void Group::mouseWheelScrolled(float delta, sf::Vector2f position) { processMouseWheel(delta, toLocal(position)); }

void Group::loseFocus()
{
    Widget::loseFocus();
    loseFocusOfWidgets();
}

void Group::resetMouseState()
{
    Widget::resetMouseState();
    resetMouseStateOfWidgets();
}

// The parent's drawWidgets has already moved the states to the group's corner.
void Group::draw(sf::RenderTarget& target, sf::RenderStates states) const { drawWidgets(target, states); }
} // namespace gui

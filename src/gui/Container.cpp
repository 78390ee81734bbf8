/*
 * Stores widgets in drawing order beside a list of their names and passes mouse events to the
 * topmost one at a position. It remembers two widgets between events: the one below the mouse,
 * which must be told when the mouse leaves, and the one that took the press, which gets drags and
 * the end of the press wherever the mouse is. Removal goes through detach, which clears both
 * memories. The two lists must change together, since an index in one is used in the other.
 */
#include "gui/Container.hpp"

#include "base/Debug.hpp"
#include "gui/Widget.hpp"

#include <SFML/Graphics/RenderStates.hpp>

#include <algorithm>
#include <utility>

namespace gui
{
Container::Container() = default;

Container::~Container()
{
    // Widgets may outlive their container (a screen keeps a label to update).
    for (const auto& widget : widgets)
        widget->parent = nullptr;
}

void Container::add(const std::shared_ptr<Widget>& widget, const std::string& name)
{
    if (!widget)
    {
        Debug::log<Container>("Cannot add an empty widget \"" + name + "\"", Error);
        return;
    }
    // Climbs from this container to the root; a container that is no widget ends the walk. Adding
    // group A to group B that lies inside A meets A on the way up and is refused, as the two would
    // otherwise own each other.
    for (const Widget* ancestor = asWidget(); ancestor;)
    {
        if (ancestor == widget.get())
        {
            Debug::log<Container>("Cannot add a group \"" + name + "\" inside itself", Error);
            return;
        }
        const Container* above = ancestor->getParent();
        ancestor = above ? above->asWidget() : nullptr;
    }

    // A copy, because the argument may refer to an element of the old parent's list, which remove
    // erases.
    const auto keep = widget;
    // Must come before the new parent is set, as detach nulls it. Adding a widget again to the
    // same container thus moves it to the top under the new name.
    if (widget->parent)
        widget->parent->remove(keep);
    widget->parent = this;
    widgets.push_back(keep);
    names.push_back(name);
}

bool Container::remove(const std::shared_ptr<Widget>& widget)
{
    const auto it = std::find(widgets.begin(), widgets.end(), widget);
    if (it == widgets.end())
        return false;
    const auto keep = *it;
    // The index is taken from the iterator before erasing from widgets makes it invalid.
    names.erase(names.begin() + (it - widgets.begin()));
    widgets.erase(it);
    detach(*keep);
    return true;
}

void Container::removeAllWidgets()
{
    // Moved out first: a removed widget may still be in the middle of handling an event.
    const auto removed = std::move(widgets);
    widgets.clear();
    names.clear();
    for (const auto& widget : removed)
        detach(*widget);
}

// Called once the widget is out of the list. Forgetting it here keeps later events from reaching
// it through the two remembered pointers.
void Container::detach(Widget& widget)
{
    widget.parent = nullptr;
    widget.resetMouseState();
    widget.loseFocus();
    if (widgetBelowMouse.get() == &widget)
        widgetBelowMouse.reset();
    if (widgetWithLeftMouseDown.get() == &widget)
        widgetWithLeftMouseDown.reset();
}

std::shared_ptr<Widget> Container::get(const std::string& name) const
{
    if (name.empty())
        return nullptr;
    // Direct children win over nested ones, and the first added wins among equal names; groups are
    // then searched in depth, in the order they were added.
    for (std::size_t i = 0; i < widgets.size(); ++i)
        if (names[i] == name)
            return widgets[i];
    for (const auto& widget : widgets)
        if (const auto* group = dynamic_cast<const Container*>(widget.get()))
            if (auto found = group->get(name))
                return found;
    return nullptr;
}

std::shared_ptr<Widget> Container::widgetAt(sf::Vector2f position) const
{
    for (auto it = widgets.rbegin(); it != widgets.rend(); ++it)
        if ((*it)->isMouseOnWidget(position))
            return *it;
    return nullptr;
}

bool Container::processMouseMove(sf::Vector2f position)
{
    const auto found = widgetAt(position);
    // A disabled widget receives nothing but still covers what lies under it, and the result is
    // still true.
    const auto below = found && found->isEnabled() ? found : nullptr;
    if (widgetBelowMouse != below)
    {
        // The member is emptied before the call, so a callback that comes back here does not
        // report the same leaving twice.
        if (const auto left = std::exchange(widgetBelowMouse, nullptr))
            left->mouseLeft();
        widgetBelowMouse = below;
    }
    // Drags go to the pressed widget only when the mouse is off it; over it, mouseMoved does the
    // job.
    if (const auto pressed = widgetWithLeftMouseDown; pressed && pressed != below)
        pressed->mouseDragged(position);
    if (below)
        below->mouseMoved(position);
    return found != nullptr;
}

bool Container::processLeftPress(sf::Vector2f position)
{
    const auto below = widgetAt(position);
    // Runs before the enabled test, so a press on empty space or on a disabled widget also takes
    // the focus from the others.
    for (const auto& widget : widgets)
        if (widget != below)
            widget->loseFocus();
    if (!below || !below->isEnabled())
        return below != nullptr;
    // Stored before the call: if the callback removes the widget, detach can clear the pointer
    // again.
    widgetWithLeftMouseDown = below;
    below->leftMousePressed(position);
    return true;
}

bool Container::processLeftRelease(sf::Vector2f position)
{
    const auto below = widgetAt(position);
    const auto pressed = std::exchange(widgetWithLeftMouseDown, nullptr);
    // The release goes out before the end of the press, since buttons and check boxes act on it
    // only while mouseDown is still set.
    if (below && below->isEnabled())
        below->leftMouseReleased(position);
    if (pressed)
        pressed->leftMouseNoLongerDown();
    return below != nullptr;
}

bool Container::processMouseWheel(float delta, sf::Vector2f position)
{
    const auto below = widgetAt(position);
    if (below && below->isEnabled())
        below->mouseWheelScrolled(delta, position);
    return below != nullptr;
}

void Container::processMouseLeft()
{
    if (const auto left = std::exchange(widgetBelowMouse, nullptr))
        left->mouseLeft();
}

void Container::processLeftNoLongerDown()
{
    if (const auto pressed = std::exchange(widgetWithLeftMouseDown, nullptr))
        pressed->leftMouseNoLongerDown();
}

void Container::processDrag(sf::Vector2f position)
{
    if (const auto pressed = widgetWithLeftMouseDown)
        pressed->mouseDragged(position);
}

void Container::loseFocusOfWidgets()
{
    for (const auto& widget : widgets)
        widget->loseFocus();
}

void Container::resetMouseStateOfWidgets()
{
    // Both are dropped without a mouseLeft or leftMouseNoLongerDown call; the widgets reset
    // themselves below.
    widgetBelowMouse.reset();
    widgetWithLeftMouseDown.reset();
    for (const auto& widget : widgets)
        widget->resetMouseState();
}

void Container::drawWidgets(sf::RenderTarget& target, const sf::RenderStates& states) const
{
    for (const auto& widget : widgets)
    {
        if (!widget->isVisible())
            continue;
        const sf::FloatRect bounds = widget->getBounds();
        // A fresh copy for each widget keeps the offsets from adding up between siblings. They do
        // add up through nesting: a child at (10, 5) in a group at (100, 50) is drawn at (110,
        // 55).
        sf::RenderStates widgetStates(states);
        widgetStates.transform.translate(bounds.left, bounds.top);
        widget->draw(target, widgetStates);
    }
}
} // namespace gui

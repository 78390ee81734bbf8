/*
 * Keeps a widget's geometry, state and look, and supplies the basic handlers that derived widgets
 * extend. Position and size are evaluated against the parent's inner size at each call, so they
 * follow a parent that is resized; without a parent that size is zero. getBounds combines them
 * with the origin, and hit tests and toLocal build on it.
 */
#include "gui/Widget.hpp"

#include "gui/Container.hpp"
#include "gui/Renderers.hpp"

namespace gui
{
Widget::Widget(std::unique_ptr<WidgetRenderer> renderer) : renderer(std::move(renderer)) {}

// Defined here because destroying the unique_ptr needs the full WidgetRenderer type, which the
// header only declares.
Widget::~Widget() = default;

void Widget::setPosition(const Layout2d& newPosition) { position = newPosition; }

void Widget::setPosition(Layout x, Layout y) { setPosition(Layout2d(std::move(x), std::move(y))); }

sf::Vector2f Widget::getPosition() const { return position.evaluate(parent ? parent->getInnerSize() : sf::Vector2f()); }

sf::Vector2f Widget::getAbsolutePosition() const
{
    const sf::Vector2f topLeft(getBounds().left, getBounds().top);
    return parent ? parent->getContentPosition() + topLeft : topLeft;
}

void Widget::setSize(const Layout2d& newSize)
{
    size = newSize;
    sizeSet = true;
}

void Widget::setSize(Layout width, Layout height) { setSize(Layout2d(std::move(width), std::move(height))); }

sf::Vector2f Widget::getSize() const
{
    if (!sizeSet)
        return getDefaultSize();
    return size.evaluate(parent ? parent->getInnerSize() : sf::Vector2f());
}

void Widget::setOrigin(float x, float y) { origin = {x, y}; }

void Widget::setVisible(bool newVisible)
{
    visible = newVisible;
    // The call is virtual, so a slider that is hidden in the middle of a drag ends the drag too.
    if (!visible)
        resetMouseState();
}

void Widget::setEnabled(bool newEnabled)
{
    enabled = newEnabled;
    if (!enabled)
        resetMouseState();
}

void Widget::setRenderer(std::shared_ptr<RendererData> data)
{
    renderer->setData(std::move(data));
    rendererShared = true;
}

bool Widget::keyPressed(std::int32_t) { return false; }

bool Widget::isMouseOnWidget(sf::Vector2f point) const { return visible && getBounds().contains(point); }

// Copies on demand: the first call after setRenderer clones the data and clears the flag, and
// later calls reuse that copy. The renderer object itself stays the same.
WidgetRenderer* Widget::ownRenderer()
{
    if (rendererShared)
    {
        renderer->setData(std::make_shared<RendererData>(*renderer->getData()));
        rendererShared = false;
    }
    return renderer.get();
}

const RendererData& Widget::look() const { return *renderer->getData(); }

sf::FloatRect Widget::getBounds() const
{
    const sf::Vector2f widgetSize = getSize();
    const sf::Vector2f place = getPosition();
    // With a position of 800, a width of 200 and a horizontal origin of 1, the left edge is 600.
    return {place.x - origin.x * widgetSize.x, place.y - origin.y * widgetSize.y, widgetSize.x, widgetSize.y};
}

sf::Vector2f Widget::toLocal(sf::Vector2f positionInParent) const
{
    const sf::FloatRect bounds = getBounds();
    return {positionInParent.x - bounds.left, positionInParent.y - bounds.top};
}

void Widget::mouseMoved(sf::Vector2f) { mouseHover = true; }

void Widget::mouseDragged(sf::Vector2f) {}

void Widget::mouseLeft() { mouseHover = false; }

void Widget::leftMousePressed(sf::Vector2f)
{
    mouseDown = true;
    focused = true;
}

void Widget::leftMouseReleased(sf::Vector2f) {}

void Widget::leftMouseNoLongerDown() { mouseDown = false; }

void Widget::mouseWheelScrolled(float, sf::Vector2f) {}

void Widget::loseFocus() { focused = false; }

void Widget::resetMouseState()
{
    mouseHover = false;
    mouseDown = false;
}
} // namespace gui

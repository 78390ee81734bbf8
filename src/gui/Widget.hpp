// The base of every widget: a position and a size given as layouts relative to the parent,
// visibility, enabled state, the shared look (renderer data) and the mouse handlers the
// containers call while they dispatch the window's events.
#pragma once

#include "gui/Layout.hpp"

#include <SFML/Graphics/Rect.hpp>
#include <SFML/Graphics/RenderStates.hpp>

#include <cstdint>
#include <memory>

namespace sf
{
class RenderTarget;
}

namespace gui
{
class Container;
class WidgetRenderer;
struct RendererData;

class Widget
{
public:
    virtual ~Widget();
    Widget(const Widget&) = delete;
    Widget& operator=(const Widget&) = delete;

    // Relative to the parent's top-left corner.
    void setPosition(const Layout2d& position);
    void setPosition(Layout x, Layout y);
    sf::Vector2f getPosition() const;
    // The top-left corner in GUI coordinates, through every parent.
    sf::Vector2f getAbsolutePosition() const;

    // Until a size is set, a widget has its natural size (a picture its image, a label its text).
    void setSize(const Layout2d& size);
    void setSize(Layout width, Layout height);
    sf::Vector2f getSize() const;

    // The point of the widget that its position places, as a fraction of its size:
    // (0, 0) the top-left corner (the default), (1, 0) the top-right corner.
    void setOrigin(float x, float y);
    sf::Vector2f getOrigin() const { return origin; }

    // A hidden widget is neither drawn nor reached by the mouse; neither are its children.
    void setVisible(bool visible);
    bool isVisible() const { return visible; }
    // A disabled widget is drawn in its disabled colours and ignores the mouse.
    void setEnabled(bool enabled);
    bool isEnabled() const { return enabled; }

    bool isFocused() const { return focused; }
    bool isMouseHovering() const { return mouseHover; }
    bool isMouseDown() const { return mouseDown; }

    // The container this widget was added to; it does not own the container.
    Container* getParent() const { return parent; }

    // Shares the look of other widgets of the same kind (renderer->getData()). Properties
    // that the data does not set stay at this widget's defaults.
    void setRenderer(std::shared_ptr<RendererData> data);

    // Whether a point in the parent's coordinates lies on this widget.
    virtual bool isMouseOnWidget(sf::Vector2f position) const;

    // Keyboard and gamepad use: whether the arrows can move the focus here, what Enter does
    // here, and a key pressed while this widget has the focus (true when the widget used it:
    // a slider takes left and right). Key codes are SFML's sf::Keyboard::Key values.
    virtual bool canFocus() const { return false; }
    virtual void activate() {}
    virtual bool keyPressed(std::int32_t key);
    // A widget that takes every key press, whatever has the focus (a key cap waiting for a key).
    virtual bool capturesKeys() const { return false; }

protected:
    explicit Widget(std::unique_ptr<WidgetRenderer> renderer);

    // The renderer; a shared one is copied first, so changes made through it stay with this widget.
    WidgetRenderer* ownRenderer();
    WidgetRenderer* sharedRenderer() const { return renderer.get(); }
    const RendererData& look() const;

    virtual sf::Vector2f getDefaultSize() const { return {}; }
    bool hasSize() const { return sizeSet; }
    void clearSize() { sizeSet = false; }

    // The top-left corner and size in the parent's coordinates.
    sf::FloatRect getBounds() const;
    sf::Vector2f toLocal(sf::Vector2f positionInParent) const;

    // Positions are in the parent's coordinates. mouseDragged reaches the widget the left button
    // went down on while the mouse is elsewhere.
    virtual void mouseMoved(sf::Vector2f position);
    virtual void mouseDragged(sf::Vector2f position);
    virtual void mouseLeft();
    virtual void leftMousePressed(sf::Vector2f position);
    virtual void leftMouseReleased(sf::Vector2f position);
    virtual void leftMouseNoLongerDown();
    virtual void mouseWheelScrolled(float delta, sf::Vector2f position);
    virtual void loseFocus();
    // Forgets hover, press and drag: the widget was hidden, disabled or taken out of its parent.
    virtual void resetMouseState();

    // The states carry the transform to this widget's top-left corner.
    virtual void draw(sf::RenderTarget& target, sf::RenderStates states) const = 0;

    bool mouseHover = false;
    bool mouseDown = false;
    bool focused = false;

private:
    friend class Container;

    Container* parent = nullptr;
    Layout2d position;
    Layout2d size;
    sf::Vector2f origin;
    bool sizeSet = false;
    bool visible = true;
    bool enabled = true;
    bool rendererShared = false;
    std::unique_ptr<WidgetRenderer> renderer;
};
} // namespace gui

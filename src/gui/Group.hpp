// An invisible widget that holds other widgets; their positions and percentages are relative
// to it. The mouse passes through it except where one of its visible children lies, and its
// children are reached only inside its area (they are drawn whole, even where they stand out).
#pragma once

#include "gui/Container.hpp"
#include "gui/Widget.hpp"

namespace gui
{
class Group : public Widget, public Container
{
public:
    explicit Group(const Layout2d& size = {"100%", "100%"});
    static std::shared_ptr<Group> create(const Layout2d& size = {"100%", "100%"});

    WidgetRenderer* getRenderer() { return ownRenderer(); }

    sf::Vector2f getInnerSize() const override { return getSize(); }
    sf::Vector2f getContentPosition() const override { return getAbsolutePosition(); }
    bool isMouseOnWidget(sf::Vector2f position) const override;

protected:
    const Widget* asWidget() const override { return this; }

    void mouseMoved(sf::Vector2f position) override;
    void mouseDragged(sf::Vector2f position) override;
    void mouseLeft() override;
    void leftMousePressed(sf::Vector2f position) override;
    void leftMouseReleased(sf::Vector2f position) override;
    void leftMouseNoLongerDown() override;
    void mouseWheelScrolled(float delta, sf::Vector2f position) override;
    void loseFocus() override;
    void resetMouseState() override;
    void draw(sf::RenderTarget& target, sf::RenderStates states) const override;
};
} // namespace gui

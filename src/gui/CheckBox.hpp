// A box that a click ticks and unticks, shown as its checked or unchecked image (or as a drawn
// box without images). onChange receives the new state, also when setChecked changes it.
#pragma once

#include "gui/Signal.hpp"
#include "gui/Widget.hpp"

namespace gui
{
class CheckBoxRenderer;

class CheckBox : public Widget
{
public:
    CheckBox();
    static std::shared_ptr<CheckBox> create();

    void setChecked(bool checked);
    bool isChecked() const { return checked; }

    CheckBoxRenderer* getRenderer();
    CheckBoxRenderer* getSharedRenderer() const;

    bool canFocus() const override { return true; }
    void activate() override { setChecked(!checked); }

    Signal<bool> onChange;

protected:
    // The unchecked image's size, or a small square without one.
    sf::Vector2f getDefaultSize() const override;
    void leftMouseReleased(sf::Vector2f position) override;
    void draw(sf::RenderTarget& target, sf::RenderStates states) const override;

private:
    bool checked = false;
};
} // namespace gui

/*
 * Builds and styles the widgets the menu screens have in common. The style functions make a
 * renderer's colours transparent, and createImageButton combines that styling with two textures, a
 * position and a size. createBackButton adds a fixed place and a press that changes the state.
 * Finished buttons go back to the caller, which still has to add them to its GUI.
 */
#include "states/MenuWidgets.hpp"

#include "gui/BitmapButton.hpp"
#include "gui/Renderers.hpp"
#include "gui/Slider.hpp"
#include "resources/AssetStore.hpp"
#include "states/StateMachine.hpp"

namespace
{
const sf::Color clear = sf::Color::Transparent;
const sf::Vector2f backPosition(50.f, 50.f);
const sf::Vector2f backSize(194.f, 96.f);
} // namespace

// Each condition of the button, such as hovered, pressed or disabled, has colours of its own, so
// clearing just the normal ones would let a border or background appear when the condition
// changes.
void styleButton(const std::shared_ptr<gui::BitmapButton>& button)
{
    gui::ButtonRenderer* renderer = button->getRenderer();
    renderer->setBorderColor(clear);
    renderer->setBorderColorDisabled(clear);
    renderer->setBorderColorDown(clear);
    renderer->setBorderColorFocused(clear);
    renderer->setBorderColorHover(clear);
    renderer->setBorderColorDownDisabled(clear);
    renderer->setBorderColorDownFocused(clear);
    renderer->setBorderColorDownHover(clear);
    renderer->setBackgroundColor(clear);
    renderer->setBackgroundColorDisabled(clear);
    renderer->setBackgroundColorDown(clear);
    renderer->setBackgroundColorFocused(clear);
    renderer->setBackgroundColorHover(clear);
    renderer->setBackgroundColorDownDisabled(clear);
    renderer->setBackgroundColorDownFocused(clear);
    renderer->setBackgroundColorDownHover(clear);
}

// Takes the renderer instead of a check box, so one look can be styled once and used for several
// boxes.
void styleCheckBox(const std::shared_ptr<gui::CheckBoxRenderer>& renderer)
{
    renderer->setBackgroundColor(clear);
    renderer->setBackgroundColorChecked(clear);
    renderer->setBackgroundColorCheckedDisabled(clear);
    renderer->setBackgroundColorCheckedHover(clear);
    renderer->setBackgroundColorDisabled(clear);
    renderer->setBackgroundColorHover(clear);
    renderer->setBorderColor(clear);
    renderer->setBorderColorChecked(clear);
    renderer->setBorderColorCheckedDisabled(clear);
    renderer->setBorderColorCheckedHover(clear);
    renderer->setBorderColorDisabled(clear);
    renderer->setBorderColorHover(clear);
}

void styleSlider(const std::shared_ptr<gui::Slider>& slider)
{
    gui::SliderRenderer* renderer = slider->getRenderer();
    renderer->setBorderColor(clear);
    renderer->setBorderColorHover(clear);
}

// Both keys must name a loaded texture, because the results of getGuiTexture are dereferenced
// directly.
std::shared_ptr<gui::BitmapButton> createImageButton(const AssetStore& assets, const std::string& normalKey,
                                                     const std::string& hoverKey, sf::Vector2f position,
                                                     sf::Vector2f size)
{
    auto button = gui::BitmapButton::create();
    button->getRenderer()->setTexture(*assets.getGuiTexture(normalKey));
    button->getRenderer()->setTextureHover(*assets.getGuiTexture(hoverKey));
    styleButton(button);
    button->setPosition(position);
    button->setSize(size);
    return button;
}

// The press captures the machine and not the context, so the context may be gone by then but the
// machine may not.
std::shared_ptr<gui::BitmapButton> createBackButton(const StateContext& context)
{
    auto back = createImageButton(context.getAssets(), "backTexture", "backTextureHover", backPosition, backSize);
    StateMachine& machine = context.getMachine();
    back->onPress([&machine] { machine.changeState("MainMenuState"); });
    return back;
}

// Pieces the screens share: the styling that strips widgets down to their images, the image
// buttons the menus are made of, and the first steps of building a screen.
#pragma once

#include "base/Debug.hpp"
#include "gui/Gui.hpp"
#include "objects/GameObject.hpp"
#include "objects/GameObjectRegistry.hpp"
#include "states/StateContext.hpp"

#include <SFML/System/Vector2.hpp>

#include <initializer_list>
#include <memory>
#include <string>

namespace gui
{
class BitmapButton;
class CheckBoxRenderer;
class Slider;
} // namespace gui

class AssetStore;

// Every border and background colour of the button transparent, so only its images show.
void styleButton(const std::shared_ptr<gui::BitmapButton>& button);
// The twelve colours of a check box transparent: only its ticked or unticked image shows.
void styleCheckBox(const std::shared_ptr<gui::CheckBoxRenderer>& renderer);
// The slider's border colours transparent: only its track and thumb images show.
void styleSlider(const std::shared_ptr<gui::Slider>& slider);

// A styled button showing the images registered under the two keys, placed and sized.
std::shared_ptr<gui::BitmapButton> createImageButton(const AssetStore& assets, const std::string& normalKey,
                                                     const std::string& hoverKey, sf::Vector2f position,
                                                     sf::Vector2f size);

// The back button of the credits and options screens: returns to the main menu.
std::shared_ptr<gui::BitmapButton> createBackButton(const StateContext& context);

// The GUI with every widget of the previous screen removed; empty, with one Error line, when
// the game has no GUI to build in.
template <class State>
std::shared_ptr<gui::Gui> takeClearedGui(const StateContext& context)
{
    auto gui = context.getGui();
    if (!gui)
    {
        Debug::log<State>("No GUI to build the screen in", Error);
        return nullptr;
    }
    gui->removeAllWidgets();
    return gui;
}

// Makes the named object active; a missing one is logged and the screen goes on without it.
template <class State>
std::shared_ptr<GameObject> showObject(const StateContext& context, const std::string& name)
{
    auto object = context.getObjects().getGameObject(name);
    if (!object)
    {
        Debug::log<State>("No game object named " + name + " to show", Error);
        return nullptr;
    }
    object->setActive(true);
    return object;
}

// A menu screen's start: the GUI cleared and the screen's objects shown; empty, with one Error
// line, without a GUI.
template <class State>
std::shared_ptr<gui::Gui> openScreen(const StateContext& context, std::initializer_list<const char*> shownObjects)
{
    auto gui = takeClearedGui<State>(context);
    if (gui)
        for (const char* name : shownObjects)
            showObject<State>(context, name);
    return gui;
}

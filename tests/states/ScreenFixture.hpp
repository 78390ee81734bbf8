// A private world for the screens: registry, assets (unloaded: every widget image is blank),
// settings, input on a scripted device, physics, updates, a match, GUI and a state machine whose
// states work on them.
#pragma once

#include "gui/GuiEvents.hpp"
#include "support/LogCapture.hpp"
#include "support/ScriptedInputDevice.hpp"

#include "gameplay/Match.hpp"
#include "gui/Group.hpp"
#include "gui/Gui.hpp"
#include "gui/Widget.hpp"
#include "input/InputDispatcher.hpp"
#include "objects/GameObject.hpp"
#include "objects/GameObjectRegistry.hpp"
#include "objects/UpdateManager.hpp"
#include "physics/PhysicsWorld.hpp"
#include "resources/AssetStore.hpp"
#include "settings/Settings.hpp"
#include "states/CreditsState.hpp"
#include "states/DeathState.hpp"
#include "states/MainMenuState.hpp"
#include "states/OptionsState.hpp"
#include "states/PauseState.hpp"
#include "states/PlayState.hpp"
#include "states/StateMachine.hpp"

#include <SFML/Window/Context.hpp>

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

class ScreenFixture : public ::testing::Test
{
protected:
    ScreenFixture() { gui->setViewSize({1920.f, 1080.f}); }

    void SetUp() override
    {
        // Images, fonts and windows need a display; without one the graphics library aborts
        // the whole run, so skip visibly instead.
        if (!std::getenv("DISPLAY"))
            GTEST_SKIP() << "needs a display";
        // Keeps the graphics library's display connection open for the whole test: otherwise
        // it is closed whenever a screen's last image goes and opened again for the next
        // screen, and a reconnection that the X server refuses aborts the run.
        keepDisplay = std::make_unique<sf::Context>();
    }

    ~ScreenFixture() override
    {
        input.resetBindings();
        gui->removeAllWidgets();
        // Objects and components own each other: break the cycles as shut-down does.
        for (const auto& object : objects.getGameObjects())
            object->clearComponents();
    }

    StateContext context()
    {
        StateContext made;
        made.objects = &objects;
        made.assets = &assets;
        made.settings = &settings;
        made.input = &input;
        made.match = &match;
        made.gui = gui;
        return made;
    }

    std::shared_ptr<GameObject> addObject(const std::string& name, std::uint32_t type, bool active = true)
    {
        auto object = std::make_shared<GameObject>(name, type);
        object->setActive(active);
        objects.addGameObject(object);
        return object;
    }

    std::vector<std::string> activeNames() const
    {
        std::vector<std::string> names;
        for (const auto& object : objects.getGameObjects())
            if (object->isActive())
                names.push_back(object->getName());
        return names;
    }

    // A left click as the window reports it: press and release at the same point.
    void click(float x, float y)
    {
        gui->handleEvent(guitest::press(static_cast<int>(x), static_cast<int>(y)));
        gui->handleEvent(guitest::release(static_cast<int>(x), static_cast<int>(y)));
    }

    // The middle of a widget, in GUI coordinates.
    static sf::Vector2f centreOf(const gui::Widget& widget)
    {
        return widget.getAbsolutePosition() + widget.getSize() / 2.f;
    }

    template <class T>
    static std::shared_ptr<T> child(const gui::Container& parent, std::size_t index)
    {
        const auto& widgets = parent.getWidgets();
        return index < widgets.size() ? std::dynamic_pointer_cast<T>(widgets[index]) : nullptr;
    }

    std::unique_ptr<sf::Context> keepDisplay;
    LogCapture log; // the unloaded assets report every missing image
    GameObjectRegistry objects;
    AssetStore assets{"../assets/"};
    Settings settings;
    ScriptedInputDevice device;
    InputDispatcher input{device, objects, {}};
    PhysicsWorld physics;
    UpdateManager updates;
    Match match{objects, physics, updates};
    std::shared_ptr<gui::Gui> gui = std::make_shared<gui::Gui>();
    StateMachine machine{context()};
};

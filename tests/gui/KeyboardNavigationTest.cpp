// Menus without a mouse: the arrows, a gamepad's stick and D-pad move the focus; Enter, Space
// and A press; Backspace and B press the screen's back widget.
#include "GuiEvents.hpp"

#include "gui/BitmapButton.hpp"
#include "gui/CheckBox.hpp"
#include "gui/Group.hpp"
#include "gui/Gui.hpp"
#include "gui/Slider.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
using namespace guitest;

// A menu like the options screen: a column of buttons on the left, a check box and a slider
// in a group to the right, a hidden button that must be skipped.
class Navigation : public ::testing::Test
{
protected:
    Navigation()
    {
        gui.setViewSize({1920.f, 1080.f});
        for (int row = 0; row < 3; ++row)
        {
            auto button = gui::BitmapButton::create();
            button->setPosition(100.f, 100.f + 200.f * row);
            button->setSize(194.f, 96.f);
            button->onPress([this, row] { pressed.push_back("button " + std::to_string(row)); });
            gui.add(button);
            buttons.push_back(button);
        }
        auto group = gui::Group::create({"100%", "100%"});
        group->setPosition(800.f, 100.f);
        group->setSize(600.f, 400.f);
        box->setPosition(0.f, 0.f);
        box->setSize(32.f, 32.f);
        slider->setPosition(0.f, 200.f);
        slider->setSize(200.f, 32.f);
        slider->setMinimum(0.f);
        slider->setMaximum(10.f);
        slider->setValue(5.f);
        group->add(box);
        group->add(slider);
        gui.add(group);
        hidden->setPosition(400.f, 100.f);
        hidden->setSize(50.f, 50.f);
        hidden->setVisible(false);
        gui.add(hidden);
    }

    void key(sf::Keyboard::Key code) { gui.handleEvent(keyPress(code)); }

    gui::Gui gui;
    std::vector<std::shared_ptr<gui::BitmapButton>> buttons;
    std::shared_ptr<gui::CheckBox> box = gui::CheckBox::create();
    std::shared_ptr<gui::Slider> slider = gui::Slider::create();
    std::shared_ptr<gui::BitmapButton> hidden = gui::BitmapButton::create();
    std::vector<std::string> pressed;
};
} // namespace

TEST_F(Navigation, ArrowsMoveToTheNearestWidgetThatWayAndSkipHiddenOnes)
{
    EXPECT_EQ(gui.getFocusedWidget(), nullptr);
    key(sf::Keyboard::Enter);
    EXPECT_TRUE(pressed.empty()) << "Enter with nothing focused presses nothing";

    struct Step
    {
        sf::Keyboard::Key key;
        std::shared_ptr<gui::Widget> focus;
    };
    const Step steps[] = {
        {sf::Keyboard::Down, buttons[0]}, // nothing focused: the top-left widget
        {sf::Keyboard::Down, buttons[1]}, {sf::Keyboard::Down, buttons[2]},
        {sf::Keyboard::Down, buttons[2]},                                // nothing further down
        {sf::Keyboard::Up, buttons[1]},   {sf::Keyboard::Right, slider}, // the hidden button is skipped
        {sf::Keyboard::Up, box},          {sf::Keyboard::Left, buttons[0]},
    };
    for (const Step& step : steps)
    {
        key(step.key);
        EXPECT_EQ(gui.getFocusedWidget(), step.focus);
    }
}

TEST_F(Navigation, EnterSpaceAndPadAPressTheFocusedWidget)
{
    gui.setFocusedWidget(buttons[1]);
    key(sf::Keyboard::Enter);
    key(sf::Keyboard::Space);
    gui.handleEvent(padButton(0));
    EXPECT_EQ(pressed, (std::vector<std::string>{"button 1", "button 1", "button 1"}));

    gui.setFocusedWidget(box);
    key(sf::Keyboard::Enter);
    EXPECT_TRUE(box->isChecked());
    gui.handleEvent(padButton(0));
    EXPECT_FALSE(box->isChecked());
}

TEST_F(Navigation, LeftAndRightMoveAFocusedSliderUpAndDownLeaveIt)
{
    gui.setFocusedWidget(slider);
    key(sf::Keyboard::Right);
    key(sf::Keyboard::Right);
    EXPECT_EQ(slider->getValue(), 7.f);
    key(sf::Keyboard::Left);
    EXPECT_EQ(slider->getValue(), 6.f);
    EXPECT_EQ(gui.getFocusedWidget(), slider);
    key(sf::Keyboard::Up);
    EXPECT_EQ(gui.getFocusedWidget(), box);
}

TEST_F(Navigation, BackspaceAndPadBPressTheBackWidgetWhileItIsShown)
{
    key(sf::Keyboard::Backspace);
    EXPECT_TRUE(pressed.empty()) << "no back widget yet";
    gui.setBackWidget(buttons[2]);
    key(sf::Keyboard::Backspace);
    gui.handleEvent(padButton(1));
    EXPECT_EQ(pressed, (std::vector<std::string>{"button 2", "button 2"}));

    // The screen that had it is gone: nothing to go back with.
    gui.removeAllWidgets();
    key(sf::Keyboard::Backspace);
    EXPECT_EQ(pressed.size(), 2u);
    EXPECT_EQ(gui.getFocusedWidget(), nullptr);
}

TEST_F(Navigation, AHeldStickOrPadMovesTheFocusOnce)
{
    gui.setFocusedWidget(buttons[0]);
    struct Move
    {
        sf::Joystick::Axis axis;
        float position;
        std::shared_ptr<gui::Widget> focus;
    };
    const Move moves[] = {
        {sf::Joystick::Y, 40.f, buttons[0]},      // not far enough
        {sf::Joystick::Y, 80.f, buttons[1]},      // pushed down
        {sf::Joystick::Y, 100.f, buttons[1]},     // still held: no second move
        {sf::Joystick::Y, 45.f, buttons[1]},      // easing off, not yet centred
        {sf::Joystick::Y, 90.f, buttons[1]},      // ... so pushing again is the same push
        {sf::Joystick::Y, 0.f, buttons[1]},       // centred
        {sf::Joystick::Y, 90.f, buttons[2]},      // a new push
        {sf::Joystick::PovY, -100.f, buttons[1]}, // the D-pad up
        {sf::Joystick::PovX, 100.f, slider},      // the D-pad right
        {sf::Joystick::Z, 100.f, slider},         // a trigger moves nothing
    };
    for (const Move& move : moves)
    {
        gui.handleEvent(padAxis(move.axis, move.position));
        EXPECT_EQ(gui.getFocusedWidget(), move.focus) << move.axis << " at " << move.position;
    }
}

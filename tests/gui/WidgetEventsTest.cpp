// Widgets driven by synthetic mouse events on a Gui without a window.
#include "GuiEvents.hpp"

#include "gui/BitmapButton.hpp"
#include "gui/CheckBox.hpp"
#include "gui/Group.hpp"
#include "gui/Gui.hpp"
#include "gui/Label.hpp"
#include "gui/Picture.hpp"
#include "gui/Renderers.hpp"
#include "gui/Slider.hpp"
#include "support/LogCapture.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <vector>

namespace
{
using namespace guitest;

// The gui has no target here, so its size is set by hand and event coordinates are used directly
// as widget coordinates.
class WidgetEvents : public ::testing::Test
{
protected:
    WidgetEvents() { gui.setViewSize({1920.f, 1080.f}); }

    // Sends no mouse move first, so widgets must accept a press without having been hovered
    // before.
    void click(int x, int y)
    {
        gui.handleEvent(press(x, y));
        gui.handleEvent(release(x, y));
    }

    // The button covers 100 by 40 from (x, y). Its callback keeps a reference to the caller's
    // counter, so the counter must live for as long as events are sent.
    std::shared_ptr<gui::BitmapButton> addButton(float x, float y, int& presses)
    {
        auto button = gui::BitmapButton::create();
        button->setPosition(x, y);
        button->setSize(100, 40);
        button->onPress([&presses] { ++presses; });
        gui.add(button);
        return button;
    }

    gui::Gui gui;
};

// The return value of handleEvent tells whether a widget took the event: true over the button,
// false over empty space. The button covers x 50 to 150 and y 50 to 90.
TEST_F(WidgetEvents, ButtonHoversAndPressesOnlyOnAPressAndReleaseOverIt)
{
    int presses = 0;
    const auto button = addButton(50, 50, presses);

    EXPECT_TRUE(gui.handleEvent(mouseMove(60, 60)));
    EXPECT_TRUE(button->isMouseHovering());
    EXPECT_FALSE(gui.handleEvent(mouseMove(10, 10)));
    EXPECT_FALSE(button->isMouseHovering());

    click(60, 60);
    EXPECT_EQ(presses, 1);
    EXPECT_TRUE(button->isFocused());

    // Down outside, up inside.
    gui.handleEvent(press(10, 10));
    gui.handleEvent(release(60, 60));
    EXPECT_EQ(presses, 1);
    // The press on empty space took the focus away.
    EXPECT_FALSE(button->isFocused());

    // Down inside, up outside; and the press is then forgotten.
    gui.handleEvent(press(60, 60));
    gui.handleEvent(mouseMove(300, 300));
    gui.handleEvent(release(300, 300));
    // A second release without a new press; it would count if the button still remembered the
    // first one.
    gui.handleEvent(release(60, 60));
    EXPECT_EQ(presses, 1);

    // Leaving and coming back while held still presses.
    gui.handleEvent(press(60, 60));
    gui.handleEvent(mouseMove(300, 300));
    gui.handleEvent(mouseMove(70, 70));
    gui.handleEvent(release(70, 70));
    EXPECT_EQ(presses, 2);

    // Other buttons of the mouse do not press it.
    gui.handleEvent(press(60, 60, sf::Mouse::Right));
    gui.handleEvent(release(60, 60, sf::Mouse::Right));
    EXPECT_EQ(presses, 2);
}

// Both buttons cover the same area, and the one added later lies on top.
TEST_F(WidgetEvents, TopmostVisibleEnabledWidgetTakesTheClick)
{
    int lower = 0;
    int upper = 0;
    addButton(50, 50, lower);
    const auto top = addButton(50, 50, upper);

    click(60, 60);
    EXPECT_EQ(upper, 1);
    EXPECT_EQ(lower, 0);

    // A hidden widget, unlike a disabled one, lets the click through to the widget below.
    top->setVisible(false);
    click(60, 60);
    EXPECT_EQ(upper, 1);
    EXPECT_EQ(lower, 1);

    // A disabled widget blocks the click without reacting to it.
    top->setVisible(true);
    top->setEnabled(false);
    // True although nothing is pressed: the disabled button still takes the event, which keeps it
    // from the lower one.
    EXPECT_TRUE(gui.handleEvent(press(60, 60)));
    gui.handleEvent(release(60, 60));
    EXPECT_EQ(upper, 1);
    EXPECT_EQ(lower, 1);
    EXPECT_FALSE(top->isMouseHovering());
}

TEST_F(WidgetEvents, HiddenWidgetsAndTheChildrenOfHiddenGroupsIgnoreTheMouse)
{
    int presses = 0;
    auto group = gui::Group::create();
    auto button = gui::BitmapButton::create();
    button->setPosition(10, 10);
    button->setSize(50, 50);
    button->onPress([&presses] { ++presses; });
    group->add(button);
    gui.add(group);

    gui.handleEvent(mouseMove(20, 20));
    ASSERT_TRUE(button->isMouseHovering());

    // Hiding the group must clear the child's hover state at once, without waiting for the next
    // mouse event.
    group->setVisible(false);
    EXPECT_FALSE(button->isMouseHovering());
    EXPECT_FALSE(gui.handleEvent(mouseMove(21, 21)));
    click(20, 20);
    EXPECT_FALSE(button->isMouseHovering());

    // Now the group is shown and the button itself is hidden, which must block the click just the
    // same.
    group->setVisible(true);
    button->setVisible(false);
    click(20, 20);
    EXPECT_EQ(presses, 0);

    button->setVisible(true);
    click(20, 20);
    EXPECT_EQ(presses, 1);
}

// Positions add up through the groups: 100 + 20 + 5 = 125 across and 50 + 10 + 5 = 65 down.
TEST_F(WidgetEvents, NestedGroupsOffsetTheirChildrenAndBoundTheirReach)
{
    auto outer = gui::Group::create({300, 200});
    outer->setPosition(100, 50);
    auto inner = gui::Group::create({50, 50});
    inner->setPosition(20, 10);
    int presses = 0;
    auto button = gui::BitmapButton::create();
    button->setPosition(5, 5);
    button->setSize(10, 10);
    button->onPress([&presses] { ++presses; });
    inner->add(button);
    outer->add(inner);
    gui.add(outer);

    EXPECT_EQ(button->getPosition(), sf::Vector2f(5, 5));
    EXPECT_EQ(button->getAbsolutePosition(), sf::Vector2f(125, 65));

    // Both clicks must miss. (6, 6) would hit if the group offsets were ignored, and (30, 20) if
    // only the outer one were.
    click(6, 6);
    click(30, 20);
    EXPECT_EQ(presses, 0);
    click(126, 66);
    EXPECT_EQ(presses, 1);

    // The part of a child that lies outside its group is out of reach.
    button->setPosition(45, 45);
    // The button now covers 165 to 175 by 105 to 115, but the inner group ends at (170, 110). This
    // click lies inside both; the one at (172, 112) is on the button but outside its group.
    click(166, 106);
    EXPECT_EQ(presses, 2);
    click(172, 112);
    EXPECT_EQ(presses, 2);
}

TEST_F(WidgetEvents, GroupsLetTheMouseThroughWhereTheyHaveNoChild)
{
    // A full-size panel added after a check box must not hide the box from the mouse.
    auto block = gui::Group::create({500, 250});
    auto checkBox = gui::CheckBox::create();
    checkBox->setPosition(5, 13);
    checkBox->setSize(32, 32);
    // Created without a size, so it fills the block and lies over the check box.
    auto panel = gui::Group::create();
    auto keyCap = gui::Picture::create();
    keyCap->setPosition(63, 58);
    keyCap->setSize(48, 46);
    panel->add(keyCap);
    block->add(checkBox);
    block->add(panel);
    gui.add(block);

    click(10, 20);
    EXPECT_TRUE(checkBox->isChecked());
    // (70, 70) is on the picture, so the event is taken. (300, 200) lies inside both groups but on
    // no child, so it is reported as unused.
    EXPECT_TRUE(gui.handleEvent(mouseMove(70, 70)));
    EXPECT_FALSE(gui.handleEvent(mouseMove(300, 200)));
}

// Groups created without a size fill their parent, so the view size passes down through every
// level.
TEST_F(WidgetEvents, PercentageSizesFollowTheParent)
{
    auto group = gui::Group::create();
    gui.add(group);
    EXPECT_EQ(group->getSize(), sf::Vector2f(1920, 1080));

    group->setSize("50%", "25%");
    auto child = gui::Group::create();
    auto picture = gui::Picture::create();
    picture->setSize(gui::Layout("100%") - 20, gui::Layout("50%") * 2);
    picture->setPosition("50%", "10%");
    child->add(picture);
    group->add(child);
    // 50% of 1920 is 960 and 25% of 1080 is 270. The picture is then 960 - 20 = 940 wide and twice
    // 50% of 270 high, and its position is 480 and 27.
    EXPECT_EQ(group->getSize(), sf::Vector2f(960, 270));
    EXPECT_EQ(child->getSize(), sf::Vector2f(960, 270));
    EXPECT_EQ(picture->getSize(), sf::Vector2f(940, 270));
    EXPECT_EQ(picture->getPosition(), sf::Vector2f(480, 27));

    // Nothing is set again on the widgets; they must follow the new view by themselves: 50% of
    // 1000 is 500, 25% of 400 is 100, and the picture is 500 - 20 = 480 wide.
    gui.setViewSize({1000, 400});
    EXPECT_EQ(child->getSize(), sf::Vector2f(500, 100));
    EXPECT_EQ(picture->getSize(), sf::Vector2f(480, 100));

    // Outside any container a percentage has nothing to refer to.
    const auto loose = gui::Group::create();
    EXPECT_EQ(loose->getSize(), sf::Vector2f(0, 0));
}

TEST_F(WidgetEvents, OriginPlacesAnotherCornerOfTheWidget)
{
    int presses = 0;
    const auto button = addButton(1910, 100, presses);
    // An origin of 1 across puts the button's right edge at its position: 1910 - 100 = 1810. So x
    // = 1905 hits and x = 1915 misses, although without the origin both would hit.
    button->setOrigin(1.f, 0.f);
    EXPECT_EQ(button->getAbsolutePosition(), sf::Vector2f(1810, 100));
    click(1905, 110);
    click(1915, 110);
    EXPECT_EQ(presses, 1);
}

TEST_F(WidgetEvents, CheckBoxToggledByAClickReportsTheNewState)
{
    auto checkBox = gui::CheckBox::create();
    checkBox->setPosition(468, 8);
    checkBox->setSize(32, 32);
    // Set before the callbacks are connected, so it is not among the recorded changes.
    checkBox->setChecked(true);
    std::vector<bool> changes;
    checkBox->onChange([&changes](bool checked) { changes.push_back(checked); });
    int anyChange = 0;
    // A second callback is added to the first and does not replace it; both are called for each
    // change.
    checkBox->onChange([&anyChange] { ++anyChange; });
    gui.add(checkBox);

    click(480, 20);
    EXPECT_FALSE(checkBox->isChecked());
    click(480, 20);
    EXPECT_TRUE(checkBox->isChecked());
    // Pressed elsewhere and released over the box, which must not toggle it.
    gui.handleEvent(press(10, 10));
    gui.handleEvent(release(480, 20));
    // The box is already checked, so this reports nothing. The next line changes the state and is
    // reported although it comes from code and not from a click.
    checkBox->setChecked(true);
    checkBox->setChecked(false);

    EXPECT_EQ(changes, (std::vector<bool>{false, true, false}));
    EXPECT_EQ(anyChange, 3);
}

// Both boxes start on the same renderer data, so one change shows in both. Once the first box has
// taken its own data, a change to the shared renderer reaches only the second.
TEST_F(WidgetEvents, CheckBoxesShareOneRendererUntilOneTakesItsOwn)
{
    const auto renderer = std::make_shared<gui::CheckBoxRenderer>();
    const auto first = gui::CheckBox::create();
    const auto second = gui::CheckBox::create();
    first->setRenderer(renderer->getData());
    second->setRenderer(renderer->getData());

    // Reads through getSharedRenderer, because getRenderer is the call by which a box takes its
    // own data, and the check itself must not separate them.
    const auto borderOf = [](const gui::CheckBox& box) {
        return box.getSharedRenderer()->getData()->getColor("BorderColor", {}, sf::Color::Black);
    };
    renderer->setBorderColor(sf::Color::Red);
    EXPECT_EQ(borderOf(*first), sf::Color::Red);
    EXPECT_EQ(borderOf(*second), sf::Color::Red);

    first->getRenderer()->setBorderColor(sf::Color::Green);
    // Changed after the first box got its green border, to show that the shared value no longer
    // overrides it.
    renderer->setBorderColor(sf::Color::Blue);
    EXPECT_EQ(borderOf(*first), sf::Color::Green);
    EXPECT_EQ(borderOf(*second), sf::Color::Blue);
}

// The track runs from x = 100 to 300 for the values 0 to 100, so a step of one is two pixels wide.
class SliderEvents : public WidgetEvents
{
protected:
    SliderEvents()
    {
        // Built the way the options screen builds its volume slider.
        slider = gui::Slider::create(0, 10);
        slider->setPosition(100, 100);
        slider->setSize(200, 32);
        slider->setMinimum(0);
        slider->setMaximum(100);
        slider->setChangeValueOnScroll(true);
        slider->setStep(1);
        // Connected after the range and step are set, so values holds only the changes a test
        // causes.
        slider->onValueChange([this](float value) { values.push_back(value); });
        gui.add(slider);
    }

    std::shared_ptr<gui::Slider> slider;
    std::vector<float> values;
};

TEST_F(SliderEvents, DraggingTheThumbSetsWholeValuesWithinTheRange)
{
    gui.handleEvent(press(100, 116));
    EXPECT_TRUE(values.empty()) << "grabbing the thumb does not move it";
    gui.handleEvent(mouseMove(200, 116));
    gui.handleEvent(mouseMove(500, 300));
    gui.handleEvent(mouseMove(177, 116));
    gui.handleEvent(mouseMove(-50, 116));
    gui.handleEvent(mouseMove(174, 0));
    gui.handleEvent(release(174, 0));
    gui.handleEvent(mouseMove(250, 116));

    EXPECT_EQ(values, (std::vector<float>{50, 100, 39, 0, 37}));
    EXPECT_FLOAT_EQ(slider->getValue(), 37);
}

TEST_F(SliderEvents, GrabbingTheThumbOffCentreKeepsItUnderTheMouse)
{
    slider->setValue(50);
    // setValue reports its change too, and that entry is not part of the drag.
    values.clear();
    // The thumb for 50 sits at x = 200, so it is held four pixels to the right of its centre.
    // Moving to 224 puts the centre at 220, which is 60; without the kept offset it would be 62.
    gui.handleEvent(press(204, 116));
    gui.handleEvent(mouseMove(224, 116));
    gui.handleEvent(release(224, 116));
    EXPECT_EQ(values, (std::vector<float>{60}));
}

TEST_F(SliderEvents, PressingTheTrackMovesTheThumbThere)
{
    // Far from the thumb at x = 100, so the press itself moves it: (250 - 100) / 2 = 75.
    gui.handleEvent(press(250, 116));
    gui.handleEvent(release(250, 116));
    EXPECT_FLOAT_EQ(slider->getValue(), 75);
}

// Three steps up and one down give 1, 2, 3, 2. The two half steps add up to a single change to 3,
// and the last event lies below the slider, which ends at y = 132.
TEST_F(SliderEvents, WheelStepsOnlyWhenScrollingIsOnAndOverTheSlider)
{
    for (int i = 0; i < 3; ++i)
        gui.handleEvent(wheel(1.f, 150, 110));
    gui.handleEvent(wheel(-1.f, 150, 110));
    gui.handleEvent(wheel(0.5f, 150, 110));
    gui.handleEvent(wheel(0.5f, 150, 110));
    gui.handleEvent(wheel(1.f, 150, 300));
    EXPECT_EQ(values, (std::vector<float>{1, 2, 3, 2, 3}));

    slider->setValue(100);
    // Already at the maximum, so scrolling further must leave the value alone.
    gui.handleEvent(wheel(1.f, 150, 110));
    EXPECT_FLOAT_EQ(slider->getValue(), 100);

    slider->setChangeValueOnScroll(false);
    gui.handleEvent(wheel(-1.f, 150, 110));
    EXPECT_FLOAT_EQ(slider->getValue(), 100);
}

// Each correction is reported once: 37.4 snaps to 37, 250 is cut to 100, and lowering the maximum
// to 40 pulls the value down with it.
TEST_F(SliderEvents, ValuesAreKeptInRangeAndOnSteps)
{
    slider->setValue(37.4f);
    EXPECT_FLOAT_EQ(slider->getValue(), 37);
    slider->setValue(250);
    EXPECT_FLOAT_EQ(slider->getValue(), 100);
    slider->setMaximum(40);
    EXPECT_FLOAT_EQ(slider->getValue(), 40);
    // A minimum above the current maximum of 40 raises the maximum as well, so the range stays
    // valid and the value moves to 60.
    slider->setMinimum(60);
    EXPECT_FLOAT_EQ(slider->getMaximum(), 60);
    EXPECT_FLOAT_EQ(slider->getValue(), 60);
    // NaN is ignored: the value stays, and values gets no further entry.
    slider->setValue(std::numeric_limits<float>::quiet_NaN());
    EXPECT_FLOAT_EQ(slider->getValue(), 60);
    EXPECT_EQ(values, (std::vector<float>{37, 100, 40, 60}));
}

// Each builds a widget whose callback runs the given action, and the events that trigger it.
struct CallbackCase
{
    const char* name;
    std::function<std::shared_ptr<gui::Widget>(std::function<void()>)> make;
    std::vector<sf::Event> trigger;
};

// The callback removes the widget that is still handling the event and puts another in its place.
// Each case runs with the widget directly on the screen and inside a group.
TEST_F(WidgetEvents, CallbacksMayRemoveEveryWidgetWhileTheEventIsDispatched)
{
    // The action takes no value, so the same function can serve the dragged and the scrolled
    // slider.
    const auto makeSlider = [](std::function<void()> action) -> std::shared_ptr<gui::Widget> {
        auto slider = gui::Slider::create(0, 100);
        slider->setSize(100, 40);
        slider->onValueChange(action);
        return slider;
    };
    const std::vector<CallbackCase> cases = {
        {"button",
         [](std::function<void()> action) {
             auto button = gui::BitmapButton::create();
             button->setSize(100, 40);
             button->onPress(action);
             return button;
         },
         {press(10, 10), release(10, 10)}},
        {"check box",
         [](std::function<void()> action) {
             auto checkBox = gui::CheckBox::create();
             checkBox->setSize(100, 40);
             checkBox->onChange(action);
             return checkBox;
         },
         {press(10, 10), release(10, 10)}},
        {"slider dragged", makeSlider, {press(1, 10), mouseMove(50, 10), release(50, 10)}},
        {"slider scrolled", makeSlider, {wheel(1.f, 10, 10)}},
    };

    for (const auto& c : cases)
        for (const bool nested : {false, true})
        {
            SCOPED_TRACE(std::string(c.name) + (nested ? " in a group" : ""));
            gui::Gui screen;
            screen.setViewSize({800, 600});
            int replacementPresses = 0;
            int calls = 0;
            // A weak pointer, so that the test itself does not keep the widget alive.
            std::weak_ptr<gui::Widget> watched;
            {
                // The next screen's button lies where the click happens.
                auto widget = c.make([&] {
                    ++calls;
                    screen.removeAllWidgets();
                    auto next = gui::BitmapButton::create();
                    next->setSize(200, 200);
                    next->onPress([&replacementPresses] { ++replacementPresses; });
                    screen.add(next, "next");
                });
                // The local owners end with this block, so from then on the screen's tree holds
                // the widget, and watched can show when it is let go.
                watched = widget;
                if (nested)
                {
                    auto group = gui::Group::create();
                    group->add(widget);
                    screen.add(group);
                    // The group is watched instead of the widget, because the group is what the
                    // screen holds directly.
                    watched = group;
                }
                else
                    screen.add(widget);
            }
            // Goes on after the callback has run. In the dragged case the release then lands on
            // the new button, which covers the same spot but never saw a press.
            for (const auto& event : c.trigger)
                screen.handleEvent(event);

            EXPECT_EQ(calls, 1);
            EXPECT_TRUE(watched.expired()) << "the GUI keeps no reference to removed widgets";
            ASSERT_EQ(screen.getWidgets().size(), 1u);
            EXPECT_EQ(replacementPresses, 0) << "the click does not pass on to the next screen";
            // A complete click shows that the new button does work, so the zero above is not due
            // to a dead button.
            screen.handleEvent(press(20, 20));
            screen.handleEvent(release(20, 20));
            EXPECT_EQ(replacementPresses, 1);
        }
}

TEST_F(WidgetEvents, WidgetsAreFoundByNameInNestedGroups)
{
    auto group = gui::Group::create();
    auto label = gui::Label::create("1324");
    group->add(label, "score");
    group->add(gui::Label::create(), "");
    gui.add(group, "hud");

    EXPECT_EQ(gui.get("hud"), group);
    EXPECT_EQ(gui.get<gui::Label>("score"), label);
    // A name that belongs to a widget of another type gives null rather than a wrong cast.
    EXPECT_EQ(gui.get<gui::Slider>("score"), nullptr);
    // A widget was added under the empty name, yet an empty name finds nothing.
    EXPECT_EQ(gui.get(""), nullptr);
    EXPECT_EQ(gui.get("missing"), nullptr);

    EXPECT_TRUE(gui.remove(group));
    // The group is no longer in the gui, so a second removal reports false. Its label goes out of
    // reach with it.
    EXPECT_FALSE(gui.remove(group));
    EXPECT_EQ(gui.get("score"), nullptr);
    EXPECT_EQ(group->getParent(), nullptr);
}

TEST_F(WidgetEvents, AddingMovesAWidgetAndRefusesEmptyWidgetsAndCycles)
{
    auto outer = gui::Group::create();
    auto inner = gui::Group::create();
    auto label = gui::Label::create();
    outer->add(inner);
    gui.add(outer);
    gui.add(label);

    // The label was added to the gui itself above. Adding it elsewhere takes it out of there,
    // which leaves one widget at the top level.
    inner->add(label);
    EXPECT_EQ(label->getParent(), inner.get());
    EXPECT_EQ(gui.getWidgets().size(), 1u);

    LogCapture log;
    // The inner group already lies inside the outer one, so this would close a loop of parents.
    inner->add(outer, "loop");
    inner->add(inner, "self");
    gui.add(nullptr, "nothing");
    // A refused call changes nothing: the outer group stays in the gui, and the inner one still
    // holds just the label.
    EXPECT_EQ(outer->getParent(), &gui);
    EXPECT_EQ(inner->getWidgets().size(), 1u);
    EXPECT_EQ(log.messages(), (std::vector<std::string>{
                                  "[ERROR][Container]Cannot add a group \"loop\" inside itself",
                                  "[ERROR][Container]Cannot add a group \"self\" inside itself",
                                  "[ERROR][Container]Cannot add an empty widget \"nothing\"",
                              }));
}

// The group and the label are held by the test, so they live on after the screen is gone and must
// not point back to it.
TEST_F(WidgetEvents, WidgetsKeptByTheirOwnersOutliveTheGui)
{
    const auto label = gui::Label::create("1324");
    const auto group = gui::Group::create({"50%", "50%"});
    {
        gui::Gui screen;
        screen.setViewSize({800, 600});
        screen.add(group);
        group->add(label);
        ASSERT_EQ(group->getSize(), sf::Vector2f(400, 300));
    }
    EXPECT_EQ(group->getParent(), nullptr);
    // With no parent left, the percentages have nothing to refer to, and 400 by 300 falls back to
    // zero.
    EXPECT_EQ(group->getSize(), sf::Vector2f(0, 0));
    label->setText("12");
    EXPECT_EQ(label->getText(), "12");
}
} // namespace

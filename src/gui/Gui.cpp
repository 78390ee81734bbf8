/*
 * Turns SFML events into mouse and focus actions on the widget tree, and draws the tree with a
 * ring round the focused widget. Mouse positions are mapped to view coordinates and go to the
 * process functions inherited from Container. Keys, pad buttons and stick pushes all end in
 * handleKey, where a capturing widget comes first, then the focused one, and only then moving the
 * focus or pressing. The focus and the back widget are held weakly and tested with isReachable at
 * each use, so a screen can be hidden or dropped without telling the GUI.
 */
#include "gui/Gui.hpp"

#include "gui/Drawing.hpp"
#include "gui/Widget.hpp"

#include <SFML/Graphics/RenderStates.hpp>
#include <SFML/Graphics/RenderWindow.hpp>
#include <SFML/Window/Event.hpp>

#include <cmath>
#include <functional>
#include <limits>

namespace gui
{
namespace
{
// The pad's A and B, as SFML numbers the buttons of the common pads.
constexpr unsigned padAccept = 0;
constexpr unsigned padBack = 1;
// A stick counts as pushed beyond this and as centred again below the lower mark.
constexpr float stickPushed = 60.f;
constexpr float stickCentred = 30.f;

const sf::Color focusColor(255, 194, 58);
constexpr float focusGap = 4.f;
constexpr float focusWidth = 3.f;

// Visits depth first, each widget before its own children. Hidden and disabled widgets are visited
// too, so the callers filter with isReachable.
void forEachWidget(const Container& container, const std::function<void(const std::shared_ptr<Widget>&)>& visit)
{
    for (const auto& widget : container.getWidgets())
    {
        visit(widget);
        if (const auto* inner = dynamic_cast<const Container*>(widget.get()))
            forEachWidget(*inner, visit);
    }
}

sf::Vector2f centreOf(const Widget& widget) { return widget.getAbsolutePosition() + widget.getSize() / 2.f; }
} // namespace

Gui::Gui() = default;

Gui::Gui(sf::RenderTarget& target) : target(&target) {}

Gui::~Gui() = default;

void Gui::setTarget(sf::RenderWindow& window) { target = &window; }

void Gui::setTarget(sf::RenderTarget& newTarget) { target = &newTarget; }

sf::Vector2f Gui::getInnerSize() const { return target ? target->getView().getSize() : viewSize; }

sf::Vector2f Gui::toGuiCoordinates(int x, int y) const
{
    // The mapping uses the view the target has at this moment, so the GUI's view must already be
    // set when events are handled, not only when drawing.
    return target ? target->mapPixelToCoords({x, y}) : sf::Vector2f(static_cast<float>(x), static_cast<float>(y));
}

bool Gui::handleEvent(const sf::Event& event)
{
    switch (event.type)
    {
    case sf::Event::MouseMoved: return processMouseMove(toGuiCoordinates(event.mouseMove.x, event.mouseMove.y));
    case sf::Event::MouseButtonPressed:
    case sf::Event::MouseButtonReleased:
    {
        const sf::Vector2f position = toGuiCoordinates(event.mouseButton.x, event.mouseButton.y);
        // A click may come without a move before it (a new window, a touch screen).
        const bool onWidget = processMouseMove(position);
        // The other buttons count as a mere move of the mouse and return what the move returned.
        if (event.mouseButton.button != sf::Mouse::Left)
            return onWidget;
        return event.type == sf::Event::MouseButtonPressed ? processLeftPress(position) : processLeftRelease(position);
    }
    case sf::Event::MouseWheelScrolled:
    {
        // SFML also sends the older MouseWheelMoved for the same notch; only this one counts.
        if (event.mouseWheelScroll.wheel != sf::Mouse::VerticalWheel)
            return false;
        const sf::Vector2f position = toGuiCoordinates(event.mouseWheelScroll.x, event.mouseWheelScroll.y);
        processMouseMove(position);
        return processMouseWheel(event.mouseWheelScroll.delta, position);
    }
    case sf::Event::MouseLeft: processMouseLeft(); return false;
    case sf::Event::KeyPressed: return handleKey(event.key.code);
    case sf::Event::KeyReleased:
        // Ends the hold that handleKey began. The capture is already over on the press, so without
        // the flag holdsEscape would turn false while the key is still down.
        if (event.key.code == sf::Keyboard::Escape)
            escapeSwallowed = false;
        return false;
    case sf::Event::JoystickButtonPressed:
        if (event.joystickButton.button == padAccept)
            return handleKey(sf::Keyboard::Enter);
        if (event.joystickButton.button == padBack)
            return handleKey(sf::Keyboard::Backspace);
        return false;
    case sf::Event::JoystickMoved:
        return handleStick(event.joystickMove.joystickId, event.joystickMove.axis, event.joystickMove.position);
    default: return false;
    }
}

bool Gui::handleKey(std::int32_t key)
{
    // A capturing widget gets the key before anything else and its answer is ignored, so arrows,
    // Enter and Backspace can be chosen as well instead of moving the focus or leaving the screen.
    if (const auto capturing = findCapturing())
    {
        if (key == sf::Keyboard::Escape)
            escapeSwallowed = true;
        capturing->keyPressed(key);
        return true;
    }
    const auto focus = getFocusedWidget();
    // The focused widget may use up the key; only what it declines goes on. An idle KeyCap
    // declines everything, which is how Enter gets to press it.
    if (focus && focus->keyPressed(key))
        return true;
    switch (key)
    {
    case sf::Keyboard::Up: moveFocus(Direction::Up); return true;
    case sf::Keyboard::Down: moveFocus(Direction::Down); return true;
    case sf::Keyboard::Left: moveFocus(Direction::Left); return true;
    case sf::Keyboard::Right: moveFocus(Direction::Right); return true;
    case sf::Keyboard::Enter:
    case sf::Keyboard::Space:
        // Without a focus there is nothing to press, and false tells the caller that the key is
        // still unused. The arrows above return true even when no widget lies that way.
        if (!focus)
            return false;
        press(focus);
        return true;
    case sf::Keyboard::Backspace:
    {
        const auto back = backWidget.lock();
        if (!back || !isReachable(*back))
            return false;
        press(back);
        return true;
    }
    default: return false;
    }
}

// Makes one key press of each push. At 70 an axis sends its key and is held; 45 is below the upper
// mark but not below the lower, so a return to 65 sends nothing; 20 releases it and the next 70
// sends again. The gap between the marks keeps a trembling stick from repeating. A jump from 70 to
// -70 sends the opposite key at once.
bool Gui::handleStick(unsigned joystick, int axis, float position)
{
    const bool horizontal = axis == sf::Joystick::X || axis == sf::Joystick::PovX;
    const bool vertical = axis == sf::Joystick::Y || axis == sf::Joystick::PovY;
    if (!horizontal && !vertical)
        return false;
    // An axis seen for the first time gets a new entry of 0, which means centred.
    int& held = heldAxes[{joystick, axis}];
    const int pushed = position > stickPushed ? 1 : position < -stickPushed ? -1 : 0;
    if (std::abs(position) < stickCentred)
        held = 0;
    if (pushed == 0 || pushed == held)
        return false;
    held = pushed;
    // Down is positive on the stick and on the D-pad, as SFML reports them here.
    if (horizontal)
        return handleKey(pushed > 0 ? sf::Keyboard::Right : sf::Keyboard::Left);
    return handleKey(pushed > 0 ? sf::Keyboard::Down : sf::Keyboard::Up);
}

void Gui::press(const std::shared_ptr<Widget>& widget)
{
    // The press may replace the whole screen; the widget stays alive until it returns.
    const auto keep = widget;
    keep->activate();
}

// The first match in tree order wins. Testing isReachable keeps a widget that was hidden while
// capturing from swallowing every key.
std::shared_ptr<Widget> Gui::findCapturing() const
{
    std::shared_ptr<Widget> found;
    forEachWidget(*this, [&](const std::shared_ptr<Widget>& widget) {
        if (!found && widget->capturesKeys() && isReachable(*widget))
            found = widget;
    });
    return found;
}

// Climbs through the parents: one hidden or disabled ancestor rules the widget out. The climb
// succeeds only on arriving at this GUI, so a detached branch, whose parent is null, gives false.
bool Gui::isReachable(const Widget& widget) const
{
    for (const Widget* current = &widget;;)
    {
        if (!current->isVisible() || !current->isEnabled())
            return false;
        const Container* parent = current->getParent();
        if (parent == this)
            return true;
        current = dynamic_cast<const Widget*>(parent);
        if (!current)
            return false;
    }
}

// An unreachable focus is reported as null but not forgotten: shown again, the widget has the
// focus back unless another took it meanwhile.
std::shared_ptr<Widget> Gui::getFocusedWidget() const
{
    auto focus = keyboardFocus.lock();
    return focus && isReachable(*focus) ? focus : nullptr;
}

bool Gui::holdsEscape() const { return escapeSwallowed || findCapturing() != nullptr; }

// Gives each candidate a score and keeps the lowest; on a tie the earlier in tree order stays. If
// nothing lies that way the focus does not change.
void Gui::moveFocus(Direction direction)
{
    const auto focus = getFocusedWidget();
    const sf::Vector2f from = focus ? centreOf(*focus) : sf::Vector2f();
    const sf::Vector2f way = direction == Direction::Up     ? sf::Vector2f(0.f, -1.f)
                             : direction == Direction::Down ? sf::Vector2f(0.f, 1.f)
                             : direction == Direction::Left ? sf::Vector2f(-1.f, 0.f)
                                                            : sf::Vector2f(1.f, 0.f);
    std::shared_ptr<Widget> best;
    float bestScore = std::numeric_limits<float>::max();
    forEachWidget(*this, [&](const std::shared_ptr<Widget>& widget) {
        if (widget == focus || !widget->canFocus() || !isReachable(*widget))
            return;
        const sf::Vector2f offset = centreOf(*widget) - from;
        float score;
        if (focus)
        {
            const float along = offset.x * way.x + offset.y * way.y;
            // Candidates level with the focus or behind it are left out; the margin of 1 absorbs
            // small rounding differences between centres in a row.
            if (along <= 1.f)
                return;
            // Straight ahead wins over nearer but far to the side.
            const float across = std::abs(offset.x * way.y - offset.y * way.x);
            // Going right, a widget at offset (100, 0) scores 100 and one at (40, 30) scores 40 +
            // 3 * 30 = 130, so the farther one straight ahead is taken.
            score = along + 3.f * across;
        }
        else
            score = offset.y * 4.f + offset.x;
        // With no focus the direction plays no part and height counts four times: a centre at
        // (300, 10) scores 340 and beats one at (0, 100) with 400.
        if (score < bestScore)
        {
            bestScore = score;
            best = widget;
        }
    });
    if (best)
        keyboardFocus = best;
}

void Gui::draw()
{
    if (target)
        draw(*target);
}

void Gui::draw(sf::RenderTarget& drawTarget)
{
    drawWidgets(drawTarget, sf::RenderStates::Default);
    const auto focus = getFocusedWidget();
    if (!focus)
        return;
    sf::RenderStates states;
    const sf::Vector2f corner = focus->getAbsolutePosition() - sf::Vector2f(focusGap, focusGap);
    states.transform.translate(corner);
    // The ring's box exceeds the widget by the gap on each side: 48 x 46 becomes 56 x 54, which is
    // why the corner was moved out by 4.
    drawing::drawBorders(drawTarget, states, focus->getSize() + 2.f * sf::Vector2f(focusGap, focusGap),
                         Outline(focusWidth), focusColor);
}
} // namespace gui

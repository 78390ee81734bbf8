/*
 * Turns mouse, wheel and arrow-key input into a value between two bounds. Input ends in setValue,
 * which clamps, snaps to the step and emits onValueChange only if the result differs. A press
 * records the distance from the mouse to the thumb's centre, and later moves apply it until the
 * button is up. The thumb's place is not stored but worked out from the value whenever it is
 * needed.
 */
#include "gui/Slider.hpp"

#include "gui/Drawing.hpp"
#include "gui/Renderers.hpp"

#include <SFML/Window/Keyboard.hpp>

#include <algorithm>
#include <cmath>

namespace gui
{
namespace
{
const Outline defaultBorders(1.f);
const sf::Color defaultBorderColor(60, 60, 60);
const sf::Color defaultBorderColorHover(30, 30, 30);
const sf::Color defaultTrackColor(245, 245, 245);
const sf::Color defaultThumbColor(100, 100, 100);
} // namespace

// A maximum below the minimum is raised to it, since std::clamp in setValue needs ordered bounds.
Slider::Slider(float minimum, float maximum)
    : Widget(std::make_unique<SliderRenderer>()), minimum(minimum), maximum(std::max(minimum, maximum)), value(minimum)
{
}

std::shared_ptr<Slider> Slider::create(float minimum, float maximum)
{
    return std::make_shared<Slider>(minimum, maximum);
}

void Slider::setMinimum(float newMinimum)
{
    minimum = newMinimum;
    maximum = std::max(maximum, minimum);
    // Runs the current value through the new bounds, so onValueChange fires if it has to move.
    setValue(value);
}

void Slider::setMaximum(float newMaximum)
{
    maximum = newMaximum;
    minimum = std::min(minimum, maximum);
    setValue(value);
}

void Slider::setStep(float newStep)
{
    step = std::max(0.f, newStep);
    setValue(value);
}

void Slider::setValue(float newValue)
{
    // NaN would pass through std::clamp and never compare equal, so it is dropped before it can be
    // stored.
    if (std::isnan(newValue))
        return;
    newValue = std::clamp(newValue, minimum, maximum);
    // Steps count from the minimum. With 0 to 10 and a step of 4, 5 becomes 4, while 10 rounds to
    // 12 and the second clamp brings it back to 10.
    if (step > 0.f)
        newValue = std::clamp(minimum + std::round((newValue - minimum) / step) * step, minimum, maximum);
    if (newValue == value)
        return;
    // Stored before the signal, so a handler that calls getValue sees the new value, and one that
    // sets the same value again stops at the check above.
    value = newValue;
    onValueChange.emit(value);
}

SliderRenderer* Slider::getRenderer() { return static_cast<SliderRenderer*>(ownRenderer()); }

SliderRenderer* Slider::getSharedRenderer() const { return static_cast<SliderRenderer*>(sharedRenderer()); }

sf::FloatRect Slider::getThumbRect() const
{
    const sf::Vector2f size = getSize();
    const sf::Vector2f image = drawing::imageSize(look().getTexture("TextureThumb"));
    // The thumb is as tall as the track and keeps its image's proportions.
    const float width = image.y > 0.f ? size.y * image.x / image.y : size.y / 2.f;
    const float range = maximum - minimum;
    // With 0 to 10, a value of 5 and a 200 x 16 track, the centre is 100 and a thumb without an
    // image, 8 wide, spans 96 to 104. An empty range would divide by zero, so the centre stays at
    // the left end.
    const float centre = range > 0.f ? (value - minimum) / range * size.x : 0.f;
    return {centre - width / 2.f, 0.f, width, size.y};
}

float Slider::valueAt(float x) const
{
    const float width = getSize().x;
    // Limiting the ratio holds the value at an end while the mouse is dragged past the track.
    const float ratio = width > 0.f ? std::clamp(x / width, 0.f, 1.f) : 0.f;
    return minimum + ratio * (maximum - minimum);
}

bool Slider::isMouseOnWidget(sf::Vector2f position) const
{
    if (!isVisible())
        return false;
    const sf::Vector2f local = toLocal(position);
    // The thumb stands out over the ends of the track.
    return getBounds().contains(position) || getThumbRect().contains(local);
}

void Slider::dragTo(sf::Vector2f position)
{
    if (dragging)
        setValue(valueAt(toLocal(position).x + dragOffset));
}

void Slider::mouseMoved(sf::Vector2f position)
{
    Widget::mouseMoved(position);
    dragTo(position);
}

void Slider::mouseDragged(sf::Vector2f position) { dragTo(position); }

void Slider::leftMousePressed(sf::Vector2f position)
{
    Widget::leftMousePressed(position);
    const sf::Vector2f local = toLocal(position);
    const sf::FloatRect thumb = getThumbRect();
    dragging = true;
    // Grabbing the thumb 3 pixels right of its centre gives an offset of -3, which dragTo adds to
    // the mouse position.
    if (thumb.contains(local))
        dragOffset = thumb.left + thumb.width / 2.f - local.x;
    else
    {
        dragOffset = 0.f;
        setValue(valueAt(local.x));
    }
}

void Slider::leftMouseNoLongerDown()
{
    Widget::leftMouseNoLongerDown();
    dragging = false;
}

float Slider::notch() const { return step > 0.f ? step : (maximum - minimum) / 100.f; }

void Slider::mouseWheelScrolled(float delta, sf::Vector2f)
{
    if (!changeValueOnScroll)
        return;
    wheelRemainder += delta;
    // Three scrolls of 0.4 sum to 1.2: one notch is applied and about 0.2 is kept. Rounding
    // towards zero treats both directions alike.
    const float notches = std::trunc(wheelRemainder);
    wheelRemainder -= notches;
    if (notches != 0.f)
        setValue(value + notches * notch());
}

bool Slider::keyPressed(std::int32_t key)
{
    if (key == sf::Keyboard::Left)
        setValue(value - notch());
    else if (key == sf::Keyboard::Right)
        setValue(value + notch());
    else
        return false;
    // An arrow counts as used even when the value is already at its end and does not change.
    return true;
}

void Slider::resetMouseState()
{
    Widget::resetMouseState();
    dragging = false;
    wheelRemainder = 0.f;
}

void Slider::draw(sf::RenderTarget& target, sf::RenderStates states) const
{
    const RendererData& data = look();
    const sf::Vector2f size = getSize();
    const Outline borders = data.getOutline("Borders", defaultBorders);
    const sf::FloatRect track{0.f, 0.f, size.x, size.y};
    const sf::FloatRect thumb = getThumbRect();

    if (const Texture* texture = data.getTexture("TextureTrack"))
        drawing::drawTexture(target, states, track, texture);
    else
        drawing::fillRect(target, states, drawing::inset(track, borders), defaultTrackColor);
    // A drag keeps the hover colour, because the mouse may leave the slider while the button is
    // held.
    const sf::Color border = mouseHover || dragging ? data.getColor("BorderColor", {"Hover"}, defaultBorderColorHover)
                                                    : data.getColor("BorderColor", {}, defaultBorderColor);
    drawing::drawBorders(target, states, size, borders, border);

    if (const Texture* texture = data.getTexture("TextureThumb"))
        drawing::drawTexture(target, states, thumb, texture);
    else
        drawing::fillRect(target, states, thumb, defaultThumbColor);
}
} // namespace gui

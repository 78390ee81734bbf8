// A horizontal slider: a track and a thumb that the mouse drags (a press on the track moves the
// thumb there first) and the mouse wheel steps. Values are kept between the minimum and the
// maximum and on whole steps from the minimum. onValueChange fires on every change, also when
// setValue makes it.
#pragma once

#include "gui/Signal.hpp"
#include "gui/Widget.hpp"

namespace gui
{
class SliderRenderer;

class Slider : public Widget
{
public:
    explicit Slider(float minimum = 0.f, float maximum = 10.f);
    static std::shared_ptr<Slider> create(float minimum = 0.f, float maximum = 10.f);

    // A minimum above the maximum raises the maximum with it, and the other way round.
    void setMinimum(float minimum);
    float getMinimum() const { return minimum; }
    void setMaximum(float maximum);
    float getMaximum() const { return maximum; }
    // 0 allows any value.
    void setStep(float step);
    float getStep() const { return step; }
    void setValue(float value);
    float getValue() const { return value; }
    // One wheel notch moves one step (a hundredth of the range without a step).
    void setChangeValueOnScroll(bool change) { changeValueOnScroll = change; }
    bool getChangeValueOnScroll() const { return changeValueOnScroll; }

    SliderRenderer* getRenderer();
    SliderRenderer* getSharedRenderer() const;

    bool isMouseOnWidget(sf::Vector2f position) const override;
    bool canFocus() const override { return true; }
    // Left and right move the value one step (a hundredth of the range without a step).
    bool keyPressed(std::int32_t key) override;

    Signal<float> onValueChange;

protected:
    sf::Vector2f getDefaultSize() const override { return {200.f, 16.f}; }
    void mouseMoved(sf::Vector2f position) override;
    void mouseDragged(sf::Vector2f position) override;
    void leftMousePressed(sf::Vector2f position) override;
    void leftMouseNoLongerDown() override;
    void mouseWheelScrolled(float delta, sf::Vector2f position) override;
    void resetMouseState() override;
    void draw(sf::RenderTarget& target, sf::RenderStates states) const override;

private:
    // In the slider's own coordinates.
    sf::FloatRect getThumbRect() const;
    float valueAt(float x) const;
    // What one wheel notch or arrow press moves.
    float notch() const;
    void dragTo(sf::Vector2f position);

    float minimum;
    float maximum;
    float value;
    float step = 1.f;
    bool changeValueOnScroll = true;
    bool dragging = false;
    // From the mouse to the thumb's centre, so that grabbing the thumb does not make it jump.
    float dragOffset = 0.f;
    // Wheel movement short of a whole notch (touchpads send fractions).
    float wheelRemainder = 0.f;
};
} // namespace gui

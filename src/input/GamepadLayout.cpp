/*
 * Translates the game's buttons and SFML's axes to SDL's game controller numbers, translates SDL
 * buttons back, and rescales SDL axis readings. The lookups search two fixed tables and take the
 * first match. The button table serves both directions, so a button or SDL number entered twice
 * would hide its later entry. Whatever has no entry comes back as SDL_CONTROLLER_BUTTON_INVALID or
 * an empty optional.
 */
#include "input/GamepadLayout.hpp"

#include <SDL_gamecontroller.h>

#include <algorithm>
#include <iterator>

namespace
{
struct ButtonPlace
{
    Button button;
    SDL_GameControllerButton sdl;
};
// SDL buttons without an entry, such as the directional pad, give no game button.
const ButtonPlace buttonPlaces[] = {
    {Button::A, SDL_CONTROLLER_BUTTON_A},
    {Button::B, SDL_CONTROLLER_BUTTON_B},
    {Button::X, SDL_CONTROLLER_BUTTON_X},
    {Button::Y, SDL_CONTROLLER_BUTTON_Y},
    {Button::LeftButton, SDL_CONTROLLER_BUTTON_LEFTSHOULDER},
    {Button::RightButton, SDL_CONTROLLER_BUTTON_RIGHTSHOULDER},
    {Button::Back, SDL_CONTROLLER_BUTTON_BACK},
    {Button::Start, SDL_CONTROLLER_BUTTON_START},
    {Button::LeftStick, SDL_CONTROLLER_BUTTON_LEFTSTICK},
    {Button::RightStick, SDL_CONTROLLER_BUTTON_RIGHTSTICK},
};

struct AxisPlace
{
    sf::Joystick::Axis axis;
    SDL_GameControllerAxis sdl;
};
// As SFML numbers an Xbox pad's axes on Linux: the left stick on X and Y, the right on U and V,
// the triggers on Z and R.
const AxisPlace axisPlaces[] = {
    {sf::Joystick::X, SDL_CONTROLLER_AXIS_LEFTX},       {sf::Joystick::Y, SDL_CONTROLLER_AXIS_LEFTY},
    {sf::Joystick::U, SDL_CONTROLLER_AXIS_RIGHTX},      {sf::Joystick::V, SDL_CONTROLLER_AXIS_RIGHTY},
    {sf::Joystick::Z, SDL_CONTROLLER_AXIS_TRIGGERLEFT}, {sf::Joystick::R, SDL_CONTROLLER_AXIS_TRIGGERRIGHT},
};

// Full deflection on SFML's joystick scale, which runs from -100 to 100.
constexpr float axisReach = 100.f;
constexpr float sdlAxisReach = 32767.f;
} // namespace

namespace GamepadLayout
{
int sdlButton(Button button)
{
    const auto place = std::find_if(std::begin(buttonPlaces), std::end(buttonPlaces),
                                    [button](const ButtonPlace& entry) { return entry.button == button; });
    return place == std::end(buttonPlaces) ? SDL_CONTROLLER_BUTTON_INVALID : place->sdl;
}

std::optional<Button> gameButton(int sdlButton)
{
    const auto place = std::find_if(std::begin(buttonPlaces), std::end(buttonPlaces),
                                    [sdlButton](const ButtonPlace& entry) { return entry.sdl == sdlButton; });
    if (place == std::end(buttonPlaces))
        return std::nullopt;
    return place->button;
}

// Empty for SFML's PovX and PovY, which have no entry. Zero could not stand for "none", because it
// is SDL's left stick X axis.
std::optional<int> sdlAxis(sf::Joystick::Axis axis)
{
    const auto place = std::find_if(std::begin(axisPlaces), std::end(axisPlaces),
                                    [axis](const AxisPlace& entry) { return entry.axis == axis; });
    if (place == std::end(axisPlaces))
        return std::nullopt;
    return place->sdl;
}

float scaleAxis(std::int16_t value)
{
    // 32767 becomes 100 and 16384 about 50. The negative side reaches one further, so -32768 would
    // land just below -100 without the clamp.
    return std::clamp(static_cast<float>(value) * axisReach / sdlAxisReach, -axisReach, axisReach);
}
} // namespace GamepadLayout

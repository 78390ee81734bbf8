/*
 * Turns polled device state and latched window events into callbacks for each player, once per
 * update. An update lets the device hand in its button events, follows gamepads that came or went,
 * serves Escape and pause, lists the active players, then walks keys, buttons and sticks. The held
 * sets remember the previous update's answer, which is what separates a press from a hold. Changes
 * to the tables being walked bump a shared revision; the walks compare it around each callback and
 * stop once it has moved.
 */
#include "input/InputDispatcher.hpp"

#include "base/Debug.hpp"
#include "input/InputDevice.hpp"
#include "input/InputReceiver.hpp"
#include "objects/GameObject.hpp"
#include "objects/GameObjectRegistry.hpp"

#include <SFML/Window/Event.hpp>

#include <algorithm>
#include <iterator>
#include <string>

// The log names the manager the game knows, whichever instance writes.
class InputManager;

namespace
{
constexpr std::int32_t escapeKey = 36;
constexpr std::int32_t pauseKeys[] = {15, 100}; // P, Pause
// Stick values strictly inside this band are rest: worn sticks never settle on exactly 0.
constexpr float deadZone = 25.f;

// Down in four updates as yes, yes, no, no gives Pressed, Held, Released, NotHeld. The set is read
// and changed in one call, so this is asked once per value and update: a second call for the same
// press would answer Held.
template <class Set>
InputEvent advanceHeld(Set& held, typename Set::value_type value, bool down)
{
    if (down)
        return held.insert(value).second ? InputEvent::Pressed : InputEvent::Held;
    return held.erase(value) != 0 ? InputEvent::Released : InputEvent::NotHeld;
}

// A press the last update already counted down (its poll ran before the event came), or a held
// key's repeat, is not latched again: one tap would count at two updates. After a release it is new.
template <class Value>
void latchPress(const Value& value, bool heldAtLastUpdate, std::set<Value>& pressed, std::set<Value>& released)
{
    if (!heldAtLastUpdate || released.count(value) != 0)
        pressed.insert(value);
    released.erase(value);
}

// After an update: a key counted down by its latch alone, and let go after the press, stays let
// go, so that its next press is new; the other releases are past.
template <class Value>
void endLatches(std::set<Value>& pressed, std::set<Value>& released)
{
    // A tap before update 1 puts the value in both sets: it counts as down and its release
    // survives this loop. Another press before update 2 finds that release and is latched; without
    // one, pressed is empty at update 2 and the release is erased. Both branches yield the
    // following iterator, so the walk gets past an erased element.
    for (auto value = released.begin(); value != released.end();)
        value = pressed.count(*value) != 0 ? std::next(value) : released.erase(value);
    pressed.clear();
}

// The edges count as movement and nothing is rescaled: 24.9 becomes 0 while 25 stays 25, so the
// smallest tilt pollSticks reports on an axis is 0.25.
float applyDeadZone(float value) { return (value > -deadZone && value < deadZone) ? 0.f : value; }

std::string playerNumber(std::int32_t playerIndex) { return std::to_string(playerIndex + 1); }
} // namespace

InputDispatcher::InputDispatcher(InputDevice& device, const GameObjectRegistry& objects,
                                 std::function<void()> closeWindow)
    : device(&device), objects(&objects), closeWindow(std::move(closeWindow))
{
}

InputDispatcher::InputDispatcher(InputDevice& device) : device(&device) {}

bool InputDispatcher::init()
{
    scanControllers();
    Debug::log<InputManager>("Initialized!", Info);
    return true;
}

void InputDispatcher::update()
{
    // Must come before watchGamepads and the polls: the device learns here of pads plugged in or
    // out, and the presses noted here count in this same update.
    device->pollEvents([this](unsigned gamepad, Button button, bool pressed) { noteButton(gamepad, button, pressed); });
    watchGamepads();
    if (isKeyDown(escapeKey) && closeWindow)
        closeWindow();
    const bool pauseDown = pausePressed();
    const bool pauseAsked = pauseDown && !pauseHeld;
    // Stored whether or not a togglePause is set. A key down for three updates gives one request,
    // on the first; the next request needs an update that sees the pause keys and Start up.
    pauseHeld = pauseDown;
    if (pauseAsked && togglePause)
        togglePause();
    findActivePlayers();
    pollPlayers();
    // A latched press counts at this update only; without the focus it is dropped unseen.
    endLatches(pressedKeys, releasedKeys);
    endLatches(pressedButtons, releasedButtons);
}

void InputDispatcher::noteEvent(const sf::Event& event)
{
    switch (event.type)
    {
    case sf::Event::KeyPressed:
        latchPress<std::int32_t>(event.key.code, heldKeys.count(event.key.code) != 0, pressedKeys, releasedKeys);
        break;
    case sf::Event::KeyReleased: releasedKeys.insert(event.key.code); break;
    case sf::Event::JoystickButtonPressed:
    case sf::Event::JoystickButtonReleased:
        // Button values are SFML's button indexes, which only a device that reads SFML's gamepads shares.
        if (device->readsWindowGamepads())
            noteButton(event.joystickButton.joystickId, static_cast<Button>(event.joystickButton.button),
                       event.type == sf::Event::JoystickButtonPressed);
        break;
    default: break;
    }
}

void InputDispatcher::noteButton(unsigned gamepad, Button button, bool pressed)
{
    const std::pair<unsigned, Button> value(gamepad, button);
    if (!pressed)
    {
        releasedButtons.insert(value);
        return;
    }
    const auto held = heldButtons.find(gamepad);
    const bool wasHeld = held != heldButtons.end() && held->second.count(button) != 0;
    latchPress(value, wasHeld, pressedButtons, releasedButtons);
}

// False from a poll means a callback changed the bindings, perhaps the very map this loop walks,
// so the rest waits for the next update. Held states not reached keep their older value: a key
// that went down unseen and is still down then is reported as Pressed.
void InputDispatcher::pollPlayers()
{
    if (!pollKeys())
        return;
    for (const auto& [playerIndex, gamepad] : playerControllers)
        if (!pollButtons(playerIndex, gamepad) || !pollSticks(playerIndex, gamepad))
            return;
}

bool InputDispatcher::isKeyDown(std::int32_t key) const
{
    return focused && (pressedKeys.count(key) != 0 || device->isKeyDown(key));
}

bool InputDispatcher::isButtonDown(unsigned gamepad, Button button) const
{
    return focused && (pressedButtons.count({gamepad, button}) != 0 || device->isButtonDown(gamepad, button));
}

bool InputDispatcher::pausePressed() const
{
    // Only keys without an owner pause, while Start pauses from any connected gamepad, assigned to
    // a player or not, even when it is also a bound button.
    for (const std::int32_t key : pauseKeys)
        if (keyOwners.count(key) == 0 && isKeyDown(key))
            return true;
    for (const unsigned gamepad : connectedGamepads)
        if (isButtonDown(gamepad, Button::Start))
            return true;
    return false;
}

void InputDispatcher::watchGamepads()
{
    for (unsigned id = 0; id < gamepadSlots; ++id)
    {
        const bool connected = device->isConnected(id);
        if (connected == (connectedGamepads.count(id) != 0))
            continue;
        if (connected)
            gamepadConnected(id);
        else
            gamepadDisconnected(id);
    }
}

void InputDispatcher::gamepadConnected(unsigned gamepad)
{
    ++revision;
    connectedGamepads.insert(gamepad);
    // Must be free before the assignment below, which takes from this set. The waiting set is
    // ordered and one gamepad serves one player: with players 0 and 1 waiting, 0 gets it and 1
    // goes on waiting.
    freeControllers.insert(gamepad);
    Debug::log<InputManager>("Gamepad " + std::to_string(gamepad) + " connected", Info);
    if (!waitingPlayers.empty())
        assignController(*waitingPlayers.begin());
}

void InputDispatcher::gamepadDisconnected(unsigned gamepad)
{
    ++revision;
    connectedGamepads.erase(gamepad);
    freeControllers.erase(gamepad);
    Debug::log<InputManager>("Gamepad " + std::to_string(gamepad) + " disconnected", Info);
    const auto owner = std::find_if(playerControllers.begin(), playerControllers.end(),
                                    [gamepad](const auto& entry) { return entry.second == gamepad; });
    if (owner == playerControllers.end())
        return;
    const std::int32_t playerIndex = owner->first;
    playerControllers.erase(owner);
    waitingPlayers.insert(playerIndex);
    // The bindings stay with the player, not the gamepad: handOver puts them onto the gamepad the
    // player gets next, so nothing has to be registered again. The callbacks are stored by player
    // index and need no move.
    keptButtons[playerIndex] = std::move(controllerButtons[gamepad]);
    keptSticks[playerIndex] = std::move(controllerSticks[gamepad]);
    controllerButtons.erase(gamepad);
    controllerSticks.erase(gamepad);
    heldButtons.erase(gamepad);
    // A stick that was pushed is let go, so the player does not run on without a gamepad.
    const auto positions = stickPositions.find(gamepad);
    const auto action = stickActions.find(playerIndex);
    if (positions != stickPositions.end() && action != stickActions.end() && action->second)
    {
        // watchGamepads runs ahead of update's own refresh, so without this the list would be the
        // previous update's.
        findActivePlayers();
        const StickCallback callback = action->second;
        for (const auto& [stick, position] : positions->second)
            if (position != sf::Vector2f(0.f, 0.f) && isActive(playerIndex))
                callback(stick, sf::Vector2f(0.f, 0.f));
    }
    // With the old positions gone, the next gamepad under this id starts from (0, 0), and a stick
    // already pushed on it is reported.
    stickPositions.erase(gamepad);
}

void InputDispatcher::handOver(std::int32_t playerIndex, unsigned gamepad)
{
    waitingPlayers.erase(playerIndex);
    playerControllers[playerIndex] = gamepad;
    auto& buttons = controllerButtons[gamepad];
    const auto kept = keptButtons.find(playerIndex);
    if (kept != keptButtons.end())
    {
        buttons.insert(buttons.end(), kept->second.begin(), kept->second.end());
        keptButtons.erase(kept);
    }
    const auto sticks = keptSticks.find(playerIndex);
    if (sticks != keptSticks.end())
    {
        controllerSticks[gamepad].insert(sticks->second.begin(), sticks->second.end());
        keptSticks.erase(sticks);
    }
}

void InputDispatcher::findActivePlayers()
{
    // Rebuilt from nothing each time. A player object that is inactive or has no InputReceiver is
    // left out, and without a registry the list stays empty, so no player's callback runs.
    activePlayers.clear();
    if (!objects)
        return;
    for (const auto& player : objects->getPlayers())
    {
        const auto receiver = player->getComponent<InputReceiver>();
        if (receiver && player->isActive())
            activePlayers.push_back(receiver->getPlayerIndex());
    }
}

bool InputDispatcher::isActive(std::int32_t playerIndex) const
{
    return std::find(activePlayers.begin(), activePlayers.end(), playerIndex) != activePlayers.end();
}

bool InputDispatcher::pollKeys()
{
    for (const auto& [key, playerIndex] : keyOwners)
    {
        // The held set advances for inactive players as well. A key pressed while its player is
        // inactive therefore reads as Held, not Pressed, when the player becomes active with it
        // still down.
        const InputEvent event = advanceHeld(heldKeys, key, isKeyDown(key));
        if (isActive(playerIndex) && !dispatch(keyActions, playerIndex, event, key))
            return false;
    }
    return true;
}

bool InputDispatcher::pollButtons(std::int32_t playerIndex, unsigned gamepad)
{
    const auto buttons = controllerButtons.find(gamepad);
    if (buttons == controllerButtons.end())
        return true;
    auto& held = heldButtons[gamepad];
    for (const Button button : buttons->second)
    {
        const InputEvent event = advanceHeld(held, button, isButtonDown(gamepad, button));
        if (isActive(playerIndex) && !dispatch(buttonActions, playerIndex, event, button))
            return false;
    }
    return true;
}

bool InputDispatcher::pollSticks(std::int32_t playerIndex, unsigned gamepad)
{
    const auto sticks = controllerSticks.find(gamepad);
    if (sticks == controllerSticks.end())
        return true;
    for (const Joystick stick : sticks->second)
    {
        const bool left = stick == Joystick::LeftStick;
        const auto axis = [&](sf::Joystick::Axis which) {
            return focused ? applyDeadZone(device->getAxisPosition(gamepad, which)) : 0.f;
        };
        const sf::Vector2f position(axis(left ? sf::Joystick::X : sf::Joystick::U),
                                    axis(left ? sf::Joystick::Y : sf::Joystick::V));
        // A stick not seen before starts as (0, 0), so one at rest reports nothing. Only changes
        // are passed on, the return to rest included: 60, 60, 10 on one axis gives a report of
        // 0.6, none, then 0.
        auto& last = stickPositions[gamepad][stick];
        if (position == last)
            continue;
        // Stored before the callback, which may clear the table that last refers into. It is
        // stored for inactive players too, so a stick held steady is not reported when they become
        // active.
        last = position;
        const auto action = stickActions.find(playerIndex);
        if (!isActive(playerIndex) || action == stickActions.end() || !action->second)
            continue;
        const std::uint64_t before = revision;
        const StickCallback callback = action->second;
        callback(stick, position / 100.f);
        if (revision != before)
            return false;
    }
    return true;
}

template <class Callback, class Value>
bool InputDispatcher::dispatch(const Actions<Callback>& actions, std::int32_t playerIndex, InputEvent event,
                               Value value)
{
    const auto player = actions.find(playerIndex);
    if (player == actions.end())
        return true;
    // The InputEvent values 0 to 3 are the index into the array of four lists, so the enum and the
    // array size must stay in step.
    const auto& callbacks = player->second[static_cast<std::size_t>(event)];
    const std::uint64_t before = revision;
    for (std::size_t i = 0; i < callbacks.size(); ++i)
    {
        // A copy, so the callable outlives its call even if the callback clears the tables.
        const Callback callback = callbacks[i];
        if (callback)
            callback(value);
        // Tested before the loop looks at callbacks again: a callback that registers another may
        // have moved the vector's storage, and resetBindings destroys it.
        if (revision != before)
            return false;
    }
    return true;
}

void InputDispatcher::scanControllers()
{
    ++revision;
    freeControllers.clear();
    connectedGamepads.clear();
    for (unsigned id = 0; id < gamepadSlots; ++id)
        if (device->isConnected(id))
            freeControllers.insert(id);
    connectedGamepads = freeControllers;
    // Gamepads already handed out stay connected and taken.
    for (const auto& [playerIndex, gamepad] : playerControllers)
    {
        freeControllers.erase(gamepad);
        // An owned gamepad the device no longer reports is in the set again after this, so the
        // next watchGamepads sees a difference and runs gamepadDisconnected, which puts its owner
        // on the waiting list.
        connectedGamepads.insert(gamepad);
    }
}

void InputDispatcher::registerKey(std::int32_t key, std::int32_t playerIndex)
{
    if (!keyOwners.emplace(key, playerIndex).second)
    {
        Debug::log<InputManager>("Can't register already registered key " + keyName(key), Warning);
        return;
    }
    ++revision;
    Debug::log<InputManager>("Registered key " + keyName(key), Info);
}

void InputDispatcher::registerKeyAction(InputEvent event, KeyCallback callback, std::int32_t playerIndex)
{
    ++revision;
    keyActions[playerIndex][static_cast<std::size_t>(event)].push_back(std::move(callback));
    Debug::log<InputManager>("Registered action for keyboard event", Info);
}

bool InputDispatcher::assignController(std::int32_t playerIndex)
{
    ++revision;
    if (freeControllers.empty())
    {
        waitingPlayers.insert(playerIndex);
        return false;
    }
    const unsigned id = *freeControllers.begin();
    freeControllers.erase(freeControllers.begin());
    handOver(playerIndex, id);
    Debug::log<InputManager>("Assigned Controller " + std::to_string(id) + " to player " + playerNumber(playerIndex),
                             Info);
    return true;
}

const unsigned* InputDispatcher::findGamepad(std::int32_t playerIndex) const
{
    const auto gamepad = playerControllers.find(playerIndex);
    if (gamepad != playerControllers.end())
        return &gamepad->second;
    Debug::log<InputManager>("Player " + playerNumber(playerIndex) + " doesn't have a controller assigned!", Warning);
    return nullptr;
}

void InputDispatcher::registerButton(Button button, std::int32_t playerIndex)
{
    // A player without a gamepad is refused, as for sticks: handing it gamepad 0 would let it
    // share, and steal presses from, the player who owns that gamepad.
    const unsigned* gamepad = findGamepad(playerIndex);
    ++revision;
    // The button is bound to the gamepad, kept for a player on the waiting list, or dropped after
    // findGamepad's warning when the player is not on it. So assignController has to come before a
    // player's buttons and sticks.
    if (gamepad)
        controllerButtons[*gamepad].push_back(button);
    else if (isWaitingForGamepad(playerIndex))
        keptButtons[playerIndex].push_back(button);
}

void InputDispatcher::registerStick(Joystick stick, std::int32_t playerIndex)
{
    const unsigned* gamepad = findGamepad(playerIndex);
    if (!gamepad)
    {
        if (isWaitingForGamepad(playerIndex))
            keptSticks[playerIndex].insert(stick);
        return;
    }
    if (!controllerSticks[*gamepad].insert(stick).second)
    {
        Debug::log<InputManager>("Axis is already registered!", Warning);
        return;
    }
    ++revision;
}

void InputDispatcher::registerButtonAction(std::int32_t playerIndex, InputEvent event, ButtonCallback callback)
{
    ++revision;
    buttonActions[playerIndex][static_cast<std::size_t>(event)].push_back(std::move(callback));
    Debug::log<InputManager>("Registered action for controller event", Info);
}

void InputDispatcher::registerStickAction(std::int32_t playerIndex, StickCallback callback)
{
    ++revision;
    // One callable per player: this replaces the former one, while key and button actions add up.
    stickActions[playerIndex] = std::move(callback);
    Debug::log<InputManager>("Registered action for controller event", Info);
}

void InputDispatcher::resetBindings()
{
    keyOwners.clear();
    heldKeys.clear();
    keyActions.clear();
    // Cleared before the rescan, which would otherwise keep these gamepads out of the free set.
    // The rescan also bumps the revision, so a reset from inside a callback ends the poll that
    // called it.
    playerControllers.clear();
    scanControllers();
    waitingPlayers.clear();
    keptButtons.clear();
    keptSticks.clear();
    controllerSticks.clear();
    stickPositions.clear();
    controllerButtons.clear();
    heldButtons.clear();
    stickActions.clear();
    buttonActions.clear();
}

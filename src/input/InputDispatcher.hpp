// The input rules, in a class tests build themselves (the game's one instance is InputManager):
// keys, gamepad buttons and sticks bound to player indexes, callbacks per player and event kind,
// and once per frame a poll through an InputDevice that reports what changed to the owning
// player while that player's object is active. Escape closes the window whatever is bound, and
// P, Pause or a gamepad's Start asks for a pause. Gamepads are watched every frame: a player
// who asked for one gets the first that is connected, and loses it when it is unplugged.
// Without the window's focus nothing is down: held keys and buttons are released.
// Presses the window's events report are latched until the next update, which counts the key or
// button as down even if it is up again by then: a tap shorter than a frame is not lost.
#pragma once

#include "input/InputCallbacks.hpp"

#include <array>
#include <cstdint>
#include <functional>
#include <set>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

class GameObjectRegistry;
class InputDevice;

namespace sf
{
class Event;
}

class InputDispatcher
{
public:
    // Neither the device nor the registry is owned: both must outlive the dispatcher.
    // closeWindow runs on every update that sees Escape down.
    InputDispatcher(InputDevice& device, const GameObjectRegistry& objects, std::function<void()> closeWindow);
    // Without a registry no player counts as active until setObjects hands one in.
    explicit InputDispatcher(InputDevice& device);

    bool init();
    void update();
    // Takes the key and gamepad button presses and releases among the window's events (others
    // are ignored): the next update sees a key or button pressed since the last one down.
    void noteEvent(const sf::Event& event);
    // A gamepad button's press or release, latched as the window's are; the device's own events
    // come here at each update.
    void noteButton(unsigned gamepad, Button button, bool pressed);

    void scanControllers();
    void registerKey(std::int32_t key, std::int32_t playerIndex);
    void registerKeyAction(InputEvent event, KeyCallback callback, std::int32_t playerIndex);
    // False, silently, when no connected gamepad is left; the player then waits for one, and its
    // buttons and sticks are kept until it comes.
    bool assignController(std::int32_t playerIndex);
    void registerButton(Button button, std::int32_t playerIndex);
    void registerStick(Joystick stick, std::int32_t playerIndex);
    void registerButtonAction(std::int32_t playerIndex, InputEvent event, ButtonCallback callback);
    void registerStickAction(std::int32_t playerIndex, StickCallback callback);
    // Forgets every binding and callback and rescans the gamepads; a match starts from here.
    void resetBindings();

    void setDevice(InputDevice& value) { device = &value; }
    // Where the players are found whose keys are dispatched; not owned.
    void setObjects(const GameObjectRegistry& value) { objects = &value; }
    // What Escape does; an empty one does nothing.
    void setCloseWindow(std::function<void()> value) { closeWindow = std::move(value); }
    // What a press of P, Pause or Start does; an empty one does nothing. A key bound to a player
    // stays that player's and pauses nothing.
    void setTogglePause(std::function<void()> value) { togglePause = std::move(value); }
    // Read on the next update: without focus every key, button and stick counts as at rest.
    void setFocused(bool value) { focused = value; }
    bool isFocused() const { return focused; }

    bool hasGamepad(std::int32_t playerIndex) const { return playerControllers.count(playerIndex) != 0; }
    // Asked for a gamepad and has none now.
    bool isWaitingForGamepad(std::int32_t playerIndex) const { return waitingPlayers.count(playerIndex) != 0; }
    // As seen by the last update or rescan, ascending.
    const std::set<unsigned>& getConnectedGamepads() const { return connectedGamepads; }
    InputDevice& getDevice() const { return *device; }

private:
    template <class Callback>
    using Actions = std::unordered_map<std::int32_t, std::array<std::vector<Callback>, 4>>;

    void watchGamepads();
    void gamepadConnected(unsigned gamepad);
    void gamepadDisconnected(unsigned gamepad);
    // Gives the player the gamepad and moves the buttons and sticks it kept onto it.
    void handOver(std::int32_t playerIndex, unsigned gamepad);
    bool pausePressed() const;
    bool isKeyDown(std::int32_t key) const;
    bool isButtonDown(unsigned gamepad, Button button) const;
    // Reads every player's keys, buttons and sticks; stops where a callback changed the bindings.
    void pollPlayers();
    void findActivePlayers();
    bool isActive(std::int32_t playerIndex) const;
    // The player's gamepad, or null with a warning when it has none.
    const unsigned* findGamepad(std::int32_t playerIndex) const;
    bool pollKeys();
    bool pollButtons(std::int32_t playerIndex, unsigned gamepad);
    bool pollSticks(std::int32_t playerIndex, unsigned gamepad);
    // Calls the player's callbacks for the event in order; false when one of them changed the
    // bindings, which ends this frame's dispatch (the tables it walks are no longer the same).
    template <class Callback, class Value>
    bool dispatch(const Actions<Callback>& actions, std::int32_t playerIndex, InputEvent event, Value value);

    InputDevice* device;
    const GameObjectRegistry* objects = nullptr;
    std::function<void()> closeWindow;
    std::function<void()> togglePause;
    bool focused = true;
    bool pauseHeld = false;
    // What the window's events told since the previous update; the releases of keys latched down
    // are kept one update longer.
    std::set<std::int32_t> pressedKeys;
    std::set<std::pair<unsigned, Button>> pressedButtons;
    std::set<std::int32_t> releasedKeys;
    std::set<std::pair<unsigned, Button>> releasedButtons;

    std::unordered_map<std::int32_t, std::int32_t> keyOwners;
    std::unordered_set<std::int32_t> heldKeys;
    Actions<KeyCallback> keyActions;
    std::set<unsigned> freeControllers;
    std::unordered_map<std::int32_t, unsigned> playerControllers;
    std::unordered_map<unsigned, std::unordered_set<Joystick>> controllerSticks;
    std::unordered_map<unsigned, std::unordered_map<Joystick, sf::Vector2f>> stickPositions;
    std::unordered_map<unsigned, std::vector<Button>> controllerButtons;
    std::unordered_map<unsigned, std::unordered_set<Button>> heldButtons;
    std::unordered_map<std::int32_t, StickCallback> stickActions;
    Actions<ButtonCallback> buttonActions;
    std::set<unsigned> connectedGamepads;
    std::set<std::int32_t> waitingPlayers;
    // What players without a gamepad registered, for the one they will get.
    std::unordered_map<std::int32_t, std::vector<Button>> keptButtons;
    std::unordered_map<std::int32_t, std::unordered_set<Joystick>> keptSticks;

    std::vector<std::int32_t> activePlayers; // this frame's, refilled by update
    std::uint64_t revision = 0;              // bumped by every change to the bindings
};

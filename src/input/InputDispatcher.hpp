// The input rules, in a class tests build themselves (the game's one instance is InputManager):
// keys, gamepad buttons and sticks bound to player indexes, callbacks per player and event kind,
// and once per frame a poll through an InputDevice that reports what changed to the owning
// player while that player's object is active. Escape closes the window whatever is bound.
#pragma once

#include "input/InputCallbacks.hpp"

#include <array>
#include <cstdint>
#include <functional>
#include <set>
#include <unordered_map>
#include <unordered_set>
#include <vector>

class GameObjectRegistry;
class InputDevice;

class InputDispatcher
{
public:
    // Neither the device nor the registry is owned: both must outlive the dispatcher.
    // closeWindow runs on every update that sees Escape down.
    InputDispatcher(InputDevice& device, const GameObjectRegistry& objects, std::function<void()> closeWindow);

    bool init();
    void update();

    void scanControllers();
    void registerKey(std::int32_t key, std::int32_t playerIndex);
    void registerKeyAction(InputEvent event, KeyCallback callback, std::int32_t playerIndex);
    // False, silently, when no connected gamepad is left.
    bool assignController(std::int32_t playerIndex);
    void registerButton(Button button, std::int32_t playerIndex);
    void registerStick(Joystick stick, std::int32_t playerIndex);
    void registerButtonAction(std::int32_t playerIndex, InputEvent event, ButtonCallback callback);
    void registerStickAction(std::int32_t playerIndex, StickCallback callback);
    // Forgets every binding and callback and rescans the gamepads; a match starts from here.
    void resetBindings();

    void setDevice(InputDevice& value) { device = &value; }
    // What Escape does; an empty one does nothing.
    void setCloseWindow(std::function<void()> value) { closeWindow = std::move(value); }
    InputDevice& getDevice() const { return *device; }

private:
    template <class Callback>
    using Actions = std::unordered_map<std::int32_t, std::array<std::vector<Callback>, 4>>;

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
    const GameObjectRegistry& objects;
    std::function<void()> closeWindow;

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

    std::vector<std::int32_t> activePlayers; // this frame's, refilled by update
    std::uint64_t revision = 0;              // bumped by every change to the bindings
};

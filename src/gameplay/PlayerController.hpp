// Behaviour of a player character: binds the player's keys or gamepad, turns input into a
// movement direction and dashes, pushes the rigid body and turns the character to face its way.
// Movement and dashes act only while a match runs, which the layer that runs matches tells it.
// Depends on input and settings.
#pragma once

#include "gameplay/ControllerComponent.hpp"
#include "input/InputCallbacks.hpp"
#include "input/InputReceiver.hpp"

#include <cstdint>
#include <functional>
#include <string>
#include <unordered_map>

class InputDispatcher;

class PlayerController : public ControllerComponent, public InputReceiver
{
public:
    PlayerController(std::shared_ptr<GameObject> owner, std::int32_t playerIndex, sf::Vector2f direction, float speed,
                     MatchRunning matchRunning = {});
    ~PlayerController() override;

    // Binds the player's input afresh; the play state clears every binding before each match.
    // The input manager keeps callables that point at this controller and are dropped only by
    // its resetBindings, so the controller must outlive them.
    bool init() override;
    void update(float deltaTime) override;
    // Standing still, bound afresh.
    void reset() override;

    void onKeyPressed(std::int32_t key);
    void onKeyHeld(std::int32_t key);
    void onKeyReleased(std::int32_t key);
    void onButtonPressed(Button button);
    void onStickMoved(Joystick stick, sf::Vector2f position);

    std::int32_t getPlayerIndex() const override { return playerIndex; }
    bool isDashing() const { return dashing; }
    // How far the dash has recharged, 0 just after one to 1 when the next is ready.
    float getDashCharge() const;
    // Lets tests stage a dash without the input chain.
    void setDashing(bool value) { dashing = value; }

private:
    void bindGamepad();
    void bindKeyboard(const std::string& playerName);
    bool inPlay() const;
    // Has its gamepad now; its keys then steer nothing (a release still lets go).
    bool usesGamepad() const;
    bool isActionKey(const std::string& action, std::int32_t key) const;
    bool canDash() const;
    // The direction the held movement keys point, as unit steps on each axis.
    void followKeys();
    void dash();
    void push(sf::Vector2f impulse);

    std::int32_t playerIndex;
    float moveImpulse = 500.f;
    float dashCooldown = 3.f;
    float dashTimer = 3.f; // starts full: the first dash is available at once
    bool dashing = false;
    float dashDuration = 0.25f;
    InputDispatcher* inputManager;
    MatchRunning matchRunning;
    std::unordered_map<std::string, std::int32_t> actionKeys;
    sf::Vector2f keyHeading; // each axis -1, 0 or 1, set by the held movement keys
    KeyCallback keyPressed;
    KeyCallback keyReleased;
    KeyCallback keyHeld;
    ButtonCallback buttonPressed;
    StickCallback stickMoved;
};

// Behaviour of a player character, in two halves. Its input half binds the player's keys or
// gamepad and gathers what they say into the player's input record for the next step; its
// play half takes one input record per step from the match and turns it into motion: the
// heading, dashes, the push on the rigid body and the character turned to face its way.
// Depends on input and settings, both handed in.
#pragma once

#include "gameplay/ControllerComponent.hpp"
#include "gameplay/MatchServices.hpp"
#include "gameplay/PlayerInput.hpp"
#include "input/InputCallbacks.hpp"
#include "input/InputReceiver.hpp"

#include <cstdint>
#include <string>
#include <unordered_map>

class PlayerController : public ControllerComponent, public InputReceiver
{
public:
    // Uses the services' input, settings and events; without input the player binds nothing and
    // its input records come from elsewhere.
    PlayerController(std::shared_ptr<GameObject> owner, std::int32_t playerIndex, sf::Vector2f direction, float speed,
                     MatchServices services = {});
    ~PlayerController() override;

    // Binds the player's input afresh; the play state clears every binding before each match.
    // The input dispatcher keeps callables that point at this controller and are dropped only by
    // its resetBindings, so the controller must outlive them.
    bool init() override;
    // The dash's timers.
    void update(float deltaTime) override;
    // Standing still, dash ready, nothing pending, bound afresh.
    void reset() override;
    // The same but binding nothing: for a player set aside, whose state still starts each match
    // the same.
    void resetPlay();

    // One step of play from an input record: heading, dash, push and facing.
    void play(const PlayerInput& input);
    // The record the player's devices made since the last take: held keys and the stick as they
    // are now, and a dash pressed since then, which is taken only once.
    PlayerInput takeInput();

    void onKeyPressed(std::int32_t key);
    void onKeyHeld(std::int32_t key);
    void onKeyReleased(std::int32_t key);
    void onButtonPressed(Button button);
    void onStickMoved(Joystick stick, sf::Vector2f position);

    std::int32_t getPlayerIndex() const override { return playerIndex; }
    bool isDashing() const { return dashState.dashing != 0; }
    // How far the dash has recharged, 0 just after one to 1 when the next is ready.
    float getDashCharge() const;
    // Lets tests stage a dash without the input chain.
    void setDashing(bool value) { dashState.dashing = value ? 1u : 0u; }

private:
    void bindGamepad();
    void bindKeyboard(const std::string& playerName);
    // Has its gamepad now; its keys then steer nothing (a release still lets go).
    bool usesGamepad() const;
    bool isActionKey(const std::string& action, std::int32_t key) const;
    bool canDash() const;
    void logHeld(std::int32_t key) const;
    // Points the held movement key's axis its way; any other key steers nothing.
    void followKey(std::int32_t key);
    void dash();
    void push(sf::Vector2f impulse);

    std::int32_t playerIndex;
    float moveImpulse = 500.f;
    float dashCooldown = 3.f;
    // The play half's state besides the heading, kept where the owner keeps its own; what the
    // devices said since the last take is input, not state.
    struct DashState
    {
        float timer = 3.f; // starts full: the first dash is available at once
        std::uint32_t dashing = 0;
    };
    DashState ownDash;
    DashState& dashState;
    float dashDuration = 0.25f;
    MatchServices services;
    std::unordered_map<std::string, std::int32_t> actionKeys;
    sf::Vector2f keyHeading; // each axis -1, 0 or 1, set by the held movement keys
    sf::Vector2f stickPosition;
    bool dashAsked = false;
    bool deflectHeld = false;
    KeyCallback keyPressed;
    KeyCallback keyReleased;
    KeyCallback keyHeld;
    ButtonCallback buttonPressed;
    StickCallback stickMoved;
};

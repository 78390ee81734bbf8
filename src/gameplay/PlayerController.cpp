#include "gameplay/PlayerController.hpp"

#include "base/Debug.hpp"
#include "base/Vector.hpp"
#include "gameplay/MatchEvents.hpp"
#include "input/InputDispatcher.hpp"
#include "objects/GameObject.hpp"
#include "physics/RigidBodyComponent.hpp"
#include "settings/Settings.hpp"

#include <algorithm>
#include <cmath>

namespace
{
constexpr float dashImpulse = 30000.f;
constexpr std::int32_t playerSlots = 4;
constexpr std::int32_t switchStateKey = 57; // Space
constexpr std::int32_t closeGameKey = 36;   // Escape
const char* const keyboardActions[] = {"up", "left", "down", "right", "deflect", "dash"};

std::string playerNumber(std::int32_t playerIndex) { return std::to_string(playerIndex + 1); }
} // namespace

PlayerController::PlayerController(std::shared_ptr<GameObject> owner, std::int32_t playerIndex, sf::Vector2f direction,
                                   float speed, MatchServices services)
    : ControllerComponent(std::move(owner), direction, speed), playerIndex(playerIndex),
      dashState(this->owner->keepState(ownDash, "player")), services(std::move(services))
{
}

PlayerController::~PlayerController() = default;

bool PlayerController::init()
{
    if (!ControllerComponent::init())
        return false;
    // Only four players have settings; asking for a fifth would throw out of the settings.
    if (playerIndex < 0 || playerIndex >= playerSlots)
    {
        Debug::log<PlayerController>("Player index " + std::to_string(playerIndex) + " is outside 0 to 3", Error);
        return false;
    }
    if (!rigidBody)
    {
        Debug::log<PlayerController>("Player " + playerNumber(playerIndex) + " has no rigid body", Error);
        return false;
    }

    keyPressed = [this](std::int32_t key) { onKeyPressed(key); };
    keyReleased = [this](std::int32_t key) { onKeyReleased(key); };
    keyHeld = [this](std::int32_t key) { onKeyHeld(key); };
    buttonPressed = [this](Button button) { onButtonPressed(button); };
    stickMoved = [this](Joystick stick, sf::Vector2f position) { onStickMoved(stick, position); };

    // Bound afresh each match: the options screen may have moved the player to or from a gamepad.
    actionKeys.clear();
    keyHeading = {0.f, 0.f};
    stickPosition = {0.f, 0.f};
    dashAsked = false;
    deflectHeld = false;
    if (!services.input || !services.settings)
        return true;
    // A gamepad player keeps its keys: they steer whenever its gamepad is not there.
    if (services.settings->getUseController(static_cast<std::size_t>(playerIndex)))
        bindGamepad();
    bindKeyboard("player" + playerNumber(playerIndex));
    return true;
}

void PlayerController::reset()
{
    resetPlay();
    init();
}

void PlayerController::resetPlay()
{
    setDirection({0.f, 0.f});
    // Every player starts a match with its dash ready, whenever it last dashed.
    dashState.timer = dashCooldown;
    dashState.dashing = 0;
}

float PlayerController::getDashCharge() const
{
    return dashCooldown > 0.f ? std::min(dashState.timer / dashCooldown, 1.f) : 1.f;
}

void PlayerController::bindGamepad()
{
    InputDispatcher& input = *services.input;
    if (!input.assignController(playerIndex))
        Debug::log<PlayerController>("Player " + playerNumber(playerIndex) +
                                         " has no gamepad: the keyboard steers until one is connected",
                                     Warning);
    input.registerStick(Joystick::LeftStick, playerIndex);
    input.registerButton(Button::X, playerIndex);
    input.registerStickAction(playerIndex, stickMoved);
    input.registerButtonAction(playerIndex, InputEvent::Pressed, buttonPressed);
}

void PlayerController::bindKeyboard(const std::string& playerName)
{
    InputDispatcher& input = *services.input;
    for (const char* action : keyboardActions)
    {
        const std::int32_t key = services.settings->getBinding(playerName, action);
        actionKeys[action] = key;
        input.registerKey(key, playerIndex);
    }
    input.registerKeyAction(InputEvent::Held, keyHeld, playerIndex);
    input.registerKeyAction(InputEvent::Released, keyReleased, playerIndex);
    if (playerIndex == 0)
    {
        actionKeys["switch state"] = switchStateKey;
        input.registerKey(switchStateKey, 0);
        actionKeys["close game"] = closeGameKey;
        input.registerKey(closeGameKey, 0);
    }
    // Every keyboard player dashes with its own key, not only player 1.
    input.registerKeyAction(InputEvent::Pressed, keyPressed, playerIndex);
}

void PlayerController::update(float deltaTime)
{
    dashState.timer += deltaTime;
    if (dashState.dashing && dashState.timer >= dashDuration)
        dashState.dashing = 0;
}

void PlayerController::play(const PlayerInput& input)
{
    direction = input.direction;
    if (length(direction) != 0.f)
    {
        push(direction * moveImpulse);
        // Not normalised on purpose: a part-way stick turns the character less than its heading.
        const float angle = std::acos(-direction.y) * 180.f / 3.14159f;
        owner->setRotation(direction.x > 0.f ? angle : -angle);
    }
    if (input.dash && canDash())
        dash();
}

PlayerInput PlayerController::takeInput()
{
    PlayerInput input;
    if (usesGamepad())
        input.direction = stickPosition;
    else
    {
        // Of unit length whatever the order the keys arrived in: the shared normalisation leaves
        // (0.707, -1) alone, which would make a diagonal faster and steeper one way round.
        const float size = std::hypot(keyHeading.x, keyHeading.y);
        input.direction = size > 0.f ? keyHeading / size : sf::Vector2f(0.f, 0.f);
    }
    input.dash = dashAsked;
    input.deflect = deflectHeld;
    dashAsked = false;
    return input;
}

void PlayerController::logHeld(std::int32_t key) const
{
    // Every step a key is down: joined in the log's own buffer.
    Debug::logPieces<PlayerController>(Info, "Player ", playerNumber(playerIndex), " held key ", keyName(key));
}

void PlayerController::onKeyPressed(std::int32_t key)
{
    // A key seen down for the first time is held too: it acts in the step it is first seen in.
    onKeyHeld(key);
    if (!usesGamepad() && isActionKey("dash", key))
        dashAsked = true;
}

void PlayerController::onKeyHeld(std::int32_t key)
{
    logHeld(key);
    if (isActionKey("deflect", key))
        deflectHeld = true;
    if (!usesGamepad())
        followKey(key);
}

void PlayerController::followKey(std::int32_t key)
{
    if (isActionKey("up", key))
        keyHeading.y = -1.f;
    else if (isActionKey("down", key))
        keyHeading.y = 1.f;
    else if (isActionKey("left", key))
        keyHeading.x = -1.f;
    else if (isActionKey("right", key))
        keyHeading.x = 1.f;
}

void PlayerController::onKeyReleased(std::int32_t key)
{
    // Also outside a match: a key let go during a pause must not leave the player running
    // when the match goes on. Letting go never moves anyone.
    if (isActionKey("up", key) || isActionKey("down", key))
        keyHeading.y = 0.f;
    else if (isActionKey("left", key) || isActionKey("right", key))
        keyHeading.x = 0.f;
    else if (isActionKey("deflect", key))
        deflectHeld = false;
}

void PlayerController::onButtonPressed(Button button)
{
    Debug::log<PlayerController>("Player " + playerNumber(playerIndex) + " pressed key " + buttonToString(button),
                                 Info);
    dashAsked = true;
}

void PlayerController::onStickMoved(Joystick stick, sf::Vector2f position)
{
    // Followed outside a match too, so a paused match goes on with the stick as it is now;
    // only the match's steps turn a direction into motion.
    if (stick == Joystick::LeftStick)
        stickPosition = position;
}

bool PlayerController::usesGamepad() const { return services.input && services.input->hasGamepad(playerIndex); }

bool PlayerController::isActionKey(const std::string& action, std::int32_t key) const
{
    const auto bound = actionKeys.find(action);
    return bound != actionKeys.end() && bound->second == key;
}

bool PlayerController::canDash() const { return dashState.timer >= dashCooldown && length(direction) != 0.f; }

void PlayerController::dash()
{
    dashState.dashing = 1;
    // A stick pushed into a corner is longer than 1; the dash goes along its heading at full
    // strength. Keyboard headings are of unit length already, which the normalisation leaves be.
    direction = normalize(direction);
    push(direction * dashImpulse);
    dashState.timer = 0.f;
    if (services.events)
        services.events->record({MatchEvent::Kind::Dash, playerIndex, owner->getPosition()});
}

void PlayerController::push(sf::Vector2f impulse)
{
    if (rigidBody)
        rigidBody->impulses.push_back(impulse);
}

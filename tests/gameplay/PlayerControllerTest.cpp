/*
 * Drives PlayerController through a scripted device and checks its heading, its dash charge, the
 * impulses on its rigid body and the lines it logs. A test presses keys or moves a stick, then
 * calls frame, which lets the dispatcher read the device, takes the input record from the
 * controller, plays it and updates. Some tests call the key handlers or play directly, to fix the
 * order or the record themselves. Registry, device, dispatcher, settings and events belong to the
 * fixture, so each test starts with fresh ones.
 */
#include "base/Vector.hpp"
#include "gameplay/PlayerController.hpp"

#include "gameplay/MatchEvents.hpp"
#include "input/InputDispatcher.hpp"
#include "objects/GameObject.hpp"
#include "objects/GameObjectRegistry.hpp"
#include "objects/ObjectType.hpp"
#include "physics/RigidBodyComponent.hpp"
#include "settings/Settings.hpp"
#include "support/LogCapture.hpp"
#include "support/ScriptedInputDevice.hpp"

#include <SFML/Window/Event.hpp>
#include <SFML/Window/Keyboard.hpp>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <string>

namespace
{
using Key = sf::Keyboard::Key;

struct Binding
{
    Key up, left, down, right, deflect, dash;
};

// Four keyboard players with keys that do not clash.
const std::array<Binding, 4> bindings = {{
    {sf::Keyboard::W, sf::Keyboard::A, sf::Keyboard::S, sf::Keyboard::D, sf::Keyboard::E, sf::Keyboard::LShift},
    {sf::Keyboard::Up, sf::Keyboard::Left, sf::Keyboard::Down, sf::Keyboard::Right, sf::Keyboard::RControl,
     sf::Keyboard::RShift},
    {sf::Keyboard::I, sf::Keyboard::J, sf::Keyboard::K, sf::Keyboard::L, sf::Keyboard::U, sf::Keyboard::O},
    {sf::Keyboard::Numpad8, sf::Keyboard::Numpad4, sf::Keyboard::Numpad5, sf::Keyboard::Numpad6, sf::Keyboard::Numpad7,
     sf::Keyboard::Numpad9},
}};

struct Character
{
    std::shared_ptr<GameObject> object;
    std::shared_ptr<RigidBodyComponent> body;
    std::shared_ptr<PlayerController> controller;
};

// A private registry, input and settings record for four keyboard players, handed to each player
// as the prefab hands them.
class PlayerControllerTest : public ::testing::Test
{
protected:
    PlayerControllerTest()
    {
        const char* const actions[] = {"up", "left", "down", "right", "deflect", "dash"};
        for (std::size_t p = 0; p < bindings.size(); ++p)
        {
            // Must stay in the order of actions above, as the loop pairs the two by position.
            const Key keys[] = {bindings[p].up,    bindings[p].left,    bindings[p].down,
                                bindings[p].right, bindings[p].deflect, bindings[p].dash};
            // Settings number the players from 1, so bindings[0] goes to player1.
            for (std::size_t a = 0; a < 6; ++a)
                settings.getBinding("player" + std::to_string(p + 1), actions[a]) = keys[a];
        }
    }

    ~PlayerControllerTest() override
    {
        // Objects and components own each other: break the cycles as shut-down does.
        for (const auto& object : objects.getGameObjects())
            object->clearComponents();
    }

    // Built as the player prefab builds it, filed with the registry, active and bound.
    Character addPlayer(std::int32_t index)
    {
        // Object names and indexes count from 0, while settings and most log lines count from 1:
        // index 0 is Player0 here and Player 1 in the log.
        auto object = std::make_shared<GameObject>("Player" + std::to_string(index), Player);
        auto body = std::make_shared<RigidBodyComponent>(object, 0.f, 1.f);
        auto controller = std::make_shared<PlayerController>(object, index, sf::Vector2f(0.f, 0.f), 500.f,
                                                             MatchServices{&input, &settings, &events, {}});
        object->addComponent(body);
        object->addComponent(controller);
        objects.addGameObject(object);
        object->setActive(true);
        // EXPECT rather than ASSERT, because a fatal assertion returns void and this method has to
        // return a Character.
        EXPECT_TRUE(controller->init());
        return {object, body, controller};
    }

    // One frame as the game runs it, without the physics: the devices are read, and the step
    // plays the input they made (unless the match is not running), then the controller's update.
    void frame(const Character& player, bool playing = true, float deltaTime = 1.f / 60.f)
    {
        input.update();
        // Taken even when nothing plays, so a press made during a countdown is used up rather than
        // kept for the first step of play.
        const PlayerInput taken = player.controller->takeInput();
        // Cleared before play, so after a frame the list holds just what that frame pushed.
        player.body->impulses.clear();
        if (playing)
            player.controller->play(taken);
        player.controller->update(deltaTime);
    }

    // The dispatcher is built from the device and the registry, and members are initialised in
    // declaration order, so those two have to stay above it.
    GameObjectRegistry objects;
    ScriptedInputDevice device;
    InputDispatcher input{device, objects, {}};
    Settings settings;
    MatchEvents events;
};

void expectVector(sf::Vector2f actual, sf::Vector2f expected, float tolerance = 1e-3f)
{
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
}

const std::vector<sf::Vector2f> noImpulse;

// Copies into a vector so that one EXPECT_EQ can compare a whole list.
std::vector<sf::Vector2f> listed(const RigidBodyComponent::Impulses& impulses)
{
    return {impulses.begin(), impulses.end()};
}
} // namespace

TEST_F(PlayerControllerTest, UpAndRightHeldMoveAlongTheDiagonalFromTheFirstStep)
{
    const auto player = addPlayer(0);
    device.press(sf::Keyboard::W);
    device.press(sf::Keyboard::D);

    // Seen down for the first time: it acts in this very step.
    frame(player);
    expectVector(player.controller->getDirection(), {0.707f, -0.707f});
    ASSERT_EQ(player.body->impulses.size(), 1u);
    // 500 times 0.7071 is 353.55 on each axis, so the whole push is still 500 and a diagonal is no
    // faster than a straight line.
    expectVector(player.body->impulses[0], {353.55f, -353.55f}, 0.1f);
}

TEST_F(PlayerControllerTest, HeldDiagonalsStayOnTheUnitDiagonalInEitherKeyOrder)
{
    const auto player = addPlayer(0);
    const float d = std::sqrt(0.5f);
    struct Case
    {
        Key first, second;
        sf::Vector2f heading;
    };
    const Case cases[] = {{sf::Keyboard::W, sf::Keyboard::D, {d, -d}},
                          {sf::Keyboard::D, sf::Keyboard::W, {d, -d}},
                          {sf::Keyboard::A, sf::Keyboard::W, {-d, -d}},
                          {sf::Keyboard::S, sf::Keyboard::A, {-d, d}}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(keyName(c.first) + " then " + keyName(c.second));
        // Starts each case with nothing held over from the one before.
        player.controller->reset();
        // However long they are held, in the order the input dispatcher happens to report them.
        for (int held = 0; held < 30; ++held)
        {
            player.controller->onKeyHeld(c.first);
            player.controller->onKeyHeld(c.second);
            // Calling the handlers directly fixes the order in which the keys are reported.
            // Repeated holds must not add up, and taking one record must not spoil the next, so
            // all 30 rounds have to give the same unit heading.
            expectVector(player.controller->takeInput().direction, c.heading, 1e-6f);
        }
    }
}

TEST_F(PlayerControllerTest, ReleasingUpWhileRightIsHeldLeavesRightWhicheverComesFirst)
{
    const auto player = addPlayer(0);
    const std::int32_t up = sf::Keyboard::W;
    const std::int32_t right = sf::Keyboard::D;
    for (const bool releaseFirst : {true, false})
    {
        SCOPED_TRACE(releaseFirst ? "release first" : "held first");
        // Both keys are held before the two orders part, so the release has something to undo. The
        // later hold of right and the release of up fall into one record, which must show right
        // alone either way.
        player.controller->onKeyHeld(up);
        player.controller->onKeyHeld(right);
        if (releaseFirst)
        {
            player.controller->onKeyReleased(up);
            player.controller->onKeyHeld(right);
        }
        else
        {
            player.controller->onKeyHeld(right);
            player.controller->onKeyReleased(up);
        }
        expectVector(player.controller->takeInput().direction, {1.f, 0.f}, 1e-6f);
    }
}

TEST_F(PlayerControllerTest, ADashPressIsTakenOnceAndPlaysOnlyWithADirectionAndACharge)
{
    const auto player = addPlayer(0);
    auto& controller = *player.controller;
    auto& impulses = player.body->impulses;
    // Steps of 0.125 s are exact in binary, so the time adds up without rounding and the charge
    // can be tested right at its limit. Dropping the impulses at the end gives the next check an
    // empty list.
    const auto advance = [&](float seconds) {
        for (float t = 0.f; t < seconds; t += 0.125f)
            controller.update(0.125f);
        impulses.clear();
    };

    // The press is in the next record only.
    controller.onKeyPressed(sf::Keyboard::LShift);
    // Two records in a row from one press: the first carries the dash and the second must not, or
    // one press could dash twice.
    EXPECT_TRUE(controller.takeInput().dash);
    EXPECT_FALSE(controller.takeInput().dash);

    // The record is written by hand as direction, dash, deflect. Without a direction the dash is
    // refused and the charge stays at 1, so the press costs nothing.
    controller.play({{0.f, 0.f}, true, false});
    EXPECT_FALSE(controller.isDashing());
    EXPECT_EQ(listed(impulses), noImpulse);
    EXPECT_FLOAT_EQ(controller.getDashCharge(), 1.f);

    controller.play({{1.f, 0.f}, true, false});
    EXPECT_TRUE(controller.isDashing());
    // The ordinary push of 500 comes first, then the dash adds 30000, which is 60 times as much.
    EXPECT_EQ(listed(impulses), (std::vector<sf::Vector2f>{{500.f, 0.f}, {30000.f, 0.f}}));
    EXPECT_FLOAT_EQ(controller.getDashCharge(), 0.f);
    // The events have not been taken before this, so finding one also shows that the refused dash
    // reported none.
    const auto dashes = events.take();
    ASSERT_EQ(dashes.size(), 1u);
    EXPECT_EQ(dashes[0].kind, MatchEvent::Kind::Dash);
    EXPECT_EQ(dashes[0].playerIndex, 0);

    impulses.clear();
    // The dash still runs after 0.125 s and is over after 0.25 s.
    advance(0.125f);
    EXPECT_TRUE(controller.isDashing());
    advance(0.125f);
    EXPECT_FALSE(controller.isDashing());

    advance(2.625f); // 2.875 s since the dash
    // The charge refills evenly over 3 s. At 2.875 s it is about 0.958, so the dash is refused
    // while the ordinary push still happens. One more step of 0.125 s makes 3 s and the dash goes
    // off.
    EXPECT_NEAR(controller.getDashCharge(), 2.875f / 3.f, 1e-5f);
    controller.play({{1.f, 0.f}, true, false});
    EXPECT_FALSE(controller.isDashing());
    EXPECT_EQ(listed(impulses), (std::vector<sf::Vector2f>{{500.f, 0.f}}));
    advance(0.125f);
    controller.play({{1.f, 0.f}, true, false});
    EXPECT_TRUE(controller.isDashing());
    EXPECT_EQ(listed(impulses), (std::vector<sf::Vector2f>{{500.f, 0.f}, {30000.f, 0.f}}));

    // A new match gives every player a ready dash, however recently it dashed.
    controller.reset();
    EXPECT_FALSE(controller.isDashing());
    EXPECT_FLOAT_EQ(controller.getDashCharge(), 1.f);
}

TEST_F(PlayerControllerTest, CharacterTurnsToFaceItsDirection)
{
    const auto player = addPlayer(0);
    // SFML keeps rotations in 0 ... 360: left (-90) reads 270 and down (-180) reads 180.
    const struct
    {
        sf::Vector2f direction;
        float rotation;
    } cases[] = {
        {{0.f, -1.f}, 0.f}, {{1.f, 0.f}, 90.f}, {{-1.f, 0.f}, 270.f}, {{0.f, 1.f}, 180.f}, {{0.5f, -0.5f}, 60.f},
    };
    // Rotation is measured clockwise from straight up. The last direction is not of unit length:
    // 60 is the angle whose cosine is its upward part, 0.5, while its polar angle from straight up
    // would be 45.
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "direction " << c.direction.x << ", " << c.direction.y);
        player.controller->play({c.direction, false, false});
        EXPECT_NEAR(player.object->getRotation(), c.rotation, 1e-3f);
    }

    // Standing still keeps the last facing and pushes nothing.
    player.body->impulses.clear();
    // A default record has a zero direction, which gives no angle to turn to, so the 60 degrees of
    // the last case have to survive.
    player.controller->play({});
    EXPECT_NEAR(player.object->getRotation(), 60.f, 1e-3f);
    EXPECT_EQ(listed(player.body->impulses), noImpulse);
}

TEST_F(PlayerControllerTest, GamepadCornerPushMovesUnnormalisedAndDashesAlongItsHeading)
{
    // The gamepad is connected and chosen before the player is added, so it is there when the
    // controller is initialised.
    device.connect(0);
    settings.getUseController(0) = true;
    input.resetBindings();
    const auto player = addPlayer(0);

    device.moveLeftStick(0, 100.f, -100.f);
    frame(player);
    // The stick reads up to 100 on each axis, so the corner gives (1, -1). Its length of 1.414 is
    // kept and the push is 500 on each axis, more than the 353.55 of a keyboard diagonal.
    EXPECT_NEAR(length(player.controller->getDirection()), 1.41421f, 1e-4f);
    EXPECT_EQ(listed(player.body->impulses), (std::vector<sf::Vector2f>{{500.f, -500.f}}));

    LogCapture log;
    device.pressButton(0, Button::X);
    // The stick is still in the corner, so this frame both pushes and dashes.
    frame(player);
    EXPECT_TRUE(log.contains("[INFO][PlayerController]Player 1 pressed key X"));
    EXPECT_TRUE(player.controller->isDashing());
    ASSERT_EQ(player.body->impulses.size(), 2u);
    // The dash follows the normalised heading: 30000 times 0.7071 is 21213.2 on each axis, so a
    // corner push gains no extra dash strength. The direction is left at unit length as well.
    expectVector(player.body->impulses[1], {21213.2f, -21213.2f}, 1.f);
    expectVector(player.controller->getDirection(), {0.7071f, -0.7071f});

    // The stick at rest stops the player.
    device.moveLeftStick(0, 5.f, 5.f);
    // A stick at 5 of 100 counts as rest, so a small offset does not move the player.
    frame(player);
    EXPECT_EQ(player.controller->getDirection(), sf::Vector2f(0.f, 0.f));
    EXPECT_EQ(listed(player.body->impulses), noImpulse);
}

TEST_F(PlayerControllerTest, GamepadPlayerSteersWithItsKeysWhileItsGamepadIsAway)
{
    settings.getUseController(1) = true;
    // Capturing has to begin before addPlayer, since the warning is logged while the player is set
    // up.
    LogCapture log;
    const auto player = addPlayer(1);
    EXPECT_TRUE(
        log.contains("[WARNING][PlayerController]Player 2 has no gamepad: the keyboard steers until one is connected"));

    // No gamepad: the arrows steer and RShift dashes.
    device.press(sf::Keyboard::Left);
    frame(player);
    frame(player);
    EXPECT_EQ(player.controller->getDirection(), sf::Vector2f(-1.f, 0.f));
    device.press(sf::Keyboard::RShift);
    frame(player);
    EXPECT_TRUE(player.controller->isDashing());
    // Both keys go up, so nothing is held when the gamepad arrives.
    device.release(sf::Keyboard::RShift);
    device.release(sf::Keyboard::Left);
    frame(player);
    EXPECT_EQ(player.controller->getDirection(), sf::Vector2f(0.f, 0.f));

    // Plugged in mid-match: the stick steers and held keys do not.
    device.connect(3);
    // Gamepad 3 serves player 2, so the two numbers need not match. The stick points down while
    // the held key is Up, so the sign of y tells which of them steers.
    device.moveLeftStick(3, 0.f, 100.f);
    device.press(sf::Keyboard::Up);
    frame(player);
    frame(player);
    EXPECT_EQ(player.controller->getDirection(), sf::Vector2f(0.f, 1.f));

    // Pulled out: the stick is let go and the key still held steers at once.
    device.disconnect(3);
    frame(player);
    // Up went down while the stick was steering and has not been pressed again, so holding it has
    // to be enough.
    EXPECT_EQ(player.controller->getDirection(), sf::Vector2f(0.f, -1.f));
    device.release(sf::Keyboard::Up);
    frame(player);
    EXPECT_EQ(player.controller->getDirection(), sf::Vector2f(0.f, 0.f));
    device.press(sf::Keyboard::Right);
    frame(player);
    frame(player);
    EXPECT_EQ(player.controller->getDirection(), sf::Vector2f(1.f, 0.f));
}

TEST_F(PlayerControllerTest, HeldKeysAreLoggedEveryStepAndLetGoWhileNothingPlays)
{
    const auto player = addPlayer(0);
    // The countdown: held keys are logged from the first step they are seen, and nothing moves.
    device.press(sf::Keyboard::W);
    {
        // The inner scope ends the capture before the later frames, which have keys held too.
        LogCapture log;
        frame(player, false);
        frame(player, false);
        // Two frames must give exactly two lines, so the first one is not skipped.
        EXPECT_EQ(log.messages(), (std::vector<std::string>(2, "[INFO][PlayerController]Player 1 held key W")));
    }
    EXPECT_EQ(player.controller->getDirection(), sf::Vector2f(0.f, 0.f));
    EXPECT_EQ(listed(player.body->impulses), noImpulse);

    // Held in a match, let go while nothing plays (a pause): the player must not run on when
    // play resumes.
    device.release(sf::Keyboard::W);
    device.press(sf::Keyboard::D);
    frame(player);
    EXPECT_EQ(player.controller->getDirection(), sf::Vector2f(1.f, 0.f));
    device.release(sf::Keyboard::D);
    // Only the dispatcher runs here: no record is taken and nothing plays. The release has to
    // reach the controller all the same, since the key is already up when the next frame reads the
    // device.
    input.update();
    frame(player);
    EXPECT_EQ(player.controller->getDirection(), sf::Vector2f(0.f, 0.f));
    EXPECT_EQ(listed(player.body->impulses), noImpulse);
}

TEST_F(PlayerControllerTest, EveryUpdateAKeyIsDownLogsOneLineAndATapOne)
{
    addPlayer(0);
    const auto second = addPlayer(1);
    const std::string line = "[INFO][PlayerController]Player 2 held key RControl";
    // Counts only lines equal to the expected one, so anything else logged meanwhile does not
    // disturb the result.
    const auto count = [&line](const LogCapture& log) {
        const auto messages = log.messages();
        return std::count(messages.begin(), messages.end(), line);
    };

    LogCapture log;
    device.press(bindings[1].deflect);
    for (int update = 0; update < 3; ++update)
        frame(second);
    device.release(bindings[1].deflect);
    frame(second);
    // Three frames with the key down give three lines, and the frame after the release adds none.
    EXPECT_EQ(count(log), 3);

    // Down and up again between two updates, seen only by the window's event.
    log.clear();
    // The key code is set once and serves both events; the loop changes the type alone.
    sf::Event event;
    event.key.code = bindings[1].deflect;
    for (const auto type : {sf::Event::KeyPressed, sf::Event::KeyReleased})
    {
        event.type = type;
        input.noteEvent(event);
    }
    // The scripted device never shows this key down, so the line has to come from the noted
    // events. The second frame checks that the tap is not reported again.
    frame(second);
    frame(second);
    EXPECT_EQ(count(log), 1);
}

TEST_F(PlayerControllerTest, EveryKeyboardPlayerMovesAndDashesWithItsOwnKeys)
{
    // All four are registered before a key goes down, so each key has to find its owner among four
    // players.
    std::array<Character, 4> players;
    for (std::int32_t index = 0; index < 4; ++index)
        players[index] = addPlayer(index);
    for (std::size_t index = 0; index < 4; ++index)
    {
        SCOPED_TRACE(testing::Message() << "player " << index + 1);
        const auto& player = players[index];
        device.press(bindings[index].left);
        frame(player);
        frame(player);
        EXPECT_EQ(player.controller->getDirection(), sf::Vector2f(-1.f, 0.f));
        device.press(bindings[index].dash);
        frame(player);
        EXPECT_TRUE(player.controller->isDashing());
        // Letting go and running one more frame leaves no key down when the next player's turn
        // begins.
        device.release(bindings[index].left);
        device.release(bindings[index].dash);
        frame(player);
    }
}

TEST_F(PlayerControllerTest, PlayerOneOwnsSpaceAndEscapeAndTheirKeysDoNothing)
{
    // Set before player 2 is added, because its keys are registered then. Space already belongs to
    // player 1, so the second claim is refused with a warning.
    settings.getBinding("player2", "deflect") = sf::Keyboard::Space;
    const auto first = addPlayer(0);
    LogCapture log;
    const auto second = addPlayer(1);
    EXPECT_TRUE(log.contains("[WARNING][InputManager]Can't register already registered key Space"));

    // Neither deflect nor switch state steers or dashes, held or pressed; deflect is in the record.
    for (const Key key : {sf::Keyboard::W, sf::Keyboard::E, sf::Keyboard::Space})
        device.press(key);
    // Done by hand instead of through frame, which does not return the record it takes. The keys
    // stay down, so the frame that follows sees them too.
    input.update();
    const PlayerInput taken = first.controller->takeInput();
    EXPECT_TRUE(taken.deflect);
    EXPECT_FALSE(taken.dash);
    EXPECT_EQ(taken.direction, sf::Vector2f(0.f, -1.f));
    frame(first);
    EXPECT_EQ(first.controller->getDirection(), sf::Vector2f(0.f, -1.f));
    EXPECT_FALSE(first.controller->isDashing());
    EXPECT_EQ(listed(first.body->impulses), (std::vector<sf::Vector2f>{{0.f, -500.f}}));
}

TEST_F(PlayerControllerTest, MapListingPlayerTwoFirstStillRoutesEachPlayersKeysToItsOwnCharacter)
{
    // Added in the opposite order to their indexes, so routing by position in the registry would
    // swap the players.
    const auto second = addPlayer(1);
    const auto first = addPlayer(0);
    // Player 2 knocked out: player 1 must still be found active.
    second.object->setActive(false);
    device.press(sf::Keyboard::W);
    device.press(sf::Keyboard::Down);
    frame(first);
    frame(first);
    EXPECT_EQ(first.controller->getDirection(), sf::Vector2f(0.f, -1.f));
    EXPECT_EQ(second.controller->getDirection(), sf::Vector2f(0.f, 0.f));

    second.object->setActive(true);
    // Down has been held all along, so player 2 moves in its first frame after coming back.
    frame(second);
    EXPECT_EQ(second.controller->getDirection(), sf::Vector2f(0.f, 1.f));
}

TEST_F(PlayerControllerTest, InitRefusesAPlayerWithoutSettingsOrRigidBody)
{
    LogCapture log;
    auto object = std::make_shared<GameObject>("Player4", Player);
    // With a body present, the index is left as the reason to refuse.
    object->addComponent(std::make_shared<RigidBodyComponent>(object, 0.f, 1.f));
    EXPECT_FALSE(PlayerController(object, 4, {0.f, 0.f}, 500.f).init());
    EXPECT_FALSE(PlayerController(object, -1, {0.f, 0.f}, 500.f).init());
    // The object and its body own each other, so neither is freed until the components are
    // cleared.
    object->clearComponents();

    auto bodiless = std::make_shared<GameObject>("Player0", Player);
    PlayerController controller(bodiless, 0, {1.f, 0.f}, 500.f);
    EXPECT_FALSE(controller.init());
    // Updating after a refused init has to be tolerated, and the exact list below shows that it
    // logs nothing. That list also fixes the numbering: range errors show the raw index, while the
    // missing body is reported for index 0 as Player 1.
    controller.update(0.1f);
    EXPECT_EQ(log.messages(), (std::vector<std::string>{"[ERROR][PlayerController]Player index 4 is outside 0 to 3",
                                                        "[ERROR][PlayerController]Player index -1 is outside 0 to 3",
                                                        "[ERROR][PlayerController]Player 1 has no rigid body"}));
}

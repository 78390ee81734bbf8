/*
 * Drives an input dispatcher one update at a time and compares the calls its callbacks receive
 * with exact expected lists. A test can feed it in two ways: by setting a scripted device's state,
 * which lasts until changed, or by passing window events, which count towards the next update. The
 * usual order is to add player objects, register bindings and recording callbacks, change the
 * input, then call frame(), which runs one update and returns what was recorded. The fixture
 * shares one list of recorded calls and one count of window closes, and only the list is emptied
 * by frame(). Players are numbered from 0 in calls but from 1 in the log, so index 0 is "player 1"
 * there.
 */
#include "input/InputDispatcher.hpp"
#include "input/InputReceiver.hpp"
#include "objects/GameObject.hpp"
#include "objects/GameObjectManager.hpp"
#include "objects/ObjectType.hpp"
#include "support/LogCapture.hpp"
#include "support/ScriptedInputDevice.hpp"

#include <SFML/Window/Event.hpp>
#include <SFML/Window/Keyboard.hpp>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <set>
#include <string>
#include <vector>

namespace
{
// The one thing the dispatcher asks of a player's object: which player it is.
class Seat : public Component, public InputReceiver
{
public:
    Seat(std::shared_ptr<GameObject> owner, std::int32_t index) : Component(std::move(owner)), index(index) {}
    std::int32_t getPlayerIndex() const override { return index; }

private:
    std::int32_t index;
};

// One callback call as recorded by the fixture. The player and event are those the callback was
// registered for, not something the dispatcher passes in. Key codes and button numbers share the
// value field, so a key and a button with equal numbers compare equal.
struct Seen
{
    std::int32_t player;
    InputEvent event;
    std::int32_t value;
    bool operator==(const Seen& other) const
    {
        return player == other.player && event == other.event && value == other.value;
    }
};

// GoogleTest finds this operator by argument lookup, so it must stay in the namespace of Seen.
// Without it a failed comparison would print raw bytes.
std::ostream& operator<<(std::ostream& out, const Seen& seen)
{
    return out << "{player " << seen.player << ", event " << static_cast<int>(seen.event) << ", value " << seen.value
               << "}";
}

// Reports its own gamepad presses at each update, as SDL's device does, and numbers its pads
// and buttons unlike the window's events.
class ReportingDevice : public ScriptedInputDevice
{
public:
    void report(unsigned gamepad, Button button, bool pressed) { reports.push_back({gamepad, button, pressed}); }
    // Hands over the stored reports in the order they were made. A press and its release stored
    // between two updates therefore arrive in the same poll, which is how a tap is played.
    void pollEvents(const GamepadButtonNote& note) override
    {
        for (const Report& entry : reports)
            note(entry.gamepad, entry.button, entry.pressed);
        // Each report is told once. Kept reports would replay the same press at every later poll.
        reports.clear();
    }
    // Answering false makes the dispatcher ignore the window's joystick events, so a press is not
    // also taken from a source that numbers pads and buttons differently.
    bool readsWindowGamepads() const override { return false; }

private:
    struct Report
    {
        unsigned gamepad;
        Button button;
        bool pressed;
    };
    std::vector<Report> reports;
};

// Recording callbacks are registered for all four kinds, so an update that sends the wrong kind,
// or two kinds for one key, shows up in the compared list.
constexpr InputEvent allEvents[] = {InputEvent::Pressed, InputEvent::Released, InputEvent::Held, InputEvent::NotHeld};

class InputDispatcherTest : public ::testing::Test
{
protected:
    // Objects and components own each other: break the cycles as shut-down does.
    void TearDown() override
    {
        // Objects are reached through the registry, so a test that makes an object without adding
        // it there must break that object's cycle itself.
        for (const auto& object : registry.getGameObjects())
            object->clearComponents();
    }

    std::shared_ptr<GameObject> addPlayer(std::int32_t index, bool active = true)
    {
        auto object = std::make_shared<GameObject>("Player" + std::to_string(index), Player);
        object->addComponent(std::make_shared<Seat>(object, index));
        object->setActive(active);
        registry.addGameObject(object);
        return object;
    }

    // Records every key event of the player, whatever its kind.
    void recordKeys(std::int32_t player)
    {
        // The callback is given just the key, so the player and event are captured by value. The
        // dispatcher keeps the callbacks after this function returns, when references to these
        // locals would dangle.
        for (const InputEvent event : allEvents)
            input.registerKeyAction(
                event,
                [this, player, event](std::int32_t key) {
                    seen.push_back({player, event, key});
                },
                player);
    }

    void recordButtons(std::int32_t player)
    {
        // Buttons are cast to integers so that they fit the same list as keys. Note that the
        // player comes first here and last in registerKeyAction.
        for (const InputEvent event : allEvents)
            input.registerButtonAction(player, event, [this, player, event](Button button) {
                seen.push_back({player, event, static_cast<std::int32_t>(button)});
            });
    }

    // What the window's events report of a key or a gamepad button.
    void keyEvent(sf::Event::EventType type, std::int32_t key)
    {
        // In SFML 2 an event is a union whose type tells which member is valid, so the type and
        // the filled member must agree. The device is not touched: a test that wants a realistic
        // long press sets the device and sends the event.
        sf::Event event;
        event.type = type;
        event.key.code = static_cast<sf::Keyboard::Key>(key);
        input.noteEvent(event);
    }
    void buttonEvent(sf::Event::EventType type, unsigned gamepad, Button button)
    {
        sf::Event event;
        event.type = type;
        event.joystickButton.joystickId = gamepad;
        // The window's button number is taken to equal the Button value, which holds for the
        // scripted device but not for ReportingDevice.
        event.joystickButton.button = static_cast<unsigned>(button);
        input.noteEvent(event);
    }
    // Down and up again, which only the events tell.
    void tap(std::int32_t key)
    {
        keyEvent(sf::Event::KeyPressed, key);
        keyEvent(sf::Event::KeyReleased, key);
    }
    void tapButton(unsigned gamepad, Button button)
    {
        buttonEvent(sf::Event::JoystickButtonPressed, gamepad, button);
        buttonEvent(sf::Event::JoystickButtonReleased, gamepad, button);
    }

    // Clearing first limits the result to one update. The list is returned by value, so a test can
    // keep one update's result, as with "both" below, while later updates overwrite the member.
    // Lists and counters that a test makes itself are not cleared here.
    std::vector<Seen> frame()
    {
        seen.clear();
        input.update();
        return seen;
    }

    // The device and registry must be declared before the dispatcher: members are built in
    // declaration order, and its constructor takes both.
    ScriptedInputDevice device;
    GameObjectRegistry registry;
    int windowCloses = 0;
    // Counts the requests to close instead of closing a window, so a test can tell one request
    // from several.
    InputDispatcher input{device, registry, [this] { ++windowCloses; }};
    std::vector<Seen> seen;
};

const std::int32_t W = sf::Keyboard::W;
const std::int32_t Up = sf::Keyboard::Up;
const std::int32_t Escape = sf::Keyboard::Escape;
const std::int32_t X = static_cast<std::int32_t>(Button::X);
} // namespace

// The kind follows from the key's state at this update and the one before: up then down is
// Pressed, down then down Held, down then up Released, up then up NotHeld. NotHeld comes at every
// idle update, not just once after the release.
TEST_F(InputDispatcherTest, KeyHeldForThreeFramesIsPressedHeldHeldThenReleasedThenNotHeld)
{
    addPlayer(0);
    input.registerKey(W, 0);
    recordKeys(0);
    const struct
    {
        bool down;
        InputEvent expected;
    } frames[] = {{true, InputEvent::Pressed},   {true, InputEvent::Held},     {true, InputEvent::Held},
                  {false, InputEvent::Released}, {false, InputEvent::NotHeld}, {false, InputEvent::NotHeld}};
    for (const auto& f : frames)
    {
        f.down ? device.press(W) : device.release(W);
        EXPECT_EQ(frame(), (std::vector<Seen>{{0, f.expected, W}}));
    }
}

// Ownership goes by order of registration. Player 1 has callbacks too, so a key shared by both
// would show as a second entry.
TEST_F(InputDispatcherTest, KeyAskedForByTwoPlayersStaysWithTheFirst)
{
    addPlayer(0);
    addPlayer(1);
    recordKeys(0);
    recordKeys(1);
    // Made after recordKeys, because registering callbacks logs as well and those lines would
    // spoil the exact comparison.
    LogCapture log;
    input.registerKey(W, 0);
    input.registerKey(W, 1);
    EXPECT_EQ(log.messages(),
              (std::vector<std::string>{"[INFO][InputManager]Registered key W",
                                        "[WARNING][InputManager]Can't register already registered key W"}));
    device.press(W);
    EXPECT_EQ(frame(), (std::vector<Seen>{{0, InputEvent::Pressed, W}}));
}

// Seven calls give six messages, since a stick registered successfully logs nothing. The first
// attempt is refused for lack of a gamepad and leaves nothing behind: the next attempt succeeds
// silently, and the third is the one told that the axis is taken.
TEST_F(InputDispatcherTest, RegistrationsLogWhatTheyDid)
{
    device.connect(0);
    // The scan must follow the connection and come before any assignment, so that the gamepad is
    // known when a player asks for one.
    input.scanControllers();
    LogCapture log;
    input.registerKeyAction(
        InputEvent::Held, [](std::int32_t) {}, 0);
    input.registerStick(Joystick::LeftStick, 1);
    input.assignController(1);
    input.registerStick(Joystick::LeftStick, 1);
    input.registerStick(Joystick::LeftStick, 1);
    input.registerButtonAction(1, InputEvent::Pressed, [](Button) {});
    input.registerStickAction(1, [](Joystick, sf::Vector2f) {});
    EXPECT_EQ(log.messages(), (std::vector<std::string>{
                                  "[INFO][InputManager]Registered action for keyboard event",
                                  "[WARNING][InputManager]Player 2 doesn't have a controller assigned!",
                                  "[INFO][InputManager]Assigned Controller 0 to player 2",
                                  "[WARNING][InputManager]Axis is already registered!",
                                  "[INFO][InputManager]Registered action for controller event",
                                  "[INFO][InputManager]Registered action for controller event",
                              }));
}

// Gamepads 0 and 2 leave a gap in the ids, so a player's index and its gamepad's id differ: player
// index 1 holds gamepad 2. The third request returns false and logs nothing.
TEST_F(InputDispatcherTest, GamepadsAreHandedOutLowestIdFirstUntilNoneIsLeft)
{
    device.connect(0);
    device.connect(2);
    ASSERT_TRUE(input.init());
    LogCapture log;
    EXPECT_TRUE(input.assignController(0));
    EXPECT_TRUE(input.assignController(1));
    EXPECT_FALSE(input.assignController(2));
    EXPECT_EQ(log.messages(), (std::vector<std::string>{"[INFO][InputManager]Assigned Controller 0 to player 1",
                                                        "[INFO][InputManager]Assigned Controller 2 to player 2"}));

    // Player 2's button is read on gamepad 2.
    addPlayer(1);
    input.registerButton(Button::X, 1);
    recordButtons(1);
    // Gamepad 0 belongs to the other player, so this press must leave player index 1 at NotHeld.
    device.pressButton(0, Button::X);
    EXPECT_EQ(frame(), (std::vector<Seen>{{1, InputEvent::NotHeld, X}}));
    device.pressButton(2, Button::X);
    EXPECT_EQ(frame(), (std::vector<Seen>{{1, InputEvent::Pressed, X}}));
    EXPECT_EQ(frame(), (std::vector<Seen>{{1, InputEvent::Held, X}}));
    device.releaseButton(2, Button::X);
    EXPECT_EQ(frame(), (std::vector<Seen>{{1, InputEvent::Released, X}}));

    // A reset hands them out afresh.
    input.resetBindings();
    // Index 2 was refused earlier and now receives gamepad 0, which shows that the reset released
    // the gamepads and did not merely drop the bindings.
    EXPECT_TRUE(input.assignController(2));
    EXPECT_TRUE(log.contains("Assigned Controller 0 to player 3"));
}

// Follows two players through no gamepad, one, none again, then two and finally a spare one. A
// refused request to assign is remembered, and later updates hand out gamepads as they appear.
TEST_F(InputDispatcherTest, GamepadsPluggedInAndOutMidMatchAreSeenAtOnce)
{
    ASSERT_TRUE(input.init());
    addPlayer(0);
    addPlayer(1);
    std::vector<std::pair<std::int32_t, sf::Vector2f>> sticks;
    for (std::int32_t player : {0, 1})
    {
        // None is connected: each player waits, keeping its button and stick for later.
        EXPECT_FALSE(input.assignController(player));
        // Accepted although there is no gamepad, because the refused request above made the player
        // a waiting one. A player who never asked is refused instead, as a later test shows.
        input.registerButton(Button::X, player);
        input.registerStick(Joystick::LeftStick, player);
        recordButtons(player);
        input.registerStickAction(player, [&sticks, player](Joystick, sf::Vector2f at) {
            sticks.push_back({player, at});
        });
        EXPECT_TRUE(input.isWaitingForGamepad(player));
    }
    // A waiting player's button reports nothing at all, not even NotHeld.
    EXPECT_EQ(frame(), (std::vector<Seen>{}));

    LogCapture log;
    device.connect(2);
    device.pressButton(2, Button::X);
    // Raw stick positions run from -100 to 100 and are divided by 100 for the callback, so this
    // arrives as 1, 0.
    device.moveLeftStick(2, 100.f, 0.f);
    // The first waiting player has it on the very update that sees it.
    EXPECT_EQ(frame(), (std::vector<Seen>{{0, InputEvent::Pressed, X}}));
    EXPECT_EQ(log.messages(), (std::vector<std::string>{"[INFO][InputManager]Gamepad 2 connected",
                                                        "[INFO][InputManager]Assigned Controller 2 to player 1"}));
    EXPECT_TRUE(input.hasGamepad(0));
    EXPECT_FALSE(input.isWaitingForGamepad(0));
    EXPECT_TRUE(input.isWaitingForGamepad(1));
    EXPECT_EQ(sticks, (std::vector<std::pair<std::int32_t, sf::Vector2f>>{{0, {1.f, 0.f}}}));
    EXPECT_EQ(input.getConnectedGamepads(), (std::set<unsigned>{2}));

    // Pulled out while pushed: the stick is let go, and the player waits again.
    log.clear();
    sticks.clear();
    device.disconnect(2);
    // Losing the gamepad sends no Released for the button that was down, while the stick does get
    // a last report at 0, 0. Code that relies on Released to end an action is not told in this
    // case.
    EXPECT_EQ(frame(), (std::vector<Seen>{}));
    EXPECT_EQ(log.messages(), (std::vector<std::string>{"[INFO][InputManager]Gamepad 2 disconnected"}));
    EXPECT_EQ(sticks, (std::vector<std::pair<std::int32_t, sf::Vector2f>>{{0, {0.f, 0.f}}}));
    EXPECT_FALSE(input.hasGamepad(0));
    EXPECT_TRUE(input.isWaitingForGamepad(0));
    EXPECT_TRUE(input.getConnectedGamepads().empty());

    // Two come back at once, on other slots: each waiting player gets one, lowest first.
    device.connect(0);
    device.connect(3);
    device.pressButton(3, Button::X);
    const auto both = frame();
    // Player index 0 gets gamepad 0, where X is up, and index 1 gets gamepad 3, where it is down.
    // The entries are counted rather than compared as a list, so their order is left open.
    EXPECT_EQ(both.size(), 2u);
    EXPECT_EQ(std::count(both.begin(), both.end(), Seen{1, InputEvent::Pressed, X}), 1);
    EXPECT_EQ(std::count(both.begin(), both.end(), Seen{0, InputEvent::NotHeld, X}), 1);
    EXPECT_TRUE(log.contains("Assigned Controller 0 to player 1"));
    EXPECT_TRUE(log.contains("Assigned Controller 3 to player 2"));

    // A gamepad nobody waits for stays free for the next to ask.
    device.connect(1);
    // This update notices the new gamepad. With nobody waiting it is given to no one, so the
    // request that follows can have it.
    frame();
    EXPECT_TRUE(input.assignController(2));
    EXPECT_TRUE(log.contains("Assigned Controller 1 to player 3"));
}

// Losing the focus makes everything read as up although the device still has it down. Keys and
// buttons then go through Released and NotHeld, and the stick reports its rest position once.
TEST_F(InputDispatcherTest, WithoutFocusEverythingIsLetGoAndEscapeDoesNothing)
{
    device.connect(0);
    input.scanControllers();
    addPlayer(0);
    addPlayer(1);
    input.registerKey(W, 0);
    recordKeys(0);
    input.assignController(1);
    input.registerButton(Button::X, 1);
    input.registerStick(Joystick::LeftStick, 1);
    recordButtons(1);
    std::vector<sf::Vector2f> sticks;
    input.registerStickAction(1, [&sticks](Joystick, sf::Vector2f at) { sticks.push_back(at); });
    device.press(W);
    device.pressButton(0, Button::X);
    device.moveLeftStick(0, 0.f, -100.f);
    frame();
    EXPECT_EQ(sticks, (std::vector<sf::Vector2f>{{0.f, -1.f}}));

    input.setFocused(false);
    // Escape stays down through both unfocused updates without closing anything. When the focus
    // returns it counts as a new press, which is the single close expected at the end.
    device.press(Escape);
    sticks.clear();
    EXPECT_EQ(frame(), (std::vector<Seen>{{0, InputEvent::Released, W}, {1, InputEvent::Released, X}}));
    EXPECT_EQ(sticks, (std::vector<sf::Vector2f>{{0.f, 0.f}}));
    EXPECT_EQ(frame(), (std::vector<Seen>{{0, InputEvent::NotHeld, W}, {1, InputEvent::NotHeld, X}}));
    EXPECT_EQ(windowCloses, 0);

    // Focus back: what is still down is pressed anew.
    input.setFocused(true);
    sticks.clear();
    EXPECT_EQ(frame(), (std::vector<Seen>{{0, InputEvent::Pressed, W}, {1, InputEvent::Pressed, X}}));
    EXPECT_EQ(sticks, (std::vector<sf::Vector2f>{{0.f, -1.f}}));
    EXPECT_EQ(windowCloses, 1);
}

TEST_F(InputDispatcherTest, PStartAndPauseAskForAPauseOncePerPress)
{
    int asked = 0;
    input.setTogglePause([&asked] { ++asked; });
    // There is no scan and no assignment here: the update finds the gamepad itself, and Start asks
    // for a pause even when no player owns the gamepad.
    device.connect(1);
    const std::int32_t P = sf::Keyboard::P;
    const std::int32_t Pause = sf::Keyboard::Pause;
    const struct
    {
        const char* what;
        std::function<void()> down, up;
        int times; // asked on a press, not again while held, not on the release
    } cases[] = {
        {"P", [&] { device.press(P); }, [&] { device.release(P); }, 1},
        {"Pause", [&] { device.press(Pause); }, [&] { device.release(Pause); }, 1},
        {"Start", [&] { device.pressButton(1, Button::Start); }, [&] { device.releaseButton(1, Button::Start); }, 1},
        {"Start of a gamepad not connected", [&] { device.pressButton(2, Button::Start); },
         [&] { device.releaseButton(2, Button::Start); }, 0},
        {"P without the focus",
         [&] {
             input.setFocused(false);
             device.press(P);
         },
         [&] {
             // The key is let go before the focus returns. One still down at that moment would
             // count as a new press and ask for a pause.
             device.release(P);
             input.setFocused(true);
         },
         0},
        {"P bound to a player",
         [&] {
             // Binding the key takes it away from pausing, even though no object exists for player
             // 0.
             input.registerKey(P, 0);
             device.press(P);
         },
         [&] {
             // The key goes up before the binding is removed, so the following update does not
             // find an unbound P that is down.
             device.release(P);
             input.resetBindings();
         },
         0},
    };
    for (const auto& c : cases)
    {
        asked = 0;
        c.down();
        // Two updates while down check that holding does not ask again, and the one after the
        // release checks that letting go does not either.
        frame();
        frame();
        c.up();
        frame();
        EXPECT_EQ(asked, c.times) << c.what;
    }
}

TEST_F(InputDispatcherTest, ButtonOfAPlayerWithoutGamepadIsRefusedRatherThanSharingGamepadZero)
{
    device.connect(0);
    input.scanControllers();
    addPlayer(0);
    addPlayer(1);
    input.assignController(0);
    input.registerButton(Button::X, 0);
    LogCapture log;
    // Player index 1 never asked for a gamepad, so unlike a waiting player it has no claim to one
    // and the button is refused.
    input.registerButton(Button::X, 1);
    EXPECT_EQ(log.messages(),
              (std::vector<std::string>{"[WARNING][InputManager]Player 2 doesn't have a controller assigned!"}));
    recordButtons(0);
    // These callbacks are there so that a button wrongly read from gamepad 0 would appear as a
    // second entry.
    recordButtons(1);
    device.pressButton(0, Button::X);
    EXPECT_EQ(frame(), (std::vector<Seen>{{0, InputEvent::Pressed, X}}));
}

TEST_F(InputDispatcherTest, SticksReportOnlyChangesAndRestInsideTheDeadZone)
{
    device.connect(0);
    input.scanControllers();
    addPlayer(0);
    input.assignController(0);
    input.registerStick(Joystick::LeftStick, 0);
    input.registerStick(Joystick::RightStick, 0);
    std::vector<std::pair<Joystick, sf::Vector2f>> reports;
    input.registerStickAction(0, [&](Joystick stick, sf::Vector2f position) { reports.push_back({stick, position}); });

    // Each row builds on the position left by the row before. At 60, 30 the stick is reported as
    // 0.6, 0.3, and staying there reports nothing. The edge of the dead zone counts as live: 25
    // gives 0.25, with no rescaling, while 24.9 gives 0. Returning to rest is itself a change and
    // is reported once, but moving about within the zone, as in the first row, is not.
    const struct
    {
        sf::Vector2f raw;
        bool reported;
        sf::Vector2f expected;
    } frames[] = {
        {{10.f, -20.f}, false, {}},
        {{60.f, 30.f}, true, {0.6f, 0.3f}},
        {{60.f, 30.f}, false, {}},
        {{10.f, 0.f}, true, {0.f, 0.f}},
        {{25.f, -25.f}, true, {0.25f, -0.25f}},
        {{24.9f, -24.9f}, true, {0.f, 0.f}},
        {{-100.f, 100.f}, true, {-1.f, 1.f}},
    };
    for (const auto& f : frames)
    {
        SCOPED_TRACE(testing::Message() << "stick at " << f.raw.x << ", " << f.raw.y);
        device.moveLeftStick(0, f.raw.x, f.raw.y);
        reports.clear();
        input.update();
        // An assertion that stops the test, because the lines below read the first element.
        ASSERT_EQ(reports.size(), f.reported ? 1u : 0u);
        if (!f.reported)
            continue;
        EXPECT_EQ(reports[0].first, Joystick::LeftStick);
        EXPECT_FLOAT_EQ(reports[0].second.x, f.expected.x);
        EXPECT_FLOAT_EQ(reports[0].second.y, f.expected.y);
    }

    // The right stick is read on the U and V axes.
    device.setAxis(0, sf::Joystick::U, 50.f);
    device.setAxis(0, sf::Joystick::V, -80.f);
    reports.clear();
    input.update();
    // The left stick still stands at -100, 100, but it has not moved, so the right stick's report
    // is the only one.
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0].first, Joystick::RightStick);
    EXPECT_FLOAT_EQ(reports[0].second.x, 0.5f);
    EXPECT_FLOAT_EQ(reports[0].second.y, -0.8f);
}

TEST_F(InputDispatcherTest, InactivePlayersKeysAreTrackedSilently)
{
    const auto player = addPlayer(0, false);
    input.registerKey(W, 0);
    recordKeys(0);
    device.press(W);
    EXPECT_TRUE(frame().empty());
    EXPECT_TRUE(frame().empty());
    player->setActive(true);
    // The key's state advanced while the player was inactive, so the first call it receives is
    // Held. The Pressed is not kept for later.
    EXPECT_EQ(frame(), (std::vector<Seen>{{0, InputEvent::Held, W}}));
}

TEST_F(InputDispatcherTest, ResetBindingsSilencesEveryCallbackAndForgetsHeldKeys)
{
    device.connect(0);
    input.scanControllers();
    addPlayer(0);
    input.registerKey(W, 0);
    recordKeys(0);
    input.assignController(0);
    input.registerButton(Button::X, 0);
    recordButtons(0);
    device.press(W);
    device.pressButton(0, Button::X);
    EXPECT_EQ(frame().size(), 2u);

    input.resetBindings();
    EXPECT_TRUE(frame().empty());

    input.registerKey(W, 0);
    recordKeys(0);
    // W was never let go, yet it is Pressed and not Held: the reset dropped the remembered state,
    // so the new binding starts as if the key had been up.
    EXPECT_EQ(frame(), (std::vector<Seen>{{0, InputEvent::Pressed, W}}));
}

TEST_F(InputDispatcherTest, PlayersAreFoundByTheirIndexWhateverTheirPlaceInTheList)
{
    // The map lists player 2 first.
    const auto second = addPlayer(1, false);
    const auto first = addPlayer(0, true);
    input.registerKey(W, 0);
    input.registerKey(Up, 1);
    recordKeys(0);
    recordKeys(1);
    device.press(W);
    device.press(Up);
    EXPECT_EQ(frame(), (std::vector<Seen>{{0, InputEvent::Pressed, W}}));

    first->setActive(false);
    second->setActive(true);
    // Activity is looked up at each update. Up was tracked for the inactive player, hence Held,
    // and W falls silent although it is still down.
    EXPECT_EQ(frame(), (std::vector<Seen>{{1, InputEvent::Held, Up}}));
}

TEST_F(InputDispatcherTest, EscapeClosesTheWindowWhetherOrNotItIsBound)
{
    addPlayer(0);
    device.press(Escape);
    frame();
    EXPECT_EQ(windowCloses, 1);

    input.registerKey(Escape, 0);
    recordKeys(0);
    // Escape has been down since before it was bound. Registering it starts its state afresh, so
    // the player gets Pressed and the window is asked to close a second time.
    EXPECT_EQ(frame(), (std::vector<Seen>{{0, InputEvent::Pressed, Escape}}));
    EXPECT_EQ(windowCloses, 2);

    device.release(Escape);
    frame();
    EXPECT_EQ(windowCloses, 2);
}

TEST_F(InputDispatcherTest, CallbackThatResetsTheBindingsEndsTheFrameWithoutHarm)
{
    device.connect(0);
    input.scanControllers();
    addPlayer(0);
    int calls = 0;
    for (const std::int32_t key : {W, Up, static_cast<std::int32_t>(sf::Keyboard::Space)})
        input.registerKey(key, 0);
    input.registerKeyAction(
        InputEvent::Pressed,
        [&](std::int32_t) {
            ++calls;
            // Runs while the dispatcher is still going through its bindings, so the update must
            // stop using them once this returns. Neither the second Pressed callback, the other
            // pressed key nor the button may be served in this update, hence a single call.
            input.resetBindings();
            input.registerKey(W, 0);
        },
        0);
    input.registerKeyAction(
        InputEvent::Pressed, [&](std::int32_t) { ++calls; }, 0);
    input.assignController(0);
    input.registerButton(Button::X, 0);
    recordButtons(0);
    device.press(W);
    device.press(Up);
    device.pressButton(0, Button::X);

    EXPECT_TRUE(frame().empty());
    EXPECT_EQ(calls, 1);
    // The new bindings hold from the next frame on: W is still owned, with no callbacks.
    EXPECT_TRUE(frame().empty());
    EXPECT_EQ(calls, 1);
}

namespace
{
// What happens to a key between two updates, as the window's events and the keyboard tell it.
enum class Between
{
    Nothing,
    Tap,           // pressed and released again: only the events tell
    TwoTaps,       // twice so
    Press,         // pressed and still down
    Release,       // let go
    Repeat,        // the keyboard repeats a held key's press
    PolledPress,   // pressed, and the update polls before the press's event comes
    LateEvents,    // the press's events come, and it is let go
    Retap,         // let go and pressed again: down at the update, as if held on
    ReleaseAndTap, // let go, then tapped
    TapUnfocused,  // a tap, and the window has no focus at the update
    LoseFocus
};
} // namespace

// A press known from events counts as down for one update even if the key is up again by then.
// Combined with the state at the previous update this gives the usual kinds: a tap after an idle
// update is Pressed, and a tap after a tap is Held.
TEST_F(InputDispatcherTest, PressesBetweenUpdatesAreLatchedForTheNextUpdateOnly)
{
    using B = Between;
    using E = InputEvent;
    const struct
    {
        const char* what;
        // Each pair gives what happens before an update and the kind that update must report.
        std::vector<std::pair<Between, E>> updates;
    } cases[] = {
        {"a tap", {{B::Tap, E::Pressed}, {B::Nothing, E::Released}, {B::Nothing, E::NotHeld}}},
        {"two taps between the same updates", {{B::TwoTaps, E::Pressed}, {B::Nothing, E::Released}}},
        {"taps before two updates in a row", {{B::Tap, E::Pressed}, {B::Tap, E::Held}, {B::Nothing, E::Released}}},
        {"a hold",
         {{B::Press, E::Pressed},
          {B::Nothing, E::Held},
          {B::Nothing, E::Held},
          {B::Release, E::Released},
          {B::Nothing, E::NotHeld}}},
        {"a hold with the keyboard's repeats",
         {{B::Press, E::Pressed}, {B::Repeat, E::Held}, {B::Release, E::Released}}},
        {"a press polled before its events came",
         {{B::PolledPress, E::Pressed}, {B::LateEvents, E::Released}, {B::Nothing, E::NotHeld}}},
        {"a hold let go and pressed again", {{B::Press, E::Pressed}, {B::Retap, E::Held}, {B::Release, E::Released}}},
        {"a tap right after a hold", {{B::Press, E::Pressed}, {B::ReleaseAndTap, E::Held}, {B::Nothing, E::Released}}},
        {"a tap without the focus, which is dropped", {{B::TapUnfocused, E::NotHeld}, {B::Nothing, E::NotHeld}}},
        {"a held key losing the focus", {{B::Press, E::Pressed}, {B::LoseFocus, E::Released}}},
    };
    addPlayer(0);
    input.registerKey(W, 0);
    recordKeys(0);
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        for (std::size_t i = 0; i < c.updates.size(); ++i)
        {
            // The focus is restored before each step, so the step after an unfocused tap shows
            // that the tap was dropped and not saved until the focus came back.
            input.setFocused(true);
            switch (c.updates[i].first)
            {
            case B::Nothing: break;
            case B::Tap: tap(W); break;
            case B::TwoTaps:
                tap(W);
                tap(W);
                break;
            case B::Press:
                // The device and the event tell of the same press, and together they must yield
                // one Pressed followed by Held.
                device.press(W);
                keyEvent(sf::Event::KeyPressed, W);
                break;
            case B::Release:
                device.release(W);
                keyEvent(sf::Event::KeyReleased, W);
                break;
            case B::Repeat: keyEvent(sf::Event::KeyPressed, W); break;
            // The event is held back until the next step, so this update learns of the press from
            // the device alone.
            case B::PolledPress: device.press(W); break;
            case B::LateEvents:
                // Here the press event describes a press already counted, so the update must give
                // Released. Taken as a new tap it would give Held, as in the case of two taps in a
                // row.
                tap(W);
                device.release(W);
                break;
            case B::Retap:
                // The device is left alone and still reads as down. The release between the two
                // updates goes unreported.
                keyEvent(sf::Event::KeyReleased, W);
                keyEvent(sf::Event::KeyPressed, W);
                break;
            case B::ReleaseAndTap:
                // The key is up at the update, as with the late events, but here a release comes
                // before the new press. That marks the press as a new one, so the update reports
                // Held and the Released follows one update later.
                device.release(W);
                keyEvent(sf::Event::KeyReleased, W);
                tap(W);
                break;
            case B::TapUnfocused:
                tap(W);
                input.setFocused(false);
                break;
            case B::LoseFocus: input.setFocused(false); break;
            }
            EXPECT_EQ(frame(), (std::vector<Seen>{{0, c.updates[i].second, W}})) << "update " << i;
        }
        // Every case ends on Released or NotHeld, so one more focused update with the key up
        // returns it to idle and the next case starts clean of the last.
        device.release(W);
        input.setFocused(true);
        frame();
    }
}

// Carries the latching of keys over to gamepad buttons and to the actions that need no binding:
// closing the window and pausing.
TEST_F(InputDispatcherTest, TapsOfGamepadButtonsEscapeAndThePauseKeysAreNotLost)
{
    int pauses = 0;
    input.setTogglePause([&pauses] { ++pauses; });
    device.connect(0);
    ASSERT_TRUE(input.init());
    addPlayer(0);
    input.assignController(0);
    input.registerButton(Button::X, 0);
    recordButtons(0);

    tapButton(0, Button::X);
    EXPECT_EQ(frame(), (std::vector<Seen>{{0, InputEvent::Pressed, X}}));
    EXPECT_EQ(frame(), (std::vector<Seen>{{0, InputEvent::Released, X}}));
    // Polled before its events came: seen once, not again for them.
    device.pressButton(0, Button::X);
    EXPECT_EQ(frame(), (std::vector<Seen>{{0, InputEvent::Pressed, X}}));
    tapButton(0, Button::X);
    device.releaseButton(0, Button::X);
    EXPECT_EQ(frame(), (std::vector<Seen>{{0, InputEvent::Released, X}}));
    // The same button of another gamepad is not this player's.
    tapButton(1, Button::X);
    EXPECT_EQ(frame(), (std::vector<Seen>{{0, InputEvent::NotHeld, X}}));

    // Each tap asks for one pause.
    for (const auto& tapIt : std::vector<std::function<void()>>{
             [&] { tap(sf::Keyboard::P); }, [&] { tap(sf::Keyboard::Pause); }, [&] { tapButton(0, Button::Start); }})
    {
        pauses = 0;
        tapIt();
        frame();
        // The second update checks that a latched tap is used up by the first and does not ask
        // again.
        frame();
        EXPECT_EQ(pauses, 1);
    }

    tap(Escape);
    frame();
    frame();
    EXPECT_EQ(windowCloses, 1);

    // Without the focus the tap is dropped, not kept for when it comes back.
    input.setFocused(false);
    tap(Escape);
    tapButton(0, Button::Start);
    frame();
    input.setFocused(true);
    frame();
    EXPECT_EQ(windowCloses, 1);
    // The counter was last zeroed before the Start tap in the loop, so it still holds that tap's
    // 1. Any more would mean the unfocused tap was kept.
    EXPECT_EQ(pauses, 1);
}

TEST_F(InputDispatcherTest, ADeviceThatReportsItsOwnPressesIsHeardAndTheWindowsGamepadEventsAreNot)
{
    ReportingDevice reporting;
    // Replaces the fixture's device, and so comes before init and the assignment. The new device
    // is a local that dies with the test body while the dispatcher lives on, so no update may run
    // after the body ends.
    input.setDevice(reporting);
    reporting.connect(0);
    ASSERT_TRUE(input.init());
    addPlayer(0);
    input.assignController(0);
    input.registerButton(Button::X, 0);
    recordButtons(0);
    int pauses = 0;
    input.setTogglePause([&pauses] { ++pauses; });

    // The window's button 2 of its pad 0 may be another pad's, or another button.
    tapButton(0, Button::X);
    tapButton(0, Button::Start);
    // The window's events for X and Start were passed in but count for nothing: the button stays
    // NotHeld and no pause is asked for.
    EXPECT_EQ(frame(), (std::vector<Seen>{{0, InputEvent::NotHeld, X}}));
    EXPECT_EQ(pauses, 0);

    // A tap the device saw between two updates counts as a press at the next one.
    reporting.report(0, Button::X, true);
    // Both reports reach the dispatcher in one poll, and the button is never set as down on the
    // device. The Pressed below can therefore come from the reports alone, and the next update,
    // with nothing to report, gives Released.
    reporting.report(0, Button::X, false);
    EXPECT_EQ(frame(), (std::vector<Seen>{{0, InputEvent::Pressed, X}}));
    EXPECT_EQ(frame(), (std::vector<Seen>{{0, InputEvent::Released, X}}));
    reporting.report(0, Button::Start, true);
    reporting.report(0, Button::Start, false);
    frame();
    EXPECT_EQ(pauses, 1);
}

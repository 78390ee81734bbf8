// The gamepads through SDL: the places of the game's buttons and axes on SDL's layout, the device
// with no pad plugged in, and the user's mapping file taken or refused. SDL runs without hardware.
#include "input/GamepadLayout.hpp"
#include "input/SdlInputDevice.hpp"
#include "support/LogCapture.hpp"

#include <gtest/gtest.h>
#include <SDL_gamecontroller.h>
#include <SDL_version.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

// Each row is checked in both directions, so two swapped entries fail even if the forward and
// backward look-ups agree with each other.
TEST(GamepadLayout, ButtonsAndAxesSitWhereSdlsLayoutNamesThem)
{
    const struct
    {
        Button button;
        int sdl;
    } buttons[] = {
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
    for (const auto& entry : buttons)
    {
        EXPECT_EQ(GamepadLayout::sdlButton(entry.button), entry.sdl) << buttonToString(entry.button);
        EXPECT_EQ(GamepadLayout::gameButton(entry.sdl), entry.button) << buttonToString(entry.button);
    }
    // Inputs with no counterpart in the game's set. INVALID (-1) and MAX (one past the last
    // button) bound SDL's enum, so gameButton must give nullopt for values that are no button at
    // all, not only for real buttons the game doesn't read.
    for (const int unread :
         {static_cast<int>(SDL_CONTROLLER_BUTTON_GUIDE), static_cast<int>(SDL_CONTROLLER_BUTTON_DPAD_UP),
          static_cast<int>(SDL_CONTROLLER_BUTTON_TOUCHPAD), static_cast<int>(SDL_CONTROLLER_BUTTON_INVALID),
          static_cast<int>(SDL_CONTROLLER_BUTTON_MAX)})
        EXPECT_EQ(GamepadLayout::gameButton(unread), std::nullopt) << unread;

    // The optional lets one table hold both outcomes: six axes have a place on SDL's layout, and
    // the two hat axes must give nullopt, not a default such as 0, which is itself a real axis
    // (LEFTX).
    const struct
    {
        sf::Joystick::Axis axis;
        std::optional<int> sdl;
    } axes[] = {
        {sf::Joystick::X, SDL_CONTROLLER_AXIS_LEFTX},
        {sf::Joystick::Y, SDL_CONTROLLER_AXIS_LEFTY},
        {sf::Joystick::U, SDL_CONTROLLER_AXIS_RIGHTX},
        {sf::Joystick::V, SDL_CONTROLLER_AXIS_RIGHTY},
        {sf::Joystick::Z, SDL_CONTROLLER_AXIS_TRIGGERLEFT},
        {sf::Joystick::R, SDL_CONTROLLER_AXIS_TRIGGERRIGHT},
        {sf::Joystick::PovX, std::nullopt},
        {sf::Joystick::PovY, std::nullopt},
    };
    for (const auto& entry : axes)
        EXPECT_EQ(GamepadLayout::sdlAxis(entry.axis), entry.sdl) << entry.axis;
}

TEST(GamepadLayout, AxisValuesSpanTheGamesRangeWithTheirSignsKept)
{
    const struct
    {
        std::int16_t sdl;
        float game;
    } values[] = {{0, 0.f}, {32767, 100.f}, {-32768, -100.f}, {-32767, -100.f}, {16384, 50.f}, {-8192, -25.f}};
    for (const auto& entry : values)
        EXPECT_NEAR(GamepadLayout::scaleAxis(entry.sdl), entry.game, 0.01f) << entry.sdl;
}

TEST(SdlInputDevice, WithNoPadNothingIsConnectedDownOrNamedBeforeOrAfterStarting)
{
    // The same checks run before and after start, because the queries must be answerable on a
    // device that hasn't been started.
    SdlInputDevice device;
    const auto expectNoPads = [&device] {
        // Ids beyond the four are asked too: the dispatcher asks only 0 ... 3, a caller may not.
        for (unsigned gamepad = 0; gamepad < gamepadSlots + 2; ++gamepad)
        {
            EXPECT_FALSE(device.isConnected(gamepad)) << gamepad;
            EXPECT_FALSE(device.isButtonDown(gamepad, Button::A)) << gamepad;
            EXPECT_EQ(device.getAxisPosition(gamepad, sf::Joystick::X), 0.f) << gamepad;
            EXPECT_EQ(device.gamepadName(gamepad), "") << gamepad;
        }
        // The first poll counts button notes, which must stay at zero. The second passes an empty
        // callback, which must be accepted as well.
        int notes = 0;
        device.pollEvents([&notes](unsigned, Button, bool) { ++notes; });
        device.pollEvents({});
        EXPECT_EQ(notes, 0);
    };
    expectNoPads();

    // The capture begins right before start, so the single expected line is the start-up line.
    LogCapture log;
    ASSERT_TRUE(device.start(""));
    EXPECT_TRUE(device.isStarted());
    ASSERT_EQ(log.messages().size(), 1u);
    // rfind with position 0 can match only at index 0, which makes this a prefix test. The minor
    // version and the mapping count vary between machines and are left open.
    EXPECT_EQ(log.messages()[0].rfind("[INFO][SdlInputDevice]Gamepads through SDL 2.", 0), 0u) << log.messages()[0];
    EXPECT_FALSE(device.readsWindowGamepads());
    expectNoPads();
}

namespace
{
// A mapping for a pad no database knows, on this system.
const std::string unknownPad = "03000000f0f00000e0e0000001000000,Test Pad,a:b0,b:b1,x:b2,y:b3,back:b6,start:b7,"
                               "leftshoulder:b4,rightshoulder:b5,leftx:a0,lefty:a1,rightx:a3,righty:a4,platform:Linux,";
// A new version of the mapping SDL knows for the Xbox 360 pad.
const std::string knownPad = "030000005e0400008e02000010010000,Mended Xbox 360 Pad,a:b0,b:b1,x:b2,y:b3,platform:Linux,";
} // namespace

TEST(SdlInputDevice, TheUsersMappingFileIsTakenOrRefusedWithOneLine)
{
    // One path serves all cases: each case overwrites the file, and it is removed after the last
    // one.
    const std::string path = testing::TempDir() + "torvane_gamecontrollerdb.txt";
    const struct
    {
        const char* what;
        std::string contents;
        std::vector<std::string> log; // the lines before the start-up line
        std::string added;            // what the start-up line says of the file
        // The rise in SDL's total over the built-in count, not the number of lines taken. The
        // mended pad is taken ("1 from") but replaces an entry SDL already has, so its rise is 0.
        int newMappings;
    } cases[] = {
        {"a new pad", "# comment\n" + unknownPad + "\r\n", {}, " (1 from " + path + ")", 1},
        {"a mended pad only", knownPad + "\n", {}, " (1 from " + path + ")", 0},
        {"another system's pad and comments",
         "# mine\n03000000aaaa0000bbbb000001000000,Mac Pad,a:b0,platform:Mac OS X,\n",
         {"[WARNING][SdlInputDevice]No gamepad mapping for Linux in " + path},
         "",
         0},
        {"garbage among mappings",
         unknownPad + "\nnot a mapping\nneither\n",
         {"[WARNING][SdlInputDevice]Line 2 of " + path +
          " is not a gamepad mapping (2 refused, 1 taken): Couldn't parse GUID from not a mapping"},
         " (1 from " + path + ")",
         1},
    };
    // SDL_GetVersion reports the library linked at run time, which can differ from the version in
    // the headers.
    SDL_version version;
    SDL_GetVersion(&version);
    const std::string sdl = std::to_string(version.major) + "." + std::to_string(version.minor) + "." +
                            std::to_string(version.patch);
    // The baseline is measured with a file that doesn't exist, while the device is still alive and
    // SDL's mapping list is loaded. The inner scope ends that device before the first case starts
    // its own.
    int builtIn = 0;
    {
        SdlInputDevice device;
        ASSERT_TRUE(device.start(path + ".missing"));
        builtIn = SDL_GameControllerNumMappings();
    }
    for (const auto& entry : cases)
    {
        // The temporary stream is destroyed at the end of this statement, which flushes and closes
        // the file before start reads it. Binary mode keeps the "\r\n" of the first case as
        // written.
        std::ofstream(path, std::ios::binary) << entry.contents;
        LogCapture log;
        // A new device per case must begin from the built-in mappings again. If the new pad of the
        // first case stayed behind, the second case would report builtIn + 1 where builtIn + 0 is
        // expected.
        SdlInputDevice device;
        ASSERT_TRUE(device.start(path)) << entry.what;
        auto expected = entry.log;
        expected.push_back("[INFO][SdlInputDevice]Gamepads through SDL " + sdl + ", " +
                           std::to_string(builtIn + entry.newMappings) + " mappings" + entry.added);
        // The whole list is compared, so a missing, extra or reordered line fails.
        EXPECT_EQ(log.messages(), expected) << entry.what;
    }
    std::remove(path.c_str());
}

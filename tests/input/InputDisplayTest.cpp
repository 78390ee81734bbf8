// The real keyboard under X: keys pressed by xdotool are seen through the device interface, and
// Escape closes the window of the running game.
#include "input/InputManager.hpp"
#include "input/SfmlInputDevice.hpp"
#include "support/ScriptedInputDevice.hpp"

#include <SFML/Graphics/RenderWindow.hpp>
#include <SFML/Window/Event.hpp>
#include <SFML/Window/Keyboard.hpp>
#include <SFML/Window/Window.hpp>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <functional>
#include <thread>

namespace
{
bool hasDisplay()
{
    const char* display = std::getenv("DISPLAY");
    return display && *display;
}

// Polls the window's events (as the game's frame does) until the condition holds or 5 s pass.
bool waitFor(sf::Window& window, const std::function<bool()>& condition)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (std::chrono::steady_clock::now() < deadline)
    {
        for (sf::Event event; window.pollEvent(event);)
        {
        }
        if (condition())
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return condition();
}

// Lets the key go even when an assertion ends the test early.
struct KeyRelease
{
    ~KeyRelease() { std::system("xdotool keyup --delay 0 a"); }
};
} // namespace

TEST(SfmlInputDeviceDisplay, SeesAKeyGoDownAndComeBackUp)
{
    if (!hasDisplay())
        GTEST_SKIP() << "needs an X display";
    sf::Window window(sf::VideoMode(64, 64), "Input test");
    SfmlInputDevice device;
    const InputDevice& keyboard = device;
    const std::int32_t a = sf::Keyboard::A;

    KeyRelease release;
    ASSERT_EQ(std::system("xdotool keydown --delay 0 a"), 0);
    EXPECT_TRUE(waitFor(window, [&] { return keyboard.isKeyDown(a); }));
    ASSERT_EQ(std::system("xdotool keyup --delay 0 a"), 0);
    EXPECT_TRUE(waitFor(window, [&] { return !keyboard.isKeyDown(a); }));
    EXPECT_FALSE(keyboard.isKeyDown(-1));
}

TEST(InputManagerDisplay, EscapeClosesTheWindowItIsHandedTheClosingOf)
{
    if (!hasDisplay())
        GTEST_SKIP() << "needs an X display";
    auto& input = InputManager::getInstance();
    InputDevice& realDevice = input.getDevice();

    ScriptedInputDevice device;
    input.setDevice(device);
    {
        // With no window handed in yet there is nothing to close, and nothing breaks.
        input.setCloseWindow({});
        device.press(sf::Keyboard::Escape);
        input.update();

        sf::RenderWindow window(sf::VideoMode(64, 64), "Escape test");
        input.setCloseWindow([&window] { window.close(); });
        device.release(sf::Keyboard::Escape);
        input.update();
        EXPECT_TRUE(window.isOpen());
        device.press(sf::Keyboard::Escape);
        input.update();
        EXPECT_FALSE(window.isOpen());
    }
    input.setCloseWindow({});
    input.setDevice(realDevice);
}

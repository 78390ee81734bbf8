/*
 * Checks which calls recreateWindow makes on a window and which size it asks for, without opening
 * a real one. RecordingWindow takes the window's place and turns each call into a line of text,
 * which the tests compare with the expected one. The tests of the size also pass in a made-up
 * desktop and room, so their results don't depend on the screen they run on.
 */
#include "states/WindowMode.hpp"

#include <SFML/System/String.hpp>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
// Records what is done to it, in order.
struct RecordingWindow
{
    // The parameters follow sf::Window::create, so the same code can drive either window; the
    // context settings are accepted but not recorded.
    void create(sf::VideoMode mode, const sf::String& title, sf::Uint32 style, const sf::ContextSettings&)
    {
        calls.push_back("create " + std::to_string(mode.width) + "x" + std::to_string(mode.height) + "x" +
                        std::to_string(mode.bitsPerPixel) + " " + title.toAnsiString() + " style " +
                        std::to_string(style));
    }
    void setFramerateLimit(unsigned limit) { calls.push_back("limit " + std::to_string(limit)); }

    std::vector<std::string> calls;
};
} // namespace

TEST(WindowMode, RecreationInEitherModeSetsTheFrameRateLimitAgain)
{
    const struct
    {
        bool fullscreen;
        // In SFML 2 style 8 is sf::Style::Fullscreen, and 7 is sf::Style::Default: title bar 1,
        // resize 2 and close 4 together.
        const char* style;
    } cases[] = {{true, "8"}, {false, "7"}};
    for (const auto& mode : cases)
    {
        Settings settings;
        settings.getFullscreen() = mode.fullscreen;
        settings.width = 1280;
        settings.height = 720;
        settings.frameRateLimit = 30;
        RecordingWindow window;

        recreateWindow(window, settings);

        // Comparing the whole list also fixes the order and rules out extra calls: the limit must
        // come after create, because creating an SFML window resets it.
        EXPECT_EQ(window.calls, (std::vector<std::string>{"create 1280x720x32 Torvane style " + std::string(mode.style),
                                                          "limit 30"}));
    }
}

TEST(WindowMode, FullScreenWithAScaledPictureOpensAtTheDesktopsSize)
{
    // Reports 24 bits while every expected string has 32: only the width and height come from the
    // desktop, and only for full screen with Letterbox.
    const auto desktop = [] { return sf::VideoMode(1366, 768, 24); };
    const struct
    {
        bool fullscreen;
        Scaling scaling;
        const char* created;
    } cases[] = {{true, Scaling::Letterbox, "create 1366x768x32 Torvane style 8"},
                 {true, Scaling::Pixels, "create 1280x720x32 Torvane style 8"},
                 {false, Scaling::Letterbox, "create 1280x720x32 Torvane style 7"}};
    for (const auto& c : cases)
    {
        Settings settings;
        settings.getFullscreen() = c.fullscreen;
        settings.scaling = c.scaling;
        settings.width = 1280;
        settings.height = 720;
        RecordingWindow window;

        // The unary plus turns the captureless lambda into a plain function pointer.
        recreateWindow(window, settings, +desktop);

        ASSERT_FALSE(window.calls.empty());
        EXPECT_EQ(window.calls[0], c.created);
    }
}

TEST(WindowMode, AWindowLargerThanTheRoomKeepsItsShapeAtTheLargestSizeThatFits)
{
    const struct
    {
        // The smaller of the two ratios scales both sides. For 1920x1080 in 1280x700 the height
        // binds: 1920 * 700 / 1080 is 1244.4, cut to 1244. For 4000x1 in 1000x1000 the height
        // would be 0.25 and is raised to 1. A size that already fits, such as 800x600, isn't
        // enlarged.
        sf::Vector2u wanted, room, fitted;
    } cases[] = {
        {{1920, 1080}, {1280, 800}, {1280, 720}}, // a handheld's screen: the width binds
        {{1920, 1080}, {1280, 700}, {1244, 700}}, // a tall panel: the height binds, rounded down
        {{1920, 1080}, {1920, 1080}, {1920, 1080}}, {{800, 600}, {1280, 720}, {800, 600}},
        {{1920, 1080}, {0, 0}, {1920, 1080}}, // no room known: as asked
        {{4000, 1}, {1000, 1000}, {1000, 1}}, // never less than a pixel
    };
    for (const auto& c : cases)
        EXPECT_EQ(fitWithin(c.wanted, c.room), c.fitted) << c.wanted.x << "x" << c.wanted.y;

    // Only a window is shrunk; full screen takes the screen as before.
    const auto desktop = [] { return sf::VideoMode(1280, 800, 24); };
    for (const bool fullscreen : {false, true})
    {
        Settings settings;
        settings.getFullscreen() = fullscreen;
        settings.scaling = Scaling::Pixels;
        settings.width = 1920;
        settings.height = 1080;
        RecordingWindow window;
        recreateWindow(window, settings, +desktop, {1280, 800});
        ASSERT_FALSE(window.calls.empty());
        EXPECT_EQ(window.calls[0],
                  fullscreen ? "create 1920x1080x32 Torvane style 8" : "create 1280x720x32 Torvane style 7");
        // The shrunken size goes to the window only; the settings keep the width that was asked
        // for.
        EXPECT_EQ(settings.width, 1920);
    }
}

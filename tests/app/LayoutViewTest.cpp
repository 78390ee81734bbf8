/*
 * Checks how layoutView places a 1920 x 1080 layout in windows of different shapes, in two scaling
 * modes. No window is opened: each test asks for a view for a given window size and works on the
 * numbers. For Letterbox, the windowPoint helper carries the layout's corners through the view and
 * its viewport into window pixels, which are compared with a table of rectangles. For Pixels, the
 * view's own fields are compared directly.
 */
#include "app/LayoutView.hpp"

#include <gtest/gtest.h>

namespace
{
// Where a point of the layout lands in the window, as the view's viewport places it.
sf::Vector2f windowPoint(const sf::View& view, sf::Vector2u window, sf::Vector2f layoutPoint)
{
    // The viewport is in fractions of the window, so it is multiplied by the window size to get
    // pixels.
    const sf::FloatRect port = view.getViewport();
    const sf::Vector2f size(static_cast<float>(window.x), static_cast<float>(window.y));
    // A view stores its centre, so half the size is taken off to find the layout point at the
    // viewport's upper left.
    const sf::Vector2f topLeft = view.getCenter() - view.getSize() / 2.f;
    return {port.left * size.x + (layoutPoint.x - topLeft.x) / view.getSize().x * port.width * size.x,
            port.top * size.y + (layoutPoint.y - topLeft.y) / view.getSize().y * port.height * size.y};
}
} // namespace

TEST(LayoutView, LetterboxFitsTheWholeLayoutCentredBetweenBars)
{
    const struct
    {
        sf::Vector2u window;
        sf::FloatRect shown; // in window pixels
    } cases[] = {
        {{1920, 1080}, {0.f, 0.f, 1920.f, 1080.f}},
        {{1280, 720}, {0.f, 0.f, 1280.f, 720.f}},
        {{2560, 1440}, {0.f, 0.f, 2560.f, 1440.f}},
        {{960, 540}, {0.f, 0.f, 960.f, 540.f}},
        // Wider than the layout: bars left and right. Taller: bars above and below.
        {{1400, 700}, {77.78f, 0.f, 1244.44f, 700.f}},
        {{1280, 1024}, {0.f, 152.f, 1280.f, 720.f}},
        {{1366, 768}, {0.33f, 0.f, 1365.33f, 768.f}},
    };
    // For 1400 x 700 the tighter ratio is 700 / 1080 = 0.648, so the width is 1920 * 0.648 =
    // 1244.44 and each bar is (1400 - 1244.44) / 2 = 77.78.
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.window.x << " x " << c.window.y);
        const sf::View view = layoutView(Scaling::Letterbox, c.window);
        // The visible part of the layout stays the same for each window; the bars may come only
        // from the viewport.
        EXPECT_EQ(view.getSize(), sf::Vector2f(1920.f, 1080.f));
        const sf::Vector2f topLeft = windowPoint(view, c.window, {0.f, 0.f});
        const sf::Vector2f bottomRight = windowPoint(view, c.window, {1920.f, 1080.f});
        // The table is rounded to two decimals, hence the tolerance of a hundredth of a pixel.
        EXPECT_NEAR(topLeft.x, c.shown.left, 0.01f);
        EXPECT_NEAR(topLeft.y, c.shown.top, 0.01f);
        EXPECT_NEAR(bottomRight.x - topLeft.x, c.shown.width, 0.01f);
        EXPECT_NEAR(bottomRight.y - topLeft.y, c.shown.height, 0.01f);
    }
}

TEST(LayoutView, PixelsShowOneUnitPerPixelFromTheCorner)
{
    for (const sf::Vector2u window : {sf::Vector2u(800, 600), sf::Vector2u(1920, 1080), sf::Vector2u(2560, 1440)})
    {
        const sf::View view = layoutView(Scaling::Pixels, window);
        // A centre at half the size puts layout point (0, 0) in the window's upper left corner.
        EXPECT_EQ(view.getCenter(), sf::Vector2f(window) / 2.f);
        EXPECT_EQ(view.getSize(), sf::Vector2f(window));
        EXPECT_EQ(view.getViewport(), sf::FloatRect(0.f, 0.f, 1.f, 1.f));
    }
}

// Widgets drawn into an off-screen target; needs a display for the OpenGL context.
#include "GuiEvents.hpp"

#include "gui/BitmapButton.hpp"
#include "gui/Font.hpp"
#include "gui/Group.hpp"
#include "gui/Gui.hpp"
#include "gui/KeyCap.hpp"
#include "gui/Label.hpp"
#include "gui/Picture.hpp"
#include "gui/Renderers.hpp"
#include "gui/Texture.hpp"
#include "support/LogCapture.hpp"
#include "support/SourceFonts.hpp"

#include <SFML/Graphics/Image.hpp>
#include <SFML/Graphics/RenderTexture.hpp>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <limits>

namespace
{
using namespace guitest;

// The tests that need a working regular face take this path, since one test below points the font
// paths at files that do not exist.
const char* const regularFont = SourceFonts::regular;

class GuiDisplay : public ::testing::Test
{
protected:
    // EXPECT rather than ASSERT, which does not compile in a constructor. The target is created
    // before the gui receives it, and its 320 by 240 pixels bound the coordinates used in the
    // tests below.
    GuiDisplay()
    {
        folder = std::filesystem::path(::testing::TempDir()) / "torvane_gui_display";
        std::filesystem::create_directories(folder);
        EXPECT_TRUE(target.create(320, 240));
        gui.setTarget(target);
    }

    // Goes through a PNG on disk because the texture is loaded from a path. A second call with the
    // same name overwrites the first file, so images used together in one test need different
    // names.
    gui::Texture makeTexture(const std::string& name, unsigned width, unsigned height, sf::Color color)
    {
        sf::Image image;
        image.create(width, height, color);
        const std::string path = (folder / (name + ".png")).string();
        EXPECT_TRUE(image.saveToFile(path));
        return gui::Texture(path);
    }

    // Draws one frame and copies it back to main memory, so an image kept by a test does not
    // change with later frames. The clear to black matters because litArea takes black for empty,
    // and display() must come before the copy since SFML updates the target's texture there.
    sf::Image render()
    {
        target.clear(sf::Color::Black);
        gui.draw();
        target.display();
        return target.getTexture().copyToImage();
    }

    // The bounding box of every pixel that is not black.
    static sf::IntRect litArea(const sf::Image& image)
    {
        // The starting values lie outside any image, so the first lit pixel replaces all four. If
        // none is found, right stays -1 and the result is the empty rectangle.
        int left = std::numeric_limits<int>::max();
        int top = left;
        int right = -1;
        int bottom = -1;
        for (unsigned y = 0; y < image.getSize().y; ++y)
            for (unsigned x = 0; x < image.getSize().x; ++x)
                if (image.getPixel(x, y) != sf::Color::Black)
                {
                    left = std::min(left, static_cast<int>(x));
                    top = std::min(top, static_cast<int>(y));
                    right = std::max(right, static_cast<int>(x));
                    bottom = std::max(bottom, static_cast<int>(y));
                }
        // Both edges are inclusive, hence the + 1: lit columns 5 to 34 give a width of 34 - 5 + 1
        // = 30.
        return right < 0 ? sf::IntRect() : sf::IntRect(left, top, right - left + 1, bottom - top + 1);
    }

    SourceFonts fonts;
    std::filesystem::path folder;
    sf::RenderTexture target;
    // Declared after the target it draws to, so it is destroyed first and does not outlive that
    // target.
    gui::Gui gui;
};

// The styled button covers x 10 to 203 and y 10 to 105, the plain one x 10 to 106 and y 150 to
// 197. The probe (100, 50) therefore lies in the first, (50, 170) in the second, and (300, 230) in
// neither.
TEST_F(GuiDisplay, StyledButtonShowsItsHoverImageOnlyWhileHovered)
{
    const auto normal = makeTexture("normal", 97, 48, sf::Color::Red);
    const auto hover = makeTexture("hover", 97, 48, sf::Color::Green);
    auto styled = gui::BitmapButton::create();
    styled->getRenderer()->setTexture(normal);
    styled->getRenderer()->setTextureHover(hover);
    styled->getRenderer()->setBorderColor(sf::Color::Transparent);
    styled->getRenderer()->setBackgroundColor(sf::Color::Transparent);
    styled->setPosition(10, 10);
    // Twice the 97 by 48 image, so the image has to be stretched to fill the button.
    styled->setSize(194, 96);
    gui.add(styled);
    auto plain = gui::BitmapButton::create();
    plain->getRenderer()->setTexture(normal);
    plain->setPosition(10, 150);
    gui.add(plain);
    // Without a setSize call the button takes the size of its texture.
    EXPECT_EQ(plain->getSize(), sf::Vector2f(97, 48));

    sf::Image image = render();
    // The texture is opaque red, so a black corner pixel shows that the image stops short of the
    // edge and leaves room for the border, even a transparent one.
    EXPECT_EQ(image.getPixel(100, 50), sf::Color::Red);
    EXPECT_EQ(image.getPixel(10, 10), sf::Color::Black) << "no border around a styled button";
    EXPECT_NE(image.getPixel(10, 150), sf::Color::Black) << "an unstyled button has a border";
    EXPECT_NE(image.getPixel(10, 150), sf::Color::Red);

    gui.handleEvent(mouseMove(100, 50));
    image = render();
    EXPECT_EQ(image.getPixel(100, 50), sf::Color::Green);
    EXPECT_EQ(image.getPixel(10, 10), sf::Color::Black);
    EXPECT_EQ(image.getPixel(50, 170), sf::Color::Red) << "only the hovered button changes";

    // Away from both buttons, so the normal image has to return.
    gui.handleEvent(mouseMove(300, 230));
    EXPECT_EQ(render().getPixel(100, 50), sf::Color::Red);
}

TEST_F(GuiDisplay, LabelDrawsItsTextInsideItsAlignedArea)
{
    auto label = gui::Label::create("1324");
    label->setTextSize(30);
    label->getRenderer()->setTextColor(sf::Color::White);
    label->getRenderer()->setBackgroundColor(sf::Color::Transparent);
    label->getRenderer()->setBorderColor(sf::Color::Transparent);
    label->setPosition(20, 20);
    gui.add(label);

    // Measured before any fixed size is set. The padding check further down compares against this
    // height.
    const sf::Vector2f autoSize = label->getSize();
    EXPECT_GT(autoSize.x, 40.f);
    EXPECT_GT(autoSize.y, 30.f);
    sf::IntRect lit = litArea(render());
    ASSERT_GT(lit.width, 0);
    EXPECT_GE(lit.left, 20);
    EXPECT_GE(lit.top, 20);
    // The cast drops the fraction of the automatic size, so one extra pixel is allowed: a width of
    // 60.7 becomes 60, and text may still reach into the next pixel.
    EXPECT_LE(lit.left + lit.width, 20 + static_cast<int>(autoSize.x) + 1);
    EXPECT_LE(lit.top + lit.height, 20 + static_cast<int>(autoSize.y) + 1);

    // Right and centre alignment inside a fixed size.
    label->setSize(300, 200);
    label->setPosition(0, 0);
    label->setHorizontalAlignment(gui::Label::HorizontalAlignment::Right);
    label->setVerticalAlignment(gui::Label::VerticalAlignment::Center);
    lit = litArea(render());
    // The area is 300 wide and 200 high from the origin. Right-aligned text must end by x = 300,
    // and centred text must stay in a band of 20 pixels on either side of y = 100.
    EXPECT_GT(lit.left, 200);
    EXPECT_LE(lit.left + lit.width, 300);
    EXPECT_GT(lit.top, 80);
    EXPECT_LT(lit.top + lit.height, 120);

    // Padding moves the text and grows the automatic size.
    label->setAutoSize(true);
    label->setHorizontalAlignment(gui::Label::HorizontalAlignment::Left);
    label->setVerticalAlignment(gui::Label::VerticalAlignment::Top);
    // Measured again because the label has moved to (0, 0) since the first frame.
    const int topWithoutPadding = litArea(render()).top;
    // The second value is the top padding: five more pixels of height, and text that starts five
    // pixels lower.
    label->getRenderer()->setPadding({0, 5, 0, 0});
    EXPECT_FLOAT_EQ(label->getSize().y, autoSize.y + 5.f);
    EXPECT_EQ(litArea(render()).top, topWithoutPadding + 5);

    // Bold text uses the wider bold face.
    const float regularWidth = label->getSize().x;
    label->getRenderer()->setTextStyle(sf::Text::Bold);
    EXPECT_GT(label->getSize().x, regularWidth);
}

// In the first case both faces name the same missing file, so nothing is drawn and the label has
// no width. In the second only the bold file is missing, and the bold text is drawn with the
// regular face. Either way one error is logged.
TEST_F(GuiDisplay, MissingFontFileLogsOnceAndBoldFallsBackToTheRegularFace)
{
    struct Case
    {
        bool regularMissing;
        bool textDrawn;
    };
    for (const Case c : {Case{true, false}, Case{false, true}})
    {
        SCOPED_TRACE(c.regularMissing ? "both faces missing" : "bold face missing");
        // A new name each time: a file that failed once is not tried again.
        static int run = 0;
        const std::string missing = (folder / ("NoSuchFont" + std::to_string(run++) + ".ttf")).string();
        gui::Font::setPath(gui::Font::Regular, c.regularMissing ? missing : regularFont);
        gui::Font::setPath(gui::Font::Bold, missing);
        // The label of the previous case would otherwise still be drawn and counted by litArea.
        gui.removeAllWidgets();
        auto label = gui::Label::create("1324");
        label->getRenderer()->setTextColor(sf::Color::White);
        label->getRenderer()->setTextStyle(sf::Text::Bold);
        gui.add(label);

        // Capturing starts after the label is set up, so the single expected message has to come
        // from the drawing and measuring below. The second render and the getSize call show that a
        // failed file does not log again.
        LogCapture log;
        EXPECT_EQ(litArea(render()).width > 0, c.textDrawn);
        render();
        EXPECT_EQ(label->getSize().x > 0.f, c.textDrawn);
        EXPECT_EQ(log.messages(), (std::vector<std::string>{"[ERROR][Font]Couldn't load font at: " + missing}));
    }
}

TEST_F(GuiDisplay, PictureHasItsImageSizeUntilResized)
{
    const auto texture = makeTexture("portrait", 30, 20, sf::Color::Blue);
    auto picture = gui::Picture::create(texture);
    picture->setPosition(5, 5);
    gui.add(picture);
    EXPECT_EQ(picture->getSize(), sf::Vector2f(30, 20));
    EXPECT_EQ(litArea(render()), sf::IntRect(5, 5, 30, 20));

    // 30 by 20 times 1.5 is 45 by 30, and the drawn area must grow with the widget.
    picture->setSize(picture->getSize() * 1.5f);
    EXPECT_EQ(litArea(render()), sf::IntRect(5, 5, 45, 30));

    // A renderer texture given later sizes an unsized picture too.
    auto later = gui::Picture::create();
    later->getRenderer()->setTexture(texture);
    EXPECT_EQ(later->getSize(), sf::Vector2f(30, 20));
}

TEST_F(GuiDisplay, MissingImageLogsOnceAndDrawsNothing)
{
    const std::string missing = (folder / "missing.png").string();
    // Must exist before the texture is built, because the load error is logged by the constructor.
    // The picture and the button then share the failed texture without adding a message.
    LogCapture log;
    const gui::Texture texture(missing);
    EXPECT_FALSE(texture.isLoaded());
    auto picture = gui::Picture::create(texture);
    auto button = gui::BitmapButton::create();
    button->getRenderer()->setTexture(texture);
    gui.add(picture);
    gui.add(button);
    EXPECT_EQ(picture->getSize(), sf::Vector2f(0, 0));
    // The button has its default border but neither a size nor an image to take one from, so not
    // even the border appears.
    EXPECT_EQ(litArea(render()), sf::IntRect());
    EXPECT_EQ(log.messages(), (std::vector<std::string>{"[ERROR][Texture]Couldn't load texture at: " + missing}));
}

TEST_F(GuiDisplay, MouseAndPercentagesGoThroughTheTargetView)
{
    // The view spans twice the target in both directions, so one target pixel is two view units.
    // It is set after the constructor's setTarget call, so the gui cannot rely on the view it was
    // first given.
    target.setView(sf::View(sf::FloatRect(0, 0, 640, 480)));
    auto group = gui::Group::create();
    gui.add(group);
    EXPECT_EQ(group->getSize(), sf::Vector2f(640, 480));

    int presses = 0;
    auto button = gui::BitmapButton::create();
    button->setPosition(300, 220);
    button->setSize(40, 40);
    button->onPress([&presses] { ++presses; });
    group->add(button);
    // Pixel (160, 120) becomes (320, 240) in the view, inside the button at 300 to 340 by 220 to
    // 260. Taken as view units, the same numbers would miss it.
    gui.handleEvent(press(160, 120));
    gui.handleEvent(release(160, 120));
    EXPECT_EQ(presses, 1);
    // Drawing uses the same view, so the button shows up at the pixel where it was clicked.
    EXPECT_NE(render().getPixel(160, 120), sf::Color::Black);
}
} // namespace

TEST_F(GuiDisplay, EveryKeyCaptionFitsItsCapAndIsCentred)
{
    auto cap = gui::KeyCap::create();
    cap->setPosition(100, 100);
    cap->setSize(48, 46);
    gui.add(cap);
    // The face is relative to the cap's corner, which is why the checks below add 100, the cap's
    // position.
    const sf::FloatRect face = gui::KeyCap::faceOf({48.f, 46.f});
    // Draws the cap on white and takes pixels with a red value below 128 as the caption. The scan
    // starts ten pixels before the cap at (100, 100) and ends past its far edges, so a caption
    // that spills over the cap is seen too.
    const auto check = [&](const std::string& what) {
        SCOPED_TRACE(what);
        target.clear(sf::Color::White);
        gui.draw();
        target.display();
        const sf::Image image = target.getTexture().copyToImage();
        int left = 1000, top = 1000, right = -1, bottom = -1;
        for (int y = 90; y < 160; ++y)
            for (int x = 90; x < 160; ++x)
                if (image.getPixel(static_cast<unsigned>(x), static_cast<unsigned>(y)).r < 128)
                {
                    left = std::min(left, x);
                    top = std::min(top, y);
                    right = std::max(right, x);
                    bottom = std::max(bottom, y);
                }
        // Leaves only the lambda, so the remaining captions are still checked. Going on would work
        // with the starting values 1000 and -1.
        ASSERT_GE(right, 0) << "nothing drawn";
        EXPECT_GE(left, 100 + face.left);
        EXPECT_GE(top, 100 + face.top);
        EXPECT_LE(right, 100 + face.left + face.width);
        EXPECT_LE(bottom, 100 + face.top + face.height);
        // The + 1 counts the last pixel's full width: columns 110 to 137 give (110 + 137 + 1) / 2
        // - 100 = 24, the middle of a cap 48 wide.
        const float middleX = (left + right + 1) / 2.f - 100.f;
        const float middleY = (top + bottom + 1) / 2.f - 100.f;
        EXPECT_NEAR(middleX, face.left + face.width / 2.f, 1.5f);
        EXPECT_NEAR(middleY, face.top + face.height / 2.f, 1.5f);
    };
    for (std::int32_t key = 0; key < 101; ++key)
    {
        cap->setKey(key);
        check(cap->getCaption().toAnsiString());
    }
    // The text shown while the cap waits for a key has to fit as well.
    cap->startCapture();
    check("waiting");
}

// The buttons have no texture and are otherwise transparent, so whatever lights up is the focus
// ring.
TEST_F(GuiDisplay, TheFocusedWidgetIsRingedAndNothingElse)
{
    auto first = gui::BitmapButton::create();
    first->setPosition(20, 20);
    first->setSize(60, 30);
    auto second = gui::BitmapButton::create();
    second->setPosition(20, 120);
    second->setSize(60, 30);
    for (const auto& button : {first, second})
    {
        button->getRenderer()->setBorderColor(sf::Color::Transparent);
        button->getRenderer()->setBackgroundColor(sf::Color::Transparent);
        gui.add(button);
    }
    EXPECT_EQ(litArea(render()), sf::IntRect()) << "no ring before the arrows are used";

    // The first arrow press focuses the first button. Its ring reaches four pixels beyond the 60
    // by 30 button on each side: 20 - 4 = 16, 60 + 8 = 68 and 30 + 8 = 38.
    gui.handleEvent(keyPress(sf::Keyboard::Down));
    // Around the first button, a few pixels out.
    EXPECT_EQ(litArea(render()), sf::IntRect(16, 16, 68, 38));
    // The exact box also shows that the first ring is gone, since otherwise the lit area would
    // still begin at y = 16.
    gui.handleEvent(keyPress(sf::Keyboard::Down));
    EXPECT_EQ(litArea(render()), sf::IntRect(16, 116, 68, 38));
}

/*
 * Shows a key's short name on a picture of a key cap and, once pressed, waits for the next key. A
 * click or activate sets capturing; capturesKeys then makes the GUI send its keys to keyPressed,
 * which emits the chosen one or cancels. The cap does not take over the chosen key itself: whoever
 * listens to onKeyChosen has to call setKey for the caption to change.
 */
#include "gui/KeyCap.hpp"

#include "base/Debug.hpp"
#include "base/KeyNames.hpp"
#include "gui/Drawing.hpp"
#include "gui/Font.hpp"
#include "gui/Renderers.hpp"

#include <SFML/Graphics/RenderTarget.hpp>
#include <SFML/Graphics/Text.hpp>
#include <SFML/Window/Keyboard.hpp>

#include <cmath>
#include <cstring>

namespace gui
{
namespace
{
struct Short
{
    const char* name;
    const char* caption;
};
// Names too long for a cap, and punctuation better shown as itself.
const Short shortCaptions[] = {
    {"Escape", "Esc"},      {"LControl", "L Ctrl"}, {"LShift", "L Shift"}, {"LAlt", "L Alt"},    {"LSystem", "L Sys"},
    {"RControl", "R Ctrl"}, {"RShift", "R Shift"},  {"RAlt", "R Alt"},     {"RSystem", "R Sys"}, {"LBracket", "["},
    {"RBracket", "]"},      {"Semicolon", ";"},     {"Comma", ","},        {"Period", "."},      {"Quote", "'"},
    {"Slash", "/"},         {"Backslash", "\\"},    {"Tilde", "~"},        {"Equal", "="},       {"Hyphen", "-"},
    {"Backspace", "Bksp"},  {"PageUp", "PgUp"},     {"PageDown", "PgDn"},  {"Insert", "Ins"},    {"Delete", "Del"},
    {"Add", "Num +"},       {"Subtract", "Num -"},  {"Multiply", "Num *"}, {"Divide", "Num /"},  {"Enter", "Enter"},
};

const sf::Color captionColor = sf::Color::Black;
const sf::Color waitingColor(20, 40, 110);
const sf::Color waitingFace(255, 194, 58, 150);

// Used both for measuring and for drawing, so the two agree. Without the bold font the text has no
// font, which is why the callers test for it first.
sf::Text captionText(const sf::String& text, unsigned size)
{
    sf::Text shown;
    if (const sf::Font* font = Font::get(Font::Bold))
        shown.setFont(*font);
    shown.setString(text);
    shown.setCharacterSize(size);
    return shown;
}
} // namespace

const char* const KeyCap::waitingCaption = "press\na key";

KeyCap::KeyCap() : Widget(std::make_unique<PictureRenderer>()) {}

std::shared_ptr<KeyCap> KeyCap::create() { return std::make_shared<KeyCap>(); }

void KeyCap::setTexture(const Texture& texture) { static_cast<PictureRenderer*>(ownRenderer())->setTexture(texture); }

void KeyCap::setKey(std::int32_t value)
{
    key = value;
    caption = captionOf(value);
}

// The table goes first, then the two rules for digits; any other name is shown as it is.
sf::String KeyCap::captionOf(std::int32_t code)
{
    const std::string name = keyName(code);
    for (const Short& entry : shortCaptions)
        if (name == entry.name)
            return entry.caption;
    // "Num8" is the 8 above the letters; "Numpad8" the one on the keypad.
    if (name.rfind("Numpad", 0) == 0)
        return "Num " + name.substr(6);
    // The length limits this to "Num" and one character: "Num8" gives "8", while a longer name
    // beginning with "Num" stays whole.
    if (name.size() == 4 && name.rfind("Num", 0) == 0)
        return name.substr(3);
    return name;
}

sf::FloatRect KeyCap::faceOf(sf::Vector2f size)
{
    // The cap's top face: 4 pixels in from either side, from the top down to the cap's front.
    const float sx = size.x / 48.f;
    const float sy = size.y / 46.f;
    // At 48 x 46 the face runs from 5 to 43 across and from 3 to 37 down; at 96 x 92 each number
    // doubles.
    return {5.f * sx, 3.f * sy, 38.f * sx, 34.f * sy};
}

const sf::String& KeyCap::shownText() const
{
    // Static, because the function returns a reference that must outlive the call.
    static const sf::String waiting(waitingCaption);
    return capturing ? waiting : caption;
}

// Tries the sizes from 20 down to 8 and returns 7 untested, so a very long caption may still stand
// out of the face. The extent is measured from the text's origin, including the bounds' offset.
// Without a font there is nothing to measure and the largest size is returned.
unsigned KeyCap::getCaptionSize() const
{
    const sf::FloatRect face = faceOf(getSize());
    const sf::String& text = shownText();
    if (!Font::get(Font::Bold))
        return maxTextSize;
    for (unsigned size = maxTextSize; size > minTextSize; --size)
    {
        const sf::FloatRect bounds = captionText(text, size).getLocalBounds();
        if (bounds.left + bounds.width <= face.width && bounds.top + bounds.height <= face.height)
            return size;
    }
    return minTextSize;
}

void KeyCap::startCapture() { capturing = true; }

void KeyCap::cancelCapture() { capturing = false; }

// Returns false while idle, so that the GUI goes on to treat the key as navigation or a press.
// While capturing every key is used up, and Escape can never be the chosen one.
bool KeyCap::keyPressed(std::int32_t pressed)
{
    if (!capturing)
        return false;
    if (pressed == sf::Keyboard::Escape)
    {
        cancelCapture();
        return true;
    }
    if (keyName(pressed).empty())
    {
        // A key SFML cannot name (a media key, a layout's extra key) cannot be stored.
        Debug::log<KeyCap>("That key has no name the settings can store; press another", Warning);
        // The capture stays on, so the next key gets its chance.
        return true;
    }
    // Cleared before the signal, so that a listener sees the cap idle and a capture it starts
    // itself is not undone afterwards.
    capturing = false;
    onKeyChosen.emit(pressed);
    return true;
}

void KeyCap::leftMouseReleased(sf::Vector2f)
{
    if (!mouseDown)
        return;
    // Only a release that ends a press held by this widget starts the wait; the flag is cleared so
    // that a second release does nothing.
    mouseDown = false;
    startCapture();
}

void KeyCap::loseFocus()
{
    Widget::loseFocus();
    cancelCapture();
}

void KeyCap::draw(sf::RenderTarget& target, sf::RenderStates states) const
{
    const sf::Vector2f size = getSize();
    drawing::drawTexture(target, states, {0.f, 0.f, size.x, size.y}, look().getTexture("Texture"));
    const sf::FloatRect face = faceOf(size);
    // The waiting colour is translucent and lies between picture and caption, so the cap shows
    // through and the text stays on top.
    if (capturing)
        drawing::fillRect(target, states, face, waitingFace);
    if (!Font::get(Font::Bold))
        return;
    sf::Text text = captionText(shownText(), getCaptionSize());
    text.setFillColor(capturing ? waitingColor : captionColor);
    const sf::FloatRect bounds = text.getLocalBounds();
    // Centred on the face by the glyphs' own box, on whole pixels to keep them sharp.
    const float x = face.left + (face.width - bounds.width) / 2.f - bounds.left;
    // The glyph box starts below the text's origin, so its offset is taken off. With a box of top
    // 4 and height 10, y is 3 + 12 - 4 = 11; the glyphs then fill 15 to 25 and leave 12 above and
    // below within the face.
    const float y = face.top + (face.height - bounds.height) / 2.f - bounds.top;
    states.transform.translate(std::round(x), std::round(y));
    target.draw(text, states);
}
} // namespace gui

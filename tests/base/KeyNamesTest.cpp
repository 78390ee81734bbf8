/*
 * Checks the tables that turn key names into SFML key codes and back, and the names of the gamepad
 * buttons. A sample of names is compared with SFML's enumerators, then a sweep over a range of
 * codes shows that both directions agree and that no key is left out. The remaining tests fix what
 * happens outside the tables: a lookup gives an empty optional or an empty string, depending on
 * the function.
 */
#include "base/KeyNames.hpp"

#include <SFML/Window/Keyboard.hpp>

#include <gtest/gtest.h>

#include <climits>

TEST(KeyNames, NamesMapToSfmlKeyCodes)
{
    // Takes keys from each group, with the first and last of the letters, digits, numpad and
    // function keys, where a table shifted by one would show.
    const std::pair<const char*, sf::Keyboard::Key> cases[] = {
        {"A", sf::Keyboard::A},
        {"Z", sf::Keyboard::Z},
        {"Num0", sf::Keyboard::Num0},
        {"Num9", sf::Keyboard::Num9},
        {"Escape", sf::Keyboard::Escape},
        {"Menu", sf::Keyboard::Menu},
        {"Semicolon", sf::Keyboard::Semicolon},
        {"Hyphen", sf::Keyboard::Hyphen},
        {"Space", sf::Keyboard::Space},
        {"Tab", sf::Keyboard::Tab},
        {"PageUp", sf::Keyboard::PageUp},
        {"Delete", sf::Keyboard::Delete},
        {"Add", sf::Keyboard::Add},
        {"Divide", sf::Keyboard::Divide},
        {"Left", sf::Keyboard::Left},
        {"Down", sf::Keyboard::Down},
        {"Numpad0", sf::Keyboard::Numpad0},
        {"Numpad9", sf::Keyboard::Numpad9},
        {"F1", sf::Keyboard::F1},
        {"F15", sf::Keyboard::F15},
        {"Pause", sf::Keyboard::Pause},
    };
    for (const auto& [name, code] : cases)
        EXPECT_EQ(stringToKey(name), static_cast<std::int32_t>(code)) << name;
    // Plain numbers this time: the comparisons above would still hold if SFML's enumerators and
    // the table moved together.
    EXPECT_EQ(stringToKey("Hyphen"), 56);
    EXPECT_EQ(stringToKey("Semicolon"), 48);
    EXPECT_EQ(keyToString(57), "Space");
    EXPECT_EQ(keyToString(100), "Pause");
}

TEST(KeyNames, EveryCodeOfTheTableRoundTrips)
{
    int named = 0;
    // Starts below zero and runs well past the last key, so that a name given to a code outside
    // the table is counted too.
    for (std::int32_t code = -10; code < 200; ++code)
    {
        const auto name = keyToString(code);
        if (!name)
            continue;
        ++named;
        // Two codes sharing a name would fail here, as the name can lead back to only one of them.
        EXPECT_EQ(stringToKey(*name), code) << *name;
        EXPECT_EQ(keyName(code), *name);
    }
    // The round trip alone would pass with keys missing; the count makes sure that all 101 are
    // named.
    EXPECT_EQ(named, 101);
    EXPECT_EQ(named, sf::Keyboard::KeyCount);
}

TEST(KeyNames, LookupsAreStrict)
{
    // SFML's deprecated aliases and its two sentinels are not key names here.
    for (const char* name : {"", "a", "space", "SPACE", " Space", "Space ", "num0", "f1", "Dash", "Return", "BackSpace",
                             "SemiColon", "Unknown", "KeyCount"})
        EXPECT_FALSE(stringToKey(name).has_value()) << '"' << name << '"';
    // The length of 6 keeps the zero byte in the string. A comparison that stopped at the zero
    // would take this for "Space".
    EXPECT_FALSE(stringToKey(std::string("Space\0", 6)).has_value());
    // -1 is SFML's Unknown and 101 its KeyCount, the first code past Pause at 100; the extremes of
    // int must not index the table either.
    for (std::int32_t code : {-1, 101, 102, INT_MIN, INT_MAX})
    {
        EXPECT_FALSE(keyToString(code).has_value()) << code;
        EXPECT_EQ(keyName(code), "") << code;
    }
}

TEST(KeyNames, ButtonNames)
{
    const std::pair<Button, const char*> cases[] = {
        {Button::A, "A"},
        {Button::B, "B"},
        {Button::X, "X"},
        {Button::Y, "Y"},
        {Button::LeftButton, "LeftButton"},
        {Button::RightButton, "RightButton"},
        {Button::Back, "Back"},
        {Button::Start, "Start"},
        {Button::LeftStick, "LeftStick"},
        {Button::RightStick, "RightStick"},
    };
    // Counts along with the rows, so their order matters: A must be 0 and RightStick 9.
    std::int32_t value = 0;
    for (const auto& [button, name] : cases)
    {
        EXPECT_EQ(static_cast<std::int32_t>(button), value++) << name;
        EXPECT_EQ(buttonToString(button), name);
    }
    // One past RightStick, the last button: the cast is allowed but no name belongs to it.
    EXPECT_EQ(buttonToString(static_cast<Button>(10)), "");
    EXPECT_EQ(static_cast<std::int32_t>(Joystick::LeftStick), 0);
    EXPECT_EQ(static_cast<std::int32_t>(Joystick::RightStick), 1);
}

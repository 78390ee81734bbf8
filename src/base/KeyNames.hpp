// The input vocabulary: keyboard key names (SFML 2.5's sf::Keyboard::Key enumerators, codes 0 to 100),
// the gamepad buttons and sticks, and lookups between names and values. The tables are built
// once and never change.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

enum class Button : std::int32_t
{
    A = 0,
    B = 1,
    X = 2,
    Y = 3,
    LeftButton = 4,
    RightButton = 5,
    Back = 6,
    Start = 7,
    LeftStick = 8,
    RightStick = 9
};

enum class Joystick : std::int32_t
{
    LeftStick = 0,
    RightStick = 1
};

// Strict lookups: a name or code that is not in the table gives no value (exact, case-sensitive names).
std::optional<std::int32_t> stringToKey(const std::string& name);
std::optional<std::string> keyToString(std::int32_t code);
// The name of a known key code, for log lines and key caps; empty for a code outside the table.
std::string keyName(std::int32_t code);
std::string buttonToString(Button button);

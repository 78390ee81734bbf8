// The key and gamepad button name tables. Each key name is spelt through the SFML enumerator of
// the same name, so a misspelt name does not compile and a code out of order fails the check below.
#include "base/KeyNames.hpp"

#include <SFML/Window/Keyboard.hpp>

#include <array>

namespace
{
// One row of the table. The macro makes both members from a single token, so the text matches the
// enumerator's spelling; name points to a string literal, which lives as long as the program.
struct KeyEntry
{
    const char* name;
    sf::Keyboard::Key code;
};

// The formatter would take the braces for a block.
// clang-format off
#define TORVANE_KEY(name) KeyEntry{#name, sf::Keyboard::name}
// clang-format on

// In code order: the entry at index i has code i.
constexpr std::array<KeyEntry, 101> keyTable = {{
    TORVANE_KEY(A),       TORVANE_KEY(B),        TORVANE_KEY(C),        TORVANE_KEY(D),         TORVANE_KEY(E),
    TORVANE_KEY(F),       TORVANE_KEY(G),        TORVANE_KEY(H),        TORVANE_KEY(I),         TORVANE_KEY(J),
    TORVANE_KEY(K),       TORVANE_KEY(L),        TORVANE_KEY(M),        TORVANE_KEY(N),         TORVANE_KEY(O),
    TORVANE_KEY(P),       TORVANE_KEY(Q),        TORVANE_KEY(R),        TORVANE_KEY(S),         TORVANE_KEY(T),
    TORVANE_KEY(U),       TORVANE_KEY(V),        TORVANE_KEY(W),        TORVANE_KEY(X),         TORVANE_KEY(Y),
    TORVANE_KEY(Z),       TORVANE_KEY(Num0),     TORVANE_KEY(Num1),     TORVANE_KEY(Num2),      TORVANE_KEY(Num3),
    TORVANE_KEY(Num4),    TORVANE_KEY(Num5),     TORVANE_KEY(Num6),     TORVANE_KEY(Num7),      TORVANE_KEY(Num8),
    TORVANE_KEY(Num9),    TORVANE_KEY(Escape),   TORVANE_KEY(LControl), TORVANE_KEY(LShift),    TORVANE_KEY(LAlt),
    TORVANE_KEY(LSystem), TORVANE_KEY(RControl), TORVANE_KEY(RShift),   TORVANE_KEY(RAlt),      TORVANE_KEY(RSystem),
    TORVANE_KEY(Menu),    TORVANE_KEY(LBracket), TORVANE_KEY(RBracket), TORVANE_KEY(Semicolon), TORVANE_KEY(Comma),
    TORVANE_KEY(Period),  TORVANE_KEY(Quote),    TORVANE_KEY(Slash),    TORVANE_KEY(Backslash), TORVANE_KEY(Tilde),
    TORVANE_KEY(Equal),   TORVANE_KEY(Hyphen),   TORVANE_KEY(Space),    TORVANE_KEY(Enter),     TORVANE_KEY(Backspace),
    TORVANE_KEY(Tab),     TORVANE_KEY(PageUp),   TORVANE_KEY(PageDown), TORVANE_KEY(End),       TORVANE_KEY(Home),
    TORVANE_KEY(Insert),  TORVANE_KEY(Delete),   TORVANE_KEY(Add),      TORVANE_KEY(Subtract),  TORVANE_KEY(Multiply),
    TORVANE_KEY(Divide),  TORVANE_KEY(Left),     TORVANE_KEY(Right),    TORVANE_KEY(Up),        TORVANE_KEY(Down),
    TORVANE_KEY(Numpad0), TORVANE_KEY(Numpad1),  TORVANE_KEY(Numpad2),  TORVANE_KEY(Numpad3),   TORVANE_KEY(Numpad4),
    TORVANE_KEY(Numpad5), TORVANE_KEY(Numpad6),  TORVANE_KEY(Numpad7),  TORVANE_KEY(Numpad8),   TORVANE_KEY(Numpad9),
    TORVANE_KEY(F1),      TORVANE_KEY(F2),       TORVANE_KEY(F3),       TORVANE_KEY(F4),        TORVANE_KEY(F5),
    TORVANE_KEY(F6),      TORVANE_KEY(F7),       TORVANE_KEY(F8),       TORVANE_KEY(F9),        TORVANE_KEY(F10),
    TORVANE_KEY(F11),     TORVANE_KEY(F12),      TORVANE_KEY(F13),      TORVANE_KEY(F14),       TORVANE_KEY(F15),
    TORVANE_KEY(Pause),
}};

#undef TORVANE_KEY

// Runs at compile time for the assertion below. Were A and B swapped, index 0 would hold code 1
// and the build would stop.
constexpr bool codesFollowTableOrder()
{
    for (std::size_t i = 0; i < keyTable.size(); ++i)
        if (static_cast<std::size_t>(keyTable[i].code) != i)
            return false;
    return true;
}

// This compares the array's declared length, not the number of rows written. A new key in SFML
// therefore needs both a larger length and a row.
static_assert(keyTable.size() == sf::Keyboard::KeyCount, "one name for every SFML key");
// This also catches a missing row: the array would be filled up with zeroed entries, and code 0 at
// index 100 doesn't match. keyToString relies on this order when it uses a code as an index.
static_assert(codesFollowTableOrder(), "key names must be listed in SFML's code order");
} // namespace

// The match is exact and case-sensitive: "Num1" gives 27, while "num1" or an empty string gives
// nothing.
std::optional<std::int32_t> stringToKey(const std::string& name)
{
    // 101 short names: a linear scan is cheaper than building a map, and needs no start-up order.
    for (const auto& entry : keyTable)
        if (name == entry.name)
            return static_cast<std::int32_t>(entry.code);
    return std::nullopt;
}

// The inverse of stringToKey, by direct indexing instead of a search: 36 gives "Escape".
std::optional<std::string> keyToString(std::int32_t code)
{
    // Valid codes run from 0 to 100. SFML's Unknown key is -1, so it ends here too, as does an
    // out-of-range number.
    if (code < 0 || static_cast<std::size_t>(code) >= keyTable.size())
        return std::nullopt;
    return std::string(keyTable[static_cast<std::size_t>(code)].name);
}

// For callers that want plain text: an invalid code becomes an empty string, which no real key has
// as its name. Use keyToString where the two cases must be told apart.
std::string keyName(std::int32_t code) { return keyToString(code).value_or(std::string()); }

std::string buttonToString(Button button)
{
    // There is no default case, so a compiler with switch warnings on can point out an enumerator
    // added to Button but not named here.
    switch (button)
    {
    case Button::A: return "A";
    case Button::B: return "B";
    case Button::X: return "X";
    case Button::Y: return "Y";
    case Button::LeftButton: return "LeftButton";
    case Button::RightButton: return "RightButton";
    case Button::Back: return "Back";
    case Button::Start: return "Start";
    case Button::LeftStick: return "LeftStick";
    case Button::RightStick: return "RightStick";
    }
    // Reached only by a value that matches none of the cases, such as an integer cast to Button.
    return std::string();
}

/*
 * Turns text into 32-bit integers, tile ids and floats, reporting failure through an enum instead
 * of throwing. The two integer readers share one bounded scanner that works in 64 bits, and they
 * narrow its result only after it reports Read. The float reader relies on strtof and errno
 * instead.
 */
#include "resources/NumberText.hpp"

#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <limits>

namespace
{
// The cast matters: isdigit is undefined for a negative char other than EOF, and bytes above 127
// can be negative.
bool isDigit(char c) { return std::isdigit(static_cast<unsigned char>(c)) != 0; }

// Reads the decimal prefix of text into value when it lies within [low, high].
NumberText readBounded(std::string_view text, std::int64_t low, std::int64_t high, std::int64_t& value)
{
    std::size_t at = 0;
    while (at < text.size() && std::isspace(static_cast<unsigned char>(text[at])))
        ++at;
    const bool negative = at < text.size() && text[at] == '-';
    if (at < text.size() && (text[at] == '-' || text[at] == '+'))
        ++at;
    if (at == text.size() || !isDigit(text[at]))
        return NumberText::NoNumber;

    // The bound is compared as a magnitude: in readInteger "-2147483648" meets a limit of
    // 2147483648 and passes, while "2147483648" exceeds 2147483647.
    const std::int64_t limit = negative ? -low : high;
    std::int64_t magnitude = 0;
    for (; at < text.size() && isDigit(text[at]); ++at)
    {
        magnitude = magnitude * 10 + (text[at] - '0');
        // Checking after each digit keeps magnitude below 2^36 however long the digit run is, so
        // it cannot overflow.
        if (magnitude > limit)
            return NumberText::OutOfRange;
    }
    value = negative ? -magnitude : magnitude;
    return NumberText::Read;
}
} // namespace

NumberText readInteger(std::string_view text, std::int32_t& value)
{
    std::int64_t read = 0;
    const NumberText result = readBounded(text, std::numeric_limits<std::int32_t>::min(),
                                          std::numeric_limits<std::int32_t>::max(), read);
    if (result == NumberText::Read)
        value = static_cast<std::int32_t>(read);
    return result;
}

NumberText readTileId(std::string_view text, std::uint32_t& value)
{
    std::int64_t read = 0;
    const NumberText result = readBounded(text, std::numeric_limits<std::int32_t>::min(),
                                          std::numeric_limits<std::uint32_t>::max(), read);
    if (result == NumberText::Read)
        value = read < 0 ? 0 : static_cast<std::uint32_t>(read);
    return result;
}

NumberText readFloat(const std::string& text, float& value)
{
    const char* begin = text.c_str();
    char* end = nullptr;
    // strtof does not clear errno on success, so a stale ERANGE would reject a good number.
    errno = 0;
    const float result = std::strtof(begin, &end);
    if (end == begin)
        return NumberText::NoNumber;
    if (errno == ERANGE)
        return NumberText::OutOfRange;
    value = result;
    return NumberText::Read;
}

const char* describe(NumberText result)
{
    switch (result)
    {
    case NumberText::Read: return "a number";
    case NumberText::NoNumber: return "not a number";
    case NumberText::OutOfRange: return "out of range";
    }
    return "";
}

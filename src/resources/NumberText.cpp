#include "resources/NumberText.hpp"

#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <limits>

namespace
{
bool isDigit(char c) { return std::isdigit(static_cast<unsigned char>(c)) != 0; }
} // namespace

NumberText readInteger(std::string_view text, std::int32_t& value)
{
    std::size_t at = 0;
    while (at < text.size() && std::isspace(static_cast<unsigned char>(text[at])))
        ++at;
    const bool negative = at < text.size() && text[at] == '-';
    if (at < text.size() && (text[at] == '-' || text[at] == '+'))
        ++at;
    if (at == text.size() || !isDigit(text[at]))
        return NumberText::NoNumber;

    // The negative range reaches one further than the positive one.
    const std::int64_t limit = std::int64_t(std::numeric_limits<std::int32_t>::max()) + (negative ? 1 : 0);
    std::int64_t magnitude = 0;
    for (; at < text.size() && isDigit(text[at]); ++at)
    {
        magnitude = magnitude * 10 + (text[at] - '0');
        if (magnitude > limit)
            return NumberText::OutOfRange;
    }
    value = static_cast<std::int32_t>(negative ? -magnitude : magnitude);
    return NumberText::Read;
}

NumberText readFloat(const std::string& text, float& value)
{
    const char* begin = text.c_str();
    char* end = nullptr;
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
    case NumberText::Read:
        return "a number";
    case NumberText::NoNumber:
        return "not a number";
    case NumberText::OutOfRange:
        return "out of range";
    }
    return "";
}

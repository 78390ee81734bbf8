// Reading numbers out of map texts without exceptions. Both forms skip leading white space
// and read the longest number prefix, so "12.7" is 12 as an integer; they differ only in
// what a text without any number means to their callers.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

enum class NumberText
{
    Read,
    NoNumber,
    OutOfRange
};

// Decimal integer prefix with optional sign, as the C library's atoi or std::stoi read it,
// but refusing values outside the signed 32-bit range. value is written only when Read.
NumberText readInteger(std::string_view text, std::int32_t& value);
// A tile id as the map stores it: the same prefix, up to the unsigned 32 bits whose top bits
// carry the flip flags. A negative id within 32 bits names no tile and reads as 0.
NumberText readTileId(std::string_view text, std::uint32_t& value);
// Float prefix as std::stof reads it (exponents, "inf" and "nan" included).
NumberText readFloat(const std::string& text, float& value);

// "not a number" or "out of range", for log lines.
const char* describe(NumberText result);

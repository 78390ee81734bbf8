// A TMX document read from a test's text, with the reader's error when it refuses it.
#pragma once

#include "resources/TmxMap.hpp"

#include <memory>
#include <string>
#include <vector>

struct ParsedTmx
{
    std::unique_ptr<TmxMap> map;
    std::string error;
};

inline ParsedTmx parseText(const std::string& text)
{
    std::vector<char> buffer(text.begin(), text.end());
    buffer.push_back('\0');
    ParsedTmx result;
    result.map = parseTmx(buffer.data(), result.error);
    return result;
}

// Fuzzes the settings file: whatever text a file holds, reading it, rewriting it and reading the
// rewrite gives the same entries, every comment and empty line stays where it was, the settings
// keep their order, and rewriting again changes nothing. The same text loaded as the game's
// settings record, saved and loaded again gives the same record.
//
// One known quirk of the format is allowed: a line of blanks then "#" is a setting whose key
// starts with "#"; it is written back without the blanks and so reads as a comment afterwards.
#include "FuzzSupport.hpp"
#include "settings/SettingsFile.hpp"
#include "settings/SettingsManager.hpp"

#include <array>
#include <cstdint>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

namespace
{
using fuzz::check;
using fuzz::discardLog;
using fuzz::scratchFile;
using fuzz::writeScratchFile;

// Lines as a reader of the file sees them, found here independently of the code under test:
// carriage returns before a line break are line-ending noise.
std::vector<std::string> splitLines(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream stream(text);
    for (std::string line; std::getline(stream, line);)
    {
        while (!line.empty() && line.back() == '\r')
            line.pop_back();
        lines.push_back(std::move(line));
    }
    return lines;
}

std::string withoutByteOrderMark(const std::string& text)
{
    return text.compare(0, 3, "\xEF\xBB\xBF") == 0 ? text.substr(3) : text;
}

bool isQuirkKey(const std::string& key) { return !key.empty() && key[0] == '#'; }

void checkFileRoundTrip(const std::string& text)
{
    SettingsFile first;
    first.readText(text);
    const std::string rewritten = first.rewriteText(text);

    SettingsFile second;
    second.readText(rewritten);
    auto expected = first.getEntries();
    for (auto entry = expected.begin(); entry != expected.end();)
        entry = isQuirkKey(entry->first) ? expected.erase(entry) : std::next(entry);
    check(second.getEntries() == expected, "entries changed by a rewrite");

    // Lines as the reader sees them: after the one byte-order mark it skips at the start.
    const auto before = splitLines(withoutByteOrderMark(text));
    const auto after = splitLines(withoutByteOrderMark(rewritten));
    check(before.size() == after.size(), "line count changed by a rewrite");
    for (std::size_t i = 0; i < before.size(); ++i)
    {
        const auto key = first.parseLine(before[i]).first;
        const auto& line = after[i];
        if (key.empty())
            check(line == before[i], "comment or empty line changed", "line " + std::to_string(i + 1));
        else if (isQuirkKey(key))
            check(line.compare(0, key.size(), key) == 0 && first.parseLine(line).first.empty(),
                  "setting with a \"#\" key not written as its key", "line " + std::to_string(i + 1));
        else
            check(first.parseLine(line).first == key, "setting moved", "line " + std::to_string(i + 1));
    }

    check(second.rewriteText(rewritten) == rewritten, "a second rewrite changed the text");
    // Without an old file, the entries alone must read back as they are (quirk keys aside).
    SettingsFile fresh;
    fresh.readText(first.rewriteText(std::nullopt));
    check(fresh.getEntries() == expected, "entries changed by a rewrite without an old file");
}

struct Record
{
    std::int32_t fps, width, height, players, volume;
    bool fullscreen;
    std::array<bool, Settings::maxPlayers> controllers;
    std::vector<std::int32_t> bindings;

    bool operator==(const Record& other) const
    {
        return fps == other.fps && width == other.width && height == other.height && players == other.players &&
               volume == other.volume && fullscreen == other.fullscreen && controllers == other.controllers &&
               bindings == other.bindings;
    }
};

Record recordOf(Settings& settings)
{
    Record record{settings.frameRateLimit,
                  settings.width,
                  settings.height,
                  settings.playerCount,
                  settings.getVolume(),
                  settings.getFullscreen(),
                  {},
                  {}};
    for (std::size_t player = 0; player < Settings::maxPlayers; ++player)
    {
        record.controllers[player] = settings.getUseController(player);
        for (const char* action : {"up", "left", "down", "right", "deflect", "dash"})
            record.bindings.push_back(settings.getBinding("player" + std::to_string(player + 1), action));
    }
    return record;
}

void checkRecordRoundTrip(const std::string& text)
{
    const auto& path = writeScratchFile(text.data(), text.size());
    Settings loaded;
    loaded.filePath = path;
    if (!loaded.load())
        return;
    const Record before = recordOf(loaded);
    check(loaded.save(), "saving failed", path);

    Settings reloaded;
    reloaded.filePath = path;
    check(reloaded.load(), "a saved file no longer loads");
    check(recordOf(reloaded) == before, "record changed by a save");
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    discardLog();
    scratchFile("settings.txt");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    checkFileRoundTrip(text);
    checkRecordRoundTrip(text);
    return 0;
}

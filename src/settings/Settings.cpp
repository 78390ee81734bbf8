#include "settings/Settings.hpp"

#include "base/Debug.hpp"
#include "base/KeyNames.hpp"

#include <array>
#include <limits>

// The log names the manager the game knows, whichever record writes.
class SettingsManager;

namespace
{
const std::array<const char*, 6> actions = {"up", "left", "down", "right", "deflect", "dash"};
constexpr std::int32_t noKey = -1;
constexpr std::int32_t maxVolume = 100;
// X refuses a window without pixels, and far beyond any screen the graphics driver cannot make
// one and the game crashes; common drivers draw nothing wider than this.
constexpr std::int32_t maxWindowSide = 16384;
// Long enough for any key name; a garbage value is cut so the log line stays readable.
constexpr std::size_t shownValueLength = 40;

std::string playerName(std::size_t index) { return "player" + std::to_string(index + 1); }

// Unsigned decimal: leading blanks skipped, reading stops at the first non-digit, too large a
// number saturates at the field's maximum. A value that does not start with a digit keeps field.
void readUnsigned(const SettingsFile& file, const std::string& key, std::int32_t& field)
{
    std::string text;
    file.getString(key, text);
    std::size_t position = 0;
    while (position < text.size() && std::isspace(text[position], std::locale::classic()))
        ++position;
    if (position == text.size() || text[position] < '0' || text[position] > '9')
        return;
    constexpr auto limit = std::numeric_limits<std::int32_t>::max();
    std::int32_t value = 0;
    for (; position < text.size() && text[position] >= '0' && text[position] <= '9'; ++position)
    {
        const int digit = text[position] - '0';
        value = value > (limit - digit) / 10 ? limit : value * 10 + digit;
    }
    field = value;
}

std::string shownValue(const std::string& value)
{
    return value.size() <= shownValueLength ? value : value.substr(0, shownValueLength) + "...";
}

// A value outside [low, high] is reported with the file's text and replaced by fallback.
void keepInRange(const SettingsFile& file, const std::string& key, std::int32_t& value, std::int32_t low,
                 std::int32_t high, std::int32_t fallback)
{
    if (value >= low && value <= high)
        return;
    std::string text;
    file.getString(key, text);
    Debug::log<SettingsManager>("Setting \"" + key + "\" is out of range (" + std::to_string(low) + " to " +
                                    std::to_string(high) + "): " + shownValue(text) + "; using " +
                                    std::to_string(fallback),
                                Error);
    value = fallback;
}
const char* const letterboxName = "letterbox";
const char* const pixelsName = "pixels";

const char* scalingName(Scaling scaling) { return scaling == Scaling::Letterbox ? letterboxName : pixelsName; }

// A file without the key keeps fallback, as files written before the key existed must.
Scaling readScaling(const SettingsFile& file, Scaling fallback)
{
    const auto& entries = file.getEntries();
    const auto entry = entries.find("scaling");
    if (entry == entries.end())
        return fallback;
    if (entry->second == letterboxName)
        return Scaling::Letterbox;
    if (entry->second == pixelsName)
        return Scaling::Pixels;
    Debug::log<SettingsManager>("Setting \"scaling\" is neither letterbox nor pixels: " + shownValue(entry->second) +
                                    "; using " + scalingName(fallback),
                                Error);
    return fallback;
}
} // namespace

Settings::Settings()
{
    useController.assign(maxPlayers, false);
    for (std::size_t player = 0; player < maxPlayers; ++player)
        for (const auto* action : actions)
            bindings[playerName(player)][action] = noKey;
}

bool Settings::load()
{
    settingsFile.clear();
    settingsFile.setFileName(filePath);
    settingsFile.removeLeftovers();
    if (!settingsFile.readFile())
    {
        // A missing file keeps its short line; anything else says what the file is.
        const FileProblem problem = settingsFile.getProblem();
        if (problem == FileProblem::CannotOpen)
            Debug::log<SettingsManager>("Couldn't load settings file!", Error);
        else
            Debug::log<SettingsManager>("Couldn't load settings file " + filePath + ": " + describe(problem), Error);
        return false;
    }

    // Filled aside and kept only when the whole file is good, so a failed load changes nothing.
    auto fps = frameRateLimit, newWidth = width, newHeight = height, players = playerCount, newVolume = volume;
    auto newFullscreen = fullscreen;
    readUnsigned(settingsFile, "fps", fps);
    readUnsigned(settingsFile, "width", newWidth);
    readUnsigned(settingsFile, "height", newHeight);
    settingsFile.getBool("fullscreen", newFullscreen);
    readUnsigned(settingsFile, "players", players);
    readUnsigned(settingsFile, "volume", newVolume);
    keepInRange(settingsFile, "width", newWidth, 1, maxWindowSide, width);
    keepInRange(settingsFile, "height", newHeight, 1, maxWindowSide, height);
    keepInRange(settingsFile, "volume", newVolume, 0, maxVolume, maxVolume);
    // A match needs a player, and the map has places for four.
    keepInRange(settingsFile, "players", players, 1, static_cast<std::int32_t>(maxPlayers), playerCount);
    const Scaling newScaling = readScaling(settingsFile, scaling);

    std::deque<bool> newUseController;
    Bindings newBindings;
    // One flag for all players: a player without a line of its own takes the previous player's.
    bool controller = false;
    for (std::size_t player = 0; player < maxPlayers; ++player)
    {
        const auto name = playerName(player);
        settingsFile.getBool(name + ".useController", controller);
        Debug::log<SettingsManager>(
            "Player " + std::to_string(player + 1) + " uses Controller: " + (controller ? "TRUE" : "FALSE"), Info);
        newUseController.push_back(controller);

        for (const auto* action : actions)
        {
            const auto key = name + "." + action;
            const auto& entries = settingsFile.getEntries();
            const auto entry = entries.find(key);
            if (entry == entries.end())
            {
                Debug::log<SettingsManager>("Missing key binding for " + key, Error);
                return false;
            }
            const auto code = stringToKey(entry->second);
            if (!code)
            {
                Debug::log<SettingsManager>("Unknown key name \"" + shownValue(entry->second) + "\" for " + key, Error);
                return false;
            }
            newBindings[name][action] = *code;
        }
    }

    frameRateLimit = fps;
    width = newWidth;
    height = newHeight;
    fullscreen = newFullscreen;
    playerCount = players;
    volume = newVolume;
    scaling = newScaling;
    useController = std::move(newUseController);
    bindings = std::move(newBindings);
    Debug::log<SettingsManager>("Loaded settings file", Info);
    return true;
}

bool Settings::save()
{
    settingsFile.setInt("fps", static_cast<std::uint32_t>(frameRateLimit));
    settingsFile.setInt("width", static_cast<std::uint32_t>(width));
    settingsFile.setInt("height", static_cast<std::uint32_t>(height));
    settingsFile.setBool("fullscreen", fullscreen);
    settingsFile.setInt("players", static_cast<std::uint32_t>(playerCount));
    settingsFile.setInt("volume", static_cast<std::uint32_t>(volume));
    settingsFile.setString("scaling", scalingName(scaling));
    for (std::size_t player = 0; player < maxPlayers; ++player)
    {
        const auto name = playerName(player);
        settingsFile.setBool(name + ".useController", useController.at(player));
        // A binding changed on the options screen; one the file already names keeps its line.
        for (const auto* action : actions)
        {
            const std::int32_t code = bindings.at(name).at(action);
            const auto key = name + "." + action;
            const auto entry = settingsFile.getEntries().find(key);
            const bool unchanged = entry != settingsFile.getEntries().end() && stringToKey(entry->second) == code;
            if (code != noKey && !unchanged)
                settingsFile.setString(key, keyName(code));
        }
    }
    if (!settingsFile.isDirty())
        return true;
    settingsFile.setDirty(false);
    if (settingsFile.writeFile())
        return true;
    // The file reported itself on the standard error stream; the log says it too, since the
    // player's changes are lost.
    Debug::log<SettingsManager>("Couldn't save settings file!", Error);
    return false;
}

std::int32_t& Settings::getBinding(const std::string& playerName, const std::string& action)
{
    return bindings.at(playerName).at(action);
}

bool& Settings::getUseController(std::size_t playerIndex) { return useController.at(playerIndex); }

std::optional<Settings::Binding> Settings::bindKey(const std::string& playerName, const std::string& action,
                                                   std::int32_t key)
{
    std::int32_t& target = getBinding(playerName, action);
    const std::int32_t previous = target;
    if (previous == key)
        return std::nullopt;
    std::optional<Binding> swapped;
    for (auto& [player, actionsOfPlayer] : bindings)
        for (auto& [otherAction, code] : actionsOfPlayer)
            if (code == key && !swapped)
            {
                code = previous;
                swapped = Binding{player, otherAction};
            }
    target = key;
    return swapped;
}

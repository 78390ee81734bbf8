// The settings record: window, frame rate, players, volume, gamepads and key bindings,
// read from ../config/settings.txt at start-up and written back at shut-down.
// Depends on the settings file reader and the key name table.
#pragma once

#include "settings/SettingsFile.hpp"

#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <unordered_map>

// How the 1920 x 1080 layout meets a window of another size: scaled to fit inside it with black
// bars, or one unit per pixel with whatever does not fit cut off.
enum class Scaling
{
    Pixels,
    Letterbox
};

// The record itself, constructible by tests with a file path of their own; the game reaches its
// one instance through SettingsManager::getInstance.
class Settings
{
public:
    static constexpr std::size_t maxPlayers = 4;

    Settings();

    // Reads filePath and fills the record; false (record unchanged) when the file cannot be read
    // or a key binding is missing or names no key. A window side outside 1 to 16384 or a player
    // count outside 1 to 4 keeps the field's value, a volume above 100 becomes 100 and an unknown
    // scaling keeps the field's, each with an error line.
    bool load();
    // Stores every value into the file's entries and rewrites the file; a binding the file
    // already names as it is keeps its line.
    bool save();

    // Strict: a player name other than "player1" to "player4" or an unknown action throws
    // std::out_of_range, as a misspelt name in code should.
    std::int32_t& getBinding(const std::string& playerName, const std::string& action);
    // A player's action and the key it is bound to.
    struct Binding
    {
        std::string playerName;
        std::string action;
    };
    // Binds the key to the player's action. When another action (of any player) had that key,
    // it gets the key this action had, and is returned; no key is ever bound twice.
    std::optional<Binding> bindKey(const std::string& playerName, const std::string& action, std::int32_t key);
    bool& getFullscreen() { return fullscreen; }
    std::int32_t& getVolume() { return volume; }
    // A deque, because vector<bool> hands out proxies where callers need plain bool references.
    // Strict: an index of 4 or more throws std::out_of_range.
    bool& getUseController(std::size_t playerIndex);

    const SettingsFile& getSettingsFile() const { return settingsFile; }

    std::string filePath = "../config/settings.txt";
    std::int32_t frameRateLimit = 60;
    std::int32_t width = 720;
    std::int32_t height = 480;
    std::int32_t playerCount = 1;
    Scaling scaling = Scaling::Pixels;

private:
    using Bindings = std::unordered_map<std::string, std::unordered_map<std::string, std::int32_t>>;

    SettingsFile settingsFile;
    bool fullscreen = false;
    std::int32_t volume = 1;
    // Always one flag and six bindings per player (no key, -1, until a load fills them), so
    // callers can look them up before the file is read.
    std::deque<bool> useController;
    Bindings bindings;
};

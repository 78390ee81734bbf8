// The settings record: window, frame rate, players, volume, gamepads and key bindings,
// read from ../config/settings.txt at start-up and written back at shut-down.
#pragma once

#include <cstdint>
#include <deque>
#include <string>
#include <unordered_map>
#include <vector>

class SettingsManager
{
public:
    static SettingsManager& getInstance();

    bool load();
    void save();

    std::int32_t& getBinding(const std::string& playerName, const std::string& action);
    bool& getFullscreen() { return fullscreen; }
    std::int32_t& getVolume() { return volume; }
    // A deque, because vector<bool> hands out proxies where callers need plain bool references.
    bool& getUseController(std::size_t playerIndex);

    std::string filePath = "../config/settings.txt";
    std::int32_t frameRateLimit = 60;
    std::int32_t width = 720;
    std::int32_t height = 480;
    std::int32_t playerCount = 1;

private:
    bool fullscreen = false;
    std::int32_t volume = 1;
    std::deque<bool> useController;
    std::unordered_map<std::string, std::unordered_map<std::string, std::int32_t>> bindings;
};

// Puts the game's settings record to keyboard players with the given keys for the length of a
// test, and gives back what it found.
#pragma once

#include "settings/SettingsManager.hpp"

#include <SFML/Window/Keyboard.hpp>

#include <array>
#include <string>
#include <vector>

class KeyboardPlayers
{
public:
    // In the settings' order of actions: up, left, down, right, deflect, dash.
    using Keys = std::array<sf::Keyboard::Key, 6>;

    explicit KeyboardPlayers(const std::vector<Keys>& players)
    {
        for (std::size_t p = 0; p < players.size(); ++p)
        {
            savedFlags.push_back(settings.getUseController(p));
            settings.getUseController(p) = false;
            for (std::size_t a = 0; a < actions.size(); ++a)
            {
                auto& binding = settings.getBinding(playerName(p), actions[a]);
                savedBindings.push_back(binding);
                binding = players[p][a];
            }
        }
    }
    ~KeyboardPlayers()
    {
        for (std::size_t p = 0; p < savedFlags.size(); ++p)
        {
            settings.getUseController(p) = savedFlags[p];
            for (std::size_t a = 0; a < actions.size(); ++a)
                settings.getBinding(playerName(p), actions[a]) = savedBindings[p * actions.size() + a];
        }
    }
    KeyboardPlayers(const KeyboardPlayers&) = delete;
    KeyboardPlayers& operator=(const KeyboardPlayers&) = delete;

    static std::string playerName(std::size_t index) { return "player" + std::to_string(index + 1); }

private:
    static constexpr std::array<const char*, 6> actions = {"up", "left", "down", "right", "deflect", "dash"};
    SettingsManager& settings = SettingsManager::getInstance();
    std::vector<bool> savedFlags;
    std::vector<std::int32_t> savedBindings;
};

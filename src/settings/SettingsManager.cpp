// Placeholder until the settings file reader lands: the built-in record, nothing read or written.
#include "settings/SettingsManager.hpp"

#include <stdexcept>

SettingsManager& SettingsManager::getInstance()
{
    static SettingsManager instance;
    return instance;
}

bool SettingsManager::load() { return true; }

void SettingsManager::save() {}

std::int32_t& SettingsManager::getBinding(const std::string& playerName, const std::string& action)
{
    return bindings[playerName][action];
}

bool& SettingsManager::getUseController(std::size_t playerIndex)
{
    useController.resize(4, false);
    return useController.at(playerIndex);
}

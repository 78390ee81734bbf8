/*
 * Builds the shared settings record on the first getInstance call.
 */
#include "settings/SettingsManager.hpp"

SettingsManager& SettingsManager::getInstance()
{
    static SettingsManager instance;
    return instance;
}

// The game's one settings record, reached through getInstance.
#pragma once

#include "settings/Settings.hpp"

class SettingsManager : public Settings
{
public:
    static SettingsManager& getInstance();

private:
    SettingsManager() = default;
};

// The game's one asset registry: an AssetStore over "../assets/" whose start-up load runs
// into the manager singletons with the loaded settings.
#pragma once

#include "resources/AssetStore.hpp"

class Game;

class AssetManager : public AssetStore
{
public:
    static AssetManager& getInstance();

    // Loads everything; false when the arena map could not be loaded, which ends start-up.
    bool init(Game* game);

private:
    AssetManager();

    Game* game = nullptr;
};

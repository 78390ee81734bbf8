// The game's one asset registry: an AssetStore over "../assets/". The application hands it the
// world builder before its start-up load.
#pragma once

#include "resources/AssetStore.hpp"

// Only named: the registry keeps the application's pointer and never uses it.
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

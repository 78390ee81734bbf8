/*
 * Creates the asset registry on first use, with its root fixed, and runs the start-up load when
 * init is called.
 */
#include "resources/AssetManager.hpp"

#include "base/Debug.hpp"

AssetManager::AssetManager() : AssetStore("../assets/") { Debug::log<AssetManager>("Constructed", Info); }

AssetManager& AssetManager::getInstance()
{
    static AssetManager instance;
    return instance;
}

bool AssetManager::init(Game* value)
{
    Debug::log<AssetManager>("Initializing", Info);
    game = value;
    return loadAssets();
}

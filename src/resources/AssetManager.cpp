// Placeholder until asset loading lands.
#include "resources/AssetManager.hpp"

#include "core/Debug.hpp"

AssetManager::AssetManager() { Debug::log<AssetManager>("Constructed", Info); }

AssetManager& AssetManager::getInstance()
{
    static AssetManager instance;
    return instance;
}

bool AssetManager::init(Game* value)
{
    Debug::log<AssetManager>("Initializing", Info);
    game = value;
    return true;
}

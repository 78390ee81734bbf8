#include "resources/AssetManager.hpp"

#include "core/Debug.hpp"
#include "objects/GameObjectManager.hpp"
#include "objects/UpdateManager.hpp"
#include "physics/PhysicsManager.hpp"
#include "rendering/RenderManager.hpp"
#include "settings/SettingsManager.hpp"

AssetManager::AssetManager() : AssetStore("../assets/", {}, {}) { Debug::log<AssetManager>("Constructed", Info); }

AssetManager& AssetManager::getInstance()
{
    static AssetManager instance;
    return instance;
}

bool AssetManager::init(Game* value)
{
    Debug::log<AssetManager>("Initializing", Info);
    game = value;
    // Fetched here rather than at construction, so the managers exist in start-up's order.
    targets = {&GameObjectManager::getInstance(), &PhysicsManager::getInstance(), &RenderManager::getInstance(),
               &UpdateManager::getInstance()};
    SettingsManager& settingsManager = SettingsManager::getInstance();
    settings = {settingsManager.playerCount, settingsManager.getVolume()};
    return loadAssets();
}

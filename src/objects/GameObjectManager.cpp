/*
 * Creates the one registry on the first getInstance call and logs its construction.
 */
#include "objects/GameObjectManager.hpp"

#include "base/Debug.hpp"

GameObjectManager::GameObjectManager() { Debug::log<GameObjectManager>("Constructed", Info); }

GameObjectManager& GameObjectManager::getInstance()
{
    static GameObjectManager instance;
    return instance;
}

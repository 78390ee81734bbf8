/*
 * Builds the one state machine on the first getInstance call, logging its construction.
 */
#include "states/GameStateManager.hpp"

#include "base/Debug.hpp"

GameStateManager::GameStateManager() { Debug::log<GameStateManager>("Constructed", Info); }

GameStateManager& GameStateManager::getInstance()
{
    static GameStateManager instance;
    return instance;
}

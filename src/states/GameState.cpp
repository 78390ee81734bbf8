#include "states/GameState.hpp"

#include "objects/GameObject.hpp"
#include "objects/GameObjectManager.hpp"

GameState::~GameState() = default;

bool GameState::init(Game*)
{
    for (const auto& object : GameObjectManager::getInstance().getGameObjects())
        object->setActive(false);
    return true;
}

void GameState::update(float) {}

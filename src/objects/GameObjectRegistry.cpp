#include "objects/GameObjectRegistry.hpp"

#include "objects/GameObject.hpp"
#include "objects/ObjectType.hpp"

GameObjectRegistry::~GameObjectRegistry()
{
    for (const auto& object : gameObjects)
        object->clearComponents();
}

void GameObjectRegistry::addGameObject(std::shared_ptr<GameObject> object)
{
    gameObjects.push_back(object);
    if (object->getType() & Player)
    {
        allPlayers.push_back(object);
        players.push_back(object);
    }
    else if (object->getType() & Bullet)
        bullets.push_back(object);
}

std::shared_ptr<GameObject> GameObjectRegistry::getGameObject(std::string name) const
{
    for (const auto& object : gameObjects)
        if (object->getName() == name)
            return object;
    return nullptr;
}

void GameObjectRegistry::setTakingPart(const std::function<bool(const GameObject&)>& takesPart)
{
    players.clear();
    for (const auto& player : allPlayers)
        if (takesPart(*player))
            players.push_back(player);
}

bool GameObjectRegistry::isTakingPart(const GameObject& player) const
{
    for (const auto& taking : players)
        if (taking.get() == &player)
            return true;
    return false;
}

std::shared_ptr<GameObject> GameObjectRegistry::getNextBullet()
{
    if (bullets.empty())
        return nullptr;
    const std::uint32_t index = nextBullet < bullets.size() ? nextBullet : 0;
    nextBullet = index + 1;
    return bullets[index];
}

void GameObjectRegistry::clear()
{
    gameObjects.clear();
    allPlayers.clear();
    players.clear();
    bullets.clear();
    nextBullet = 0;
}

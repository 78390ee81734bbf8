/*
 * Files objects by type and ties them to the state arena. Objects whose state lies in the arena
 * are also remembered with the offset of their active flag, which lets loadState compare saved
 * flags with current ones and tell listeners only about real changes.
 */
#include "objects/GameObjectRegistry.hpp"

#include "objects/GameObject.hpp"
#include "objects/ObjectType.hpp"

#include <cstddef>
#include <cstring>

// The arena is declared before this reference and so exists when the cursor is made in it. The
// cursor is the arena's first part, at offset 0.
GameObjectRegistry::GameObjectRegistry() : nextBullet(arena.make<std::uint32_t>(0, "", "bullet pool")) {}

GameObjectRegistry::~GameObjectRegistry()
{
    for (const auto& object : gameObjects)
        object->clearComponents();
}

void GameObjectRegistry::addGameObject(std::shared_ptr<GameObject> object)
{
    // offsetOf answers the arena's size for an address outside it, so an object that keeps its own
    // state is left out here.
    const std::size_t stateAt = arena.offsetOf(&object->getState());
    if (stateAt < arena.size())
        arenaObjects.push_back({object.get(), stateAt + offsetof(GameObject::State, active)});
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
    // Rebuilding from allPlayers keeps the order of adding and lets a player left out earlier
    // return.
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
    // The wrap happens on reading. With three bullets, a cursor of 2 hands out bullet 2 and stores
    // 3; the next call takes 3 as 0 and stores 1.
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
    arenaObjects.clear();
    // The arena keeps the room it has handed out, so its size stays as it was; only the cursor's
    // value goes back.
    nextBullet = 0;
}

bool GameObjectRegistry::loadState(const std::vector<unsigned char>& bytes)
{
    if (bytes.size() != arena.size())
        return false;
    // Flags are compared before the load, which overwrites the current ones. Listeners are told
    // after it, so they see the whole restored state.
    switched.clear();
    for (const ArenaObject& entry : arenaObjects)
    {
        std::uint32_t active;
        std::memcpy(&active, bytes.data() + entry.activeOffset, sizeof active);
        if ((active != 0) != entry.object->isActive())
            switched.push_back(entry.object);
    }
    arena.load(bytes);
    for (GameObject* object : switched)
        object->announceActivity();
    return true;
}

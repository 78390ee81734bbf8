// Registry of every game object for the whole run: players and bullets filed in lists of
// their own, look-up by name, and the bullet pool handed out in rotation.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class GameObject;

// The registry itself, constructible by tests; the game reaches its one instance through
// GameObjectManager::getInstance.
class GameObjectRegistry
{
public:
    GameObjectRegistry() = default;
    // Breaks the object-component cycles of every object still registered, so a registry that
    // never saw a shut-down (a test's, or the game's after a failed start-up) frees its objects.
    ~GameObjectRegistry();
    GameObjectRegistry(const GameObjectRegistry&) = delete;
    GameObjectRegistry& operator=(const GameObjectRegistry&) = delete;

    void addGameObject(std::shared_ptr<GameObject> object);
    std::shared_ptr<GameObject> getGameObject(std::string name) const;
    // The players taking part in the match, in the order they were added; every player until
    // setTakingPart chooses.
    std::vector<std::shared_ptr<GameObject>> getPlayers() const { return players; }
    // Every player the arena has, taking part or not.
    const std::vector<std::shared_ptr<GameObject>>& getAllPlayers() const { return allPlayers; }
    // Makes the players for whom takesPart holds the ones getPlayers lists; the others are
    // left as they are for the caller to put aside.
    void setTakingPart(const std::function<bool(const GameObject&)>& takesPart);
    bool isTakingPart(const GameObject& player) const;
    // Next bullet of the pool, whether or not it is still flying.
    std::shared_ptr<GameObject> getNextBullet();
    // Where getNextBullet takes from next: part of a saved simulation, 0 at a match's start.
    std::uint32_t getBulletCursor() const { return nextBullet; }
    void setBulletCursor(std::uint32_t value) { nextBullet = value; }

    const std::vector<std::shared_ptr<GameObject>>& getGameObjects() const { return gameObjects; }
    const std::vector<std::shared_ptr<GameObject>>& getBullets() const { return bullets; }
    // Forgets every object; tests use it to start from an empty registry.
    void clear();

private:
    std::vector<std::shared_ptr<GameObject>> gameObjects;
    std::vector<std::shared_ptr<GameObject>> allPlayers;
    std::vector<std::shared_ptr<GameObject>> players;
    std::vector<std::shared_ptr<GameObject>> bullets;
    std::uint32_t nextBullet = 0;
};

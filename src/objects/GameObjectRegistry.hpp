// Registry of every game object for the whole run: players and bullets filed in lists of
// their own, look-up by name, and the bullet pool handed out in rotation. It owns the state
// arena the simulation's objects and components keep their state in, the pool's cursor too,
// and saves, restores and hashes that state as one.
#pragma once

#include "objects/StateArena.hpp"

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
    GameObjectRegistry();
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
    // Where getNextBullet takes from next: part of the state, 0 at a match's start.
    std::uint32_t getBulletCursor() const { return nextBullet; }
    void setBulletCursor(std::uint32_t value) { nextBullet = value; }

    // Where the simulation's objects and components are given room for their state.
    StateArena& getStateArena() { return arena; }
    const StateArena& getStateArena() const { return arena; }
    void saveState(std::vector<unsigned char>& bytes) const { arena.save(bytes); }
    // The objects whose active flag the restored state changes tell their listeners, so the
    // systems' lists of active objects follow. False, nothing changed, when the bytes are not
    // a state saved from this arena.
    bool loadState(const std::vector<unsigned char>& bytes);
    std::uint64_t hashState() const { return arena.hash(); }

    const std::vector<std::shared_ptr<GameObject>>& getGameObjects() const { return gameObjects; }
    const std::vector<std::shared_ptr<GameObject>>& getBullets() const { return bullets; }
    // Forgets every object; tests use it to start from an empty registry.
    void clear();

private:
    struct ArenaObject
    {
        GameObject* object;
        std::size_t activeOffset; // of its active flag in the saved state
    };

    StateArena arena;
    std::uint32_t& nextBullet;
    std::vector<ArenaObject> arenaObjects;
    std::vector<GameObject*> switched;
    std::vector<std::shared_ptr<GameObject>> gameObjects;
    std::vector<std::shared_ptr<GameObject>> allPlayers;
    std::vector<std::shared_ptr<GameObject>> players;
    std::vector<std::shared_ptr<GameObject>> bullets;
};

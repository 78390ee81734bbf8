// The objects whose components the main loop updates every step while they are active. It
// keeps the indices of the active ones as their flags change, so an inactive object (most of
// the bullet pool, most of the time) costs nothing per step.
#pragma once

#include "objects/GameObject.hpp"

#include <cstdint>
#include <memory>
#include <vector>

class UpdateManager : private ActivityListener
{
public:
    static UpdateManager& getInstance();

    UpdateManager();
    UpdateManager(const UpdateManager&) = delete;
    UpdateManager& operator=(const UpdateManager&) = delete;
    ~UpdateManager();

    void addGameObject(std::shared_ptr<GameObject> object);
    const std::vector<std::shared_ptr<GameObject>>& getGameObjects() const { return gameObjects; }
    // Calls update on every component of every active registered object, in the order they were
    // registered. An object switched on or off by an update counts from the next object on: one
    // further along is updated in this pass when it is active by the time the pass reaches it.
    void updateActive(float deltaTime) const;
    void clear();

private:
    void activityChanged(const GameObject& object, std::uint32_t key) override;
    void stopListening();

    std::vector<std::shared_ptr<GameObject>> gameObjects;
    std::vector<std::uint32_t> activeIndices; // ascending, into gameObjects
    std::uint64_t listChanges = 0;            // counts the changes of activeIndices
};

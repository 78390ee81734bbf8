// The objects whose components the main loop updates every frame while they are active.
#pragma once

#include <memory>
#include <vector>

class GameObject;

class UpdateManager
{
public:
    static UpdateManager& getInstance();

    void addGameObject(std::shared_ptr<GameObject> object) { gameObjects.push_back(std::move(object)); }
    const std::vector<std::shared_ptr<GameObject>>& getGameObjects() const { return gameObjects; }
    // Calls update on every component of every active registered object, in order.
    void updateActive(float deltaTime) const;
    void clear() { gameObjects.clear(); }

    UpdateManager();

private:
    std::vector<std::shared_ptr<GameObject>> gameObjects;
};

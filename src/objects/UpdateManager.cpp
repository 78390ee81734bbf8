#include "objects/UpdateManager.hpp"

#include "base/Debug.hpp"

#include <algorithm>

UpdateManager::UpdateManager()
{
    gameObjects.reserve(5);
    Debug::log<UpdateManager>("Constructed", Info);
}

UpdateManager::~UpdateManager() { stopListening(); }

UpdateManager& UpdateManager::getInstance()
{
    static UpdateManager instance;
    return instance;
}

void UpdateManager::addGameObject(std::shared_ptr<GameObject> object)
{
    const auto index = static_cast<std::uint32_t>(gameObjects.size());
    object->addActivityListener(this, index);
    if (object->isActive())
        activeIndices.push_back(index); // the highest index yet: the list stays ascending
    gameObjects.push_back(std::move(object));
}

void UpdateManager::activityChanged(const GameObject& object, std::uint32_t key)
{
    followActivity(activeIndices, key, object.isActive());
}

void UpdateManager::updateActive(float deltaTime) const
{
    // The list may change under the walk (a spawner switches bullets on, a bullet leaving the
    // area switches itself off), so each step finds the next active index past the last one.
    std::uint32_t next = 0;
    while (true)
    {
        const auto position = std::lower_bound(activeIndices.begin(), activeIndices.end(), next);
        if (position == activeIndices.end())
            return;
        const std::uint32_t index = *position;
        next = index + 1;
        const GameObject& object = *gameObjects[index];
        for (const auto& component : object.getComponents())
            component->update(deltaTime);
    }
}

void UpdateManager::stopListening()
{
    for (const auto& object : gameObjects)
        object->removeActivityListener(this);
}

void UpdateManager::clear()
{
    stopListening();
    gameObjects.clear();
    activeIndices.clear();
}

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
    if (followActivity(activeIndices, key, object.isActive()))
        ++listChanges;
}

void UpdateManager::updateActive(float deltaTime) const
{
    // The list may change under the walk (a spawner switches bullets on, a bullet leaving the
    // area switches itself off): after a change the walk finds the next active index past the
    // last one again; until then it goes on along the list.
    std::uint32_t next = 0;
    std::size_t at = 0;
    std::uint64_t seen = listChanges;
    while (true)
    {
        if (seen != listChanges)
        {
            seen = listChanges;
            at = static_cast<std::size_t>(std::lower_bound(activeIndices.begin(), activeIndices.end(), next) -
                                          activeIndices.begin());
        }
        if (at >= activeIndices.size())
            return;
        const std::uint32_t index = activeIndices[at++];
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

#include "objects/UpdateManager.hpp"

#include "base/Debug.hpp"
#include "objects/GameObject.hpp"

UpdateManager::UpdateManager()
{
    gameObjects.reserve(5);
    Debug::log<UpdateManager>("Constructed", Info);
}

UpdateManager& UpdateManager::getInstance()
{
    static UpdateManager instance;
    return instance;
}

void UpdateManager::updateActive(float deltaTime) const
{
    // Index loop: a component may not register objects, but keep it safe against growth anyway.
    for (std::size_t i = 0; i < gameObjects.size(); ++i)
    {
        const auto& object = gameObjects[i];
        if (!object->isActive())
            continue;
        for (const auto& component : object->getComponents())
            component->update(deltaTime);
    }
}

/*
 * The instance is built, and logs so, on the first getInstance call.
 */
#include "rendering/RenderManager.hpp"

#include "base/Debug.hpp"

RenderManager::RenderManager() { Debug::log<RenderManager>("Constructed", Info); }

RenderManager& RenderManager::getInstance()
{
    static RenderManager instance;
    return instance;
}

/*
 * Builds the one world on the first getInstance call.
 */
#include "physics/PhysicsManager.hpp"

PhysicsManager& PhysicsManager::getInstance()
{
    static PhysicsManager instance;
    return instance;
}

// The game's one physics world, reached through getInstance.
#pragma once

#include "physics/PhysicsWorld.hpp"

class PhysicsManager : public PhysicsWorld
{
public:
    static PhysicsManager& getInstance();

private:
    PhysicsManager() = default;
};

// The game's one object registry, reached through getInstance.
#pragma once

#include "objects/GameObjectRegistry.hpp"

class GameObjectManager : public GameObjectRegistry
{
public:
    static GameObjectManager& getInstance();

private:
    GameObjectManager();
};

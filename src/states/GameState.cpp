/*
 * Keeps the context for derived screens; init makes every registered object inactive and succeeds,
 * and update does nothing unless overridden.
 */
#include "states/GameState.hpp"

#include "objects/GameObject.hpp"
#include "objects/GameObjectRegistry.hpp"

#include <utility>

GameState::GameState(StateContext context) : context(std::move(context)) {}

GameState::~GameState() = default;

bool GameState::init(StateHost*)
{
    for (const auto& object : context.getObjects().getGameObjects())
        object->setActive(false);
    return true;
}

void GameState::update(float) {}

// Placeholder until input lands: only the Escape test.
#include "input/InputManager.hpp"

#include "core/Debug.hpp"
#include "core/Game.hpp"
#include "states/GameStateManager.hpp"

#include <SFML/Window/Keyboard.hpp>

InputManager::InputManager() { Debug::log<InputManager>("Constructed", Info); }

InputManager& InputManager::getInstance()
{
    static InputManager instance;
    return instance;
}

bool InputManager::init()
{
    Debug::log<InputManager>("Initialized!", Info);
    return true;
}

void InputManager::update()
{
    Game* game = GameStateManager::getInstance().game;
    if (game && sf::Keyboard::isKeyPressed(sf::Keyboard::Escape))
        game->getWindow().close();
}

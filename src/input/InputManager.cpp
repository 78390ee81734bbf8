#include "input/InputManager.hpp"

#include "core/Debug.hpp"
#include "core/Game.hpp"
#include "input/SfmlInputDevice.hpp"
#include "objects/GameObjectManager.hpp"
#include "states/GameStateManager.hpp"

namespace
{
InputDevice& sfmlDevice()
{
    static SfmlInputDevice device;
    return device;
}

void closeGameWindow()
{
    // No game yet (tests, early start-up): nothing to close.
    if (Game* game = GameStateManager::getInstance().game)
        game->getWindow().close();
}
} // namespace

InputManager::InputManager() : InputDispatcher(sfmlDevice(), GameObjectManager::getInstance(), closeGameWindow)
{
    Debug::log<InputManager>("Constructed", Info);
}

InputManager& InputManager::getInstance()
{
    static InputManager instance;
    return instance;
}

#include "input/InputManager.hpp"

#include "base/Debug.hpp"
#include "input/SfmlInputDevice.hpp"
#include "objects/GameObjectManager.hpp"

namespace
{
InputDevice& sfmlDevice()
{
    static SfmlInputDevice device;
    return device;
}
} // namespace

// No window to close until the application hands in how (tests, early start-up).
InputManager::InputManager() : InputDispatcher(sfmlDevice(), GameObjectManager::getInstance(), {})
{
    Debug::log<InputManager>("Constructed", Info);
}

InputManager& InputManager::getInstance()
{
    static InputManager instance;
    return instance;
}

#include "input/InputManager.hpp"

#include "base/Debug.hpp"
#include "input/SfmlInputDevice.hpp"

namespace
{
InputDevice& sfmlDevice()
{
    static SfmlInputDevice device;
    return device;
}
} // namespace

// No window to close and no players until the application hands them in.
InputManager::InputManager() : InputDispatcher(sfmlDevice()) { Debug::log<InputManager>("Constructed", Info); }

InputManager& InputManager::getInstance()
{
    static InputManager instance;
    return instance;
}

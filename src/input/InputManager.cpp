#include "input/InputManager.hpp"

#include "base/Debug.hpp"
#include "input/SdlInputDevice.hpp"

namespace
{
SdlInputDevice& hardware()
{
    static SdlInputDevice device;
    return device;
}
} // namespace

// No window to close and no players until the application hands them in.
InputManager::InputManager() : InputDispatcher(hardware()) { Debug::log<InputManager>("Constructed", Info); }

InputManager& InputManager::getInstance()
{
    static InputManager instance;
    return instance;
}

bool InputManager::startGamepads(const std::string& mappingFile) { return hardware().start(mappingFile); }

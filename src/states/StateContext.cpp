#include "states/StateContext.hpp"

#include "input/InputManager.hpp"
#include "objects/GameObjectManager.hpp"
#include "resources/AssetManager.hpp"
#include "settings/SettingsManager.hpp"
#include "states/GameStateManager.hpp"
#include "states/StateHost.hpp"

GameObjectRegistry& StateContext::getObjects() const { return objects ? *objects : GameObjectManager::getInstance(); }

AssetStore& StateContext::getAssets() const { return assets ? *assets : AssetManager::getInstance(); }

Settings& StateContext::getSettings() const { return settings ? *settings : SettingsManager::getInstance(); }

InputDispatcher& StateContext::getInput() const { return input ? *input : InputManager::getInstance(); }

StateMachine& StateContext::getMachine() const { return machine ? *machine : GameStateManager::getInstance(); }

std::shared_ptr<gui::Gui> StateContext::getGui() const
{
    if (gui)
        return gui;
    StateHost* const host = getMachine().game;
    return host ? host->getGui() : nullptr;
}

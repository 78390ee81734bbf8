/*
 * Gives the states access to the game's shared parts. The getters dereference their pointers
 * unchecked, so each must be set before its first use.
 */
#include "states/StateContext.hpp"

#include "states/StateHost.hpp"
#include "states/StateMachine.hpp"

GameObjectRegistry& StateContext::getObjects() const { return *objects; }

AssetStore& StateContext::getAssets() const { return *assets; }

Settings& StateContext::getSettings() const { return *settings; }

InputDispatcher& StateContext::getInput() const { return *input; }

StateMachine& StateContext::getMachine() const { return *machine; }

Match& StateContext::getMatch() const { return *match; }

std::shared_ptr<gui::Gui> StateContext::getGui() const
{
    // A GUI of the context's own goes before the host's.
    if (gui)
        return gui;
    StateHost* const host = machine ? machine->game : nullptr;
    return host ? host->getGui() : nullptr;
}

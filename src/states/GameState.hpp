// Base of the six screens. init runs every time a state becomes current; the base version
// makes every game object inactive, which the menu and play states start from.
#pragma once

#include "states/StateContext.hpp"

class StateHost;

class GameState
{
public:
    explicit GameState(StateContext context = {});
    virtual ~GameState();
    virtual bool init(StateHost* game);
    virtual void update(float deltaTime);
    // Whether the match is under way in this state: players move and dash only then.
    virtual bool runsMatch() const { return false; }
    // Whether update steps the world itself (a match does, through its own rules); the frame
    // loop steps the physics and the objects' updates for the other states.
    virtual bool stepsWorld() const { return false; }

    const StateContext& getContext() const { return context; }

protected:
    StateContext context;
};

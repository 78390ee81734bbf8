// Base of the six screens. init runs every time a state becomes current; the base version
// makes every game object inactive, which the menu and play states start from.
#pragma once

class Game;

class GameState
{
public:
    virtual ~GameState();
    virtual bool init(Game* game);
    virtual void update(float deltaTime);
};

// Registry of everything loaded from disk at start-up; also builds the bullet pool, the
// full-screen pictures, the jukebox and the arena.
#pragma once

class Game;

class AssetManager
{
public:
    static AssetManager& getInstance();

    bool init(Game* game);

private:
    AssetManager();

    Game* game = nullptr;
};

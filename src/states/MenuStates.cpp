// Placeholder screens until the menus land: each only deactivates the world.
#include "states/States.hpp"

bool MainMenuState::init(Game* game) { return GameState::init(game); }

bool OptionsState::init(Game* game) { return GameState::init(game); }

bool CreditsState::init(Game* game) { return GameState::init(game); }

bool PlayState::init(Game* game) { return GameState::init(game); }

void PlayState::update(float) {}

#include "states/States.hpp"

// Neither touches the objects nor the GUI: everything stays as the previous state left it.
bool PauseState::init(Game*) { return true; }

bool DeathState::init(Game*) { return true; }

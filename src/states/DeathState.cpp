#include "states/DeathState.hpp"

// Touches neither the objects nor the GUI: everything stays as the previous state left it.
bool DeathState::init(StateHost*) { return true; }

#include "states/PauseState.hpp"

// Touches neither the objects nor the GUI: everything stays as the previous state left it.
bool PauseState::init(StateHost*) { return true; }

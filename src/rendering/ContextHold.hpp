// Holds SFML's GL context lock for a whole drawing pass. SFML locks a context around every
// texture bind and allocates the lock's bookkeeping whenever no lock is held yet; inside one
// hold every bind is allocation-free, so the game's own allocations per frame stay the same
// however many textures and bullets it draws.
#pragma once

#include <SFML/Window/GlResource.hpp>

class ContextHold : sf::GlResource
{
    TransientContextLock lock;
};

// The game's one draw list, reached through getInstance.
#pragma once

#include "rendering/DrawList.hpp"

class RenderManager : public DrawList
{
public:
    static RenderManager& getInstance();

private:
    RenderManager();
};

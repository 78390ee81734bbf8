// What the players and spawners of an arena use while a match runs, handed to them when they
// are built. None of it is owned; a service left empty is simply not used: a player without
// input binds nothing (something else fills in its input), events without a list go untold.
#pragma once

#include "gameplay/ControllerComponent.hpp"

class InputDispatcher;
class RandomGenerator;
class MatchEvents;
class Settings;

struct MatchServices
{
    InputDispatcher* input = nullptr;  // binds the players' keys and gamepads
    Settings* settings = nullptr;      // which keys and whether a gamepad, per player
    MatchEvents* events = nullptr;     // dashes and volleys
    MatchRunning matchRunning;         // empty: always
    RandomGenerator* random = nullptr; // the match's own, so a saved match holds it; else rand
};

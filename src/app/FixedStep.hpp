// The frame loop's clock for play: the simulation always advances in steps of one sixtieth of a
// second, as many as the frame times have paid for, so a match plays the same at any frame rate.
// A frame that stalls pays for at most a few steps; the rest of its time is dropped rather than
// played back at once.
#pragma once

#include <functional>

class FixedStep
{
public:
    static constexpr float stepSeconds = 1.f / 60.f;
    // Enough for a machine at 15 frames a second to keep real time; below that play slows down.
    static constexpr int maxStepsPerFrame = 4;

    // Banks the frame's time and returns how many steps it pays for now.
    int advance(double frameSeconds);

private:
    double banked = 0.0;
};

// One step of play; returns false when it switched to another state.
using StateStep = std::function<bool(float stepSeconds)>;

// Runs the steps this frame pays for, stopping early when the state changes (a match that ended
// runs no more of its steps). Returns the steps run.
int runSteps(FixedStep& clock, double frameSeconds, const StateStep& stateStep);

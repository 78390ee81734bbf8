#include "app/FixedStep.hpp"

namespace
{
// The step is a float, so a frame of exactly a sixtieth of a second, counted in doubles, falls
// short of it by a rounding error. What is banked within this much of a step pays for it, far
// below the clock's microsecond, so a steady sixtieth pays one step every frame.
constexpr double roundingSeconds = 1e-7;

bool paysForStep(double banked) { return banked + roundingSeconds >= FixedStep::stepSeconds; }
} // namespace

int FixedStep::advance(double frameSeconds)
{
    // Zero, negative or not a number: no time has passed.
    if (!(frameSeconds > 0.0))
        return 0;
    banked += frameSeconds;
    int steps = 0;
    while (paysForStep(banked) && steps < maxStepsPerFrame)
    {
        banked -= stepSeconds;
        ++steps;
    }
    // Past the most steps a frame runs, the rest of a stall is dropped. A step paid for by a
    // rounding error leaves a little less than nothing, which counts as nothing: else the
    // shortfall would add up over the frames until one of them paid for no step.
    if (banked < 0.0 || paysForStep(banked))
        banked = 0.0;
    return steps;
}

int runSteps(FixedStep& clock, double frameSeconds, const StateStep& stateStep)
{
    const int steps = clock.advance(frameSeconds);
    for (int i = 0; i < steps; ++i)
        if (stateStep && !stateStep(FixedStep::stepSeconds))
            return i + 1;
    return steps;
}

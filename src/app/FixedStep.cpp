#include "app/FixedStep.hpp"

int FixedStep::advance(double frameSeconds)
{
    // Zero, negative or not a number: no time has passed.
    if (!(frameSeconds > 0.0))
        return 0;
    banked += frameSeconds;
    int steps = 0;
    while (banked >= stepSeconds && steps < maxStepsPerFrame)
    {
        banked -= stepSeconds;
        ++steps;
    }
    if (banked >= stepSeconds)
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

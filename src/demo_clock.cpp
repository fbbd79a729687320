// The demo clock's arithmetic. The order of the float operations is the demo's timing:
// change it and the fade, the cut and the end move by frames.
#include "demo_clock.hpp"

void advanceClock(DemoClock &clock, float frameSeconds)
{
    clock.fraction = frameSeconds + clock.fraction;
    // No loop: one step adds at most one counted second, however long the frame was.
    if (clock.fraction >= 1.0f) {
        clock.wholeSeconds = 1.0f + clock.wholeSeconds;
        // One second plus the whole tick frame: the frame that ticks does not count.
        clock.fraction = clock.fraction - (1.0f + frameSeconds);
    }
}

float sceneTime(DemoClock clock)
{
    return clock.wholeSeconds + clock.fraction;
}

void resetForSecondScene(DemoClock &clock)
{
    clock.wholeSeconds = 0.0f;
}

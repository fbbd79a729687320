// The demo clock: the only notion of time in the demo. It keeps a whole-second count and a
// fractional accumulator side by side, fed with the frame times raylib reports.
// Plain 32-bit float arithmetic; needs nothing but the language.
#pragma once

struct DemoClock {
    float wholeSeconds = 0.0f;  // counted seconds, always a whole number
    float fraction = 0.0f;      // frame time gathered towards the next counted second
};

// One step per frame. The count advances by at most one per step, and a step that advances
// it discards its own duration, so a counted second lasts one frame longer than a second.
void advanceClock(DemoClock &clock, float frameSeconds);

// The time the scenes see: wholeSeconds + fraction.
float sceneTime(DemoClock clock);

// Restarts the count for the second scene; the fraction carries over.
void resetForSecondScene(DemoClock &clock);

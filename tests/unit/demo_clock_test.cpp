// The demo clock's counting, in the 32-bit float steps the demo takes: where the ticks fall,
// what a tick discards, and the reset for the second scene.
#include "demo_clock.hpp"

#include <gtest/gtest.h>

#include <ostream>
#include <vector>

namespace
{

// The parentheses choose the vector constructor that takes a count and a value; braces would ask
// for a list of two elements.
std::vector<float> repeated(float seconds, int count)
{
    return std::vector<float>(static_cast<size_t>(count), seconds);
}

// Takes the clock by value and returns the advanced copy, so a case's start state stays as
// written.
DemoClock run(DemoClock clock, const std::vector<float> &steps)
{
    for (float step : steps) advanceClock(clock, step);
    return clock;
}

struct ClockCase {
    const char *name;
    DemoClock start;
    std::vector<float> steps;
    float wholeSeconds;
    float fraction;
};

void PrintTo(const ClockCase &c, std::ostream *os)
{
    *os << c.name;
}

class ClockSteps : public testing::TestWithParam<ClockCase>
{
};

// The comparisons are exact, without tolerance. The last one also pins the scene time as the plain
// sum of both fields, even while the fraction is negative.
TEST_P(ClockSteps, EndsAt)
{
    const ClockCase &c = GetParam();
    DemoClock clock = run(c.start, c.steps);
    EXPECT_EQ(clock.wholeSeconds, c.wholeSeconds);
    EXPECT_EQ(clock.fraction, c.fraction);
    EXPECT_EQ(sceneTime(clock), c.wholeSeconds + c.fraction);
}

INSTANTIATE_TEST_SUITE_P(
    DemoClock, ClockSteps,
    testing::Values(ClockCase{"FirstFrameReportsZero", {}, {0.0f}, 0.0f, 0.0f},
                    // The second frame carries the whole start-up and is thrown away as it ticks.
                    ClockCase{"StartUpOfOneAndAHalfSeconds", {}, {0.0f, 1.5f}, 1.0f, -1.0f},
                    ClockCase{"StartUpOfTwoAndAHalfSeconds", {}, {0.0f, 2.5f}, 1.0f, -1.0f},
                    ClockCase{"ExactlyOneSecondTicks", {}, {0.5f, 0.5f}, 1.0f, -0.5f},
                    ClockCase{"JustBelowOneSecondDoesNot", {0.0f, 0.99999994f}, {0.0f}, 0.0f, 0.99999994f},
                    ClockCase{"SixteenthsTickOnTheSixteenth", {}, repeated(1.0f / 16.0f, 16), 1.0f, -1.0f / 16.0f},
                    ClockCase{"LongFrameTicksOnlyOnce", {}, {7.0f}, 1.0f, -1.0f},
                    ClockCase{"LongFrameMidSecondTicksOnlyOnce", {3.0f, 0.5f}, {5.0f}, 4.0f, -0.5f},
                    // After a tick the fraction is negative; a long frame then leaves it below -1.
                    ClockCase{"LongFrameAfterATick", {}, {1.5f, 3.0f}, 2.0f, -2.0f}),
    [](const testing::TestParamInfo<ClockCase> &param) { return std::string(param.param.name); });

// Quarters are exact in binary, so the sums can be compared exactly. Step 4 ticks: the whole count
// goes from 0 to 1 and the fraction from 0.75 to -0.25, so the time stays at 0.75. From there the
// fraction needs five steps to reach the next tick, at step 9.
TEST(DemoClock, QuarterSecondsRepeatTheTimeInEachTickStep)
{
    const float expected[] = {0.25f, 0.5f, 0.75f, 0.75f, 1.0f, 1.25f, 1.5f, 1.75f, 1.75f, 2.0f};
    const float expectedWhole[] = {0.0f, 0.0f, 0.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 2.0f, 2.0f};
    DemoClock clock;
    for (int step = 0; step < 10; ++step) {
        advanceClock(clock, 0.25f);
        EXPECT_EQ(sceneTime(clock), expected[step]) << "step " << step + 1;
        EXPECT_EQ(clock.wholeSeconds, expectedWhole[step]) << "step " << step + 1;
    }
}

// The first tick comes at step 64, starting from a fraction of 0. Each tick leaves -1/64, so the
// next one takes 65 steps: 129, 194 and so on, up to the 40th at step 2599.
TEST(DemoClock, SixtyFourthsTickOnStepSixtyFiveTimesNMinusOne)
{
    DemoClock clock;
    float previousTime = 0.0f;
    for (int step = 1; step <= 65 * 40; ++step) {
        const float wholeBefore = clock.wholeSeconds;
        advanceClock(clock, 1.0f / 64.0f);
        const bool ticked = clock.wholeSeconds != wholeBefore;
        // This one is fatal because a single misplaced tick would shift all the later ones and
        // repeat the failure for each.
        ASSERT_EQ(ticked, (step + 1) % 65 == 0) << "step " << step;
        if (ticked) {
            EXPECT_EQ(clock.wholeSeconds, static_cast<float>((step + 1) / 65)) << "step " << step;
            EXPECT_EQ(clock.fraction, -1.0f / 64.0f) << "step " << step;
            // The scene time stands still on a tick and never runs backwards; on the other steps
            // it must grow.
            EXPECT_EQ(sceneTime(clock), previousTime) << "step " << step;
        } else {
            EXPECT_GT(sceneTime(clock), previousTime) << "step " << step;
        }
        previousTime = sceneTime(clock);
    }
}

// Only the whole count returns to 0, so a reset in mid-second carries its 0.375 s over into the
// second scene.
TEST(DemoClock, ResetKeepsTheFraction)
{
    DemoClock clock{5.0f, 0.375f};
    resetForSecondScene(clock);
    EXPECT_EQ(clock.wholeSeconds, 0.0f);
    EXPECT_EQ(clock.fraction, 0.375f);
}

// A reset at exactly 30 s leaves a fraction of 0, not the -1/64 that follows a tick. The next tick
// therefore takes 64 steps, not 65: after 63 the fraction is 63/64, and one more step completes
// the second.
TEST(DemoClock, AfterResetAtAWholeSecondTheNextTickTakesSixtyFourSteps)
{
    DemoClock clock{30.0f, 0.0f};
    resetForSecondScene(clock);
    clock = run(clock, repeated(1.0f / 64.0f, 63));
    EXPECT_EQ(clock.wholeSeconds, 0.0f);
    advanceClock(clock, 1.0f / 64.0f);
    EXPECT_EQ(clock.wholeSeconds, 1.0f);
    EXPECT_EQ(clock.fraction, -1.0f / 64.0f);
}

}  // namespace

// How the world's drawing scale follows the frame times: down when frames miss their budget,
// back when the step bought nothing, up again when there is room, never past its limits.
#include <gtest/gtest.h>

#include "platform/desktop/RenderScale.h"

namespace {

using platform::desktop::RenderScaleController;
using platform::desktop::RenderScaleLimits;

// Feeds whole judging windows of frames of this many milliseconds.
void Feed(RenderScaleController& c, double ms, int windows = 1) {
    for (int i = 0; i < windows * RenderScaleController::kWindowFrames; ++i) c.AddFrame(ms / 1000.0);
}

// A controller past its first window, which is never judged: it pays for the start.
RenderScaleController Started(RenderScaleLimits limits) {
    RenderScaleController c(limits);
    Feed(c, 200.0);
    EXPECT_FLOAT_EQ(c.scale(), limits.max) << "the start moved the scale";
    return c;
}

TEST(RenderScale, StaysSharpWhileFramesKeepTheirBudget) {
    RenderScaleController c = Started({0.5f, 1.f, 60.f});
    Feed(c, 12.0, 10);
    EXPECT_FLOAT_EQ(c.scale(), 1.f);
}

TEST(RenderScale, StepsDownByTheAreaThatHasToGoAndKeepsAStepThatPays) {
    RenderScaleController c = Started({0.5f, 1.f, 60.f});
    Feed(c, 25.0);  // 16.7 ms budget: sqrt(0.9 * 16.7 / 25) = 0.77, down to the step below
    EXPECT_FLOAT_EQ(c.scale(), 0.75f);
    Feed(c, 15.0, 2);  // the window that pays for the change, then one that shows the gain
    EXPECT_FLOAT_EQ(c.scale(), 0.75f);
    Feed(c, 30.0, 2);  // far over budget again: down, but never below the limit
    EXPECT_FLOAT_EQ(c.scale(), 0.5f);
}

TEST(RenderScale, GoesBackWhenFewerPixelsDoNotMakeTheFrameShorter) {
    RenderScaleController c = Started({0.5f, 1.f, 60.f});
    Feed(c, 25.0);
    ASSERT_LT(c.scale(), 1.f);
    Feed(c, 25.0, 2);  // the time goes elsewhere: the sharp picture comes back
    EXPECT_FLOAT_EQ(c.scale(), 1.f);
    Feed(c, 25.0, RenderScaleController::kHoldWindows - 2);  // and stays while it is held
    EXPECT_FLOAT_EQ(c.scale(), 1.f);
}

TEST(RenderScale, OneSlowFrameInAWindowMovesNothing) {
    RenderScaleController c = Started({0.5f, 1.f, 60.f});
    for (int i = 0; i < RenderScaleController::kWindowFrames; ++i) c.AddFrame(i == 3 ? 0.4 : 0.010);
    EXPECT_FLOAT_EQ(c.scale(), 1.f);
}

TEST(RenderScale, ClimbsBackOneStepAtATimeWhenThereIsRoom) {
    RenderScaleController c = Started({0.5f, 1.f, 60.f});
    Feed(c, 60.0);  // a quarter of the pixels
    ASSERT_FLOAT_EQ(c.scale(), 0.5f);
    Feed(c, 8.0, 2);  // settle; the step paid, and 8 ms at 0.5 is about 9.7 at 0.55: one step up
    Feed(c, 8.0);     // which settles
    EXPECT_FLOAT_EQ(c.scale(), 0.55f);
    Feed(c, 13.0, 4);  // 13 ms leaves no room for the next step, and is within budget
    EXPECT_FLOAT_EQ(c.scale(), 0.55f);
}

TEST(RenderScale, LimitsAreBroughtIntoRange) {
    struct Case {
        RenderScaleLimits limits;
        int pixelsTall;
        float min, max;
    };
    const Case cases[] = {
        {{0.5f, 1.f, 60.f, 720}, 960, 0.75f, 1.f},  // a small window keeps 720 rows of world
        {{0.5f, 1.f, 60.f, 720}, 1920, 0.5f, 1.f},  // a tall one may go to the authored limit
        {{0.5f, 1.f, 60.f, 720}, 480, 1.f, 1.f},    // a tiny one is never scaled
        {{0.9f, 0.6f, 60.f, 0}, 960, 0.6f, 0.6f},   // out of order: the finest wins
        {{0.f, 2.f, 60.f, 0}, 960, 1.f, 1.f},       // out of (0, 1]
    };
    for (const Case& k : cases) {
        RenderScaleController c(k.limits, k.pixelsTall);
        EXPECT_FLOAT_EQ(c.limits().min, k.min) << k.limits.min << ".." << k.limits.max << " at " << k.pixelsTall;
        EXPECT_FLOAT_EQ(c.limits().max, k.max);
        EXPECT_FLOAT_EQ(c.scale(), k.max);
    }
}

TEST(RenderScale, AFixedScaleNeverMoves) {
    RenderScaleController c = Started({0.5f, 0.5f, 60.f});
    Feed(c, 50.0, 3);
    Feed(c, 2.0, 3);
    EXPECT_FLOAT_EQ(c.scale(), 0.5f);
}

}  // namespace

#include "actors/scroll_axis.h"

#include <gtest/gtest.h>

namespace {

cScrollAxis Axis(int blocks) {
    cScrollAxis a;
    a.SetExtent(0, blocks);
    a.SetRange(0, 0, 0, 0);
    return a;
}

TEST(ScrollAxis, ExtentOfATwentyBlockStage) {
    cScrollAxis a = Axis(20);
    EXPECT_EQ(a.nStageStart, 320);
    EXPECT_EQ(a.nStageEnd, 960);
    EXPECT_EQ(a.nMapDots, 1280);
    EXPECT_EQ(a.nMapBlocks, 40);
    EXPECT_EQ(a.nShift, 6);  // 2^6 = 64 > 39
    EXPECT_EQ(a.nScrollMin, 320);
    EXPECT_EQ(a.nScrollMax, 960);
    a.dPos = 500;
    a.Clamp();
    // The stage fills exactly one screen: the camera stays at its start.
    EXPECT_EQ(a.dPos, 320);
    EXPECT_EQ(a.bHeld, 1);
}

TEST(ScrollAxis, PositionAtTheMinimumCountsAsHeld) {
    cScrollAxis a = Axis(100);
    a.dPos = 320;
    a.Clamp();
    EXPECT_EQ(a.bHeld, 1);
    a.dPos = 321;
    a.Clamp();
    EXPECT_EQ(a.bHeld, 0);
    EXPECT_EQ(a.dPos, 321);
}

TEST(ScrollAxis, LimitedRangeShorterThanTheViewStaysAtItsMinimum) {
    cScrollAxis a = Axis(100);
    a.SetRange(5, 10, 1, 1);
    EXPECT_EQ(a.nScrollMin, 320 + 160);
    EXPECT_EQ(a.nScrollMax, 320 + 352);
    a.dPos = 900;
    a.Clamp();
    EXPECT_EQ(a.dPos, a.nScrollMin);
    // A last block before the first: the maximum is raised to the minimum.
    a.SetRange(10, 2, 1, 1);
    EXPECT_EQ(a.nScrollMax, a.nScrollMin);
}

TEST(ScrollAxis, AutoScrollMovesOneDotPerStepAtThreeStepsAndStopsHeld) {
    cScrollAxis a = Axis(30);
    a.dPos = 320;
    EXPECT_EQ(a.SetAutoScroll(1, 30, 3.0), 0);
    EXPECT_DOUBLE_EQ(a.dAutoSpeed, 1.0);
    a.Step();
    EXPECT_DOUBLE_EQ(a.dPos, 321);
    EXPECT_EQ(a.bHeld, 0);
    EXPECT_TRUE(a.IsAutoScrolling());
    for (int i = 0; i < 1000; ++i) a.Step();
    EXPECT_EQ(a.dPos, a.nScrollMax - 640);
    EXPECT_EQ(a.bHeld, 1);
    EXPECT_FALSE(a.IsAutoScrolling());
    EXPECT_EQ(a.ScrollShare(), 0);
    a.SetAutoScroll(0, 30, 3.0);
    EXPECT_EQ(a.dAutoSpeed, 0);
    EXPECT_EQ(a.bAuto, 0);
}

}  // namespace

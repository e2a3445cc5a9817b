#include <gtest/gtest.h>

#include "app/frame_clock.h"
#include "platform/clock.h"

namespace {

int g_limiterCalls = 0;
bool CountingLimiter(uint32_t) {
    ++g_limiterCalls;
    return false;
}

}  // namespace

TEST(FrameClock, ModesByName) {
    EXPECT_EQ(ParseFrameClockMode("fast"), FrameClockMode::Fast);
    EXPECT_EQ(ParseFrameClockMode("paced"), FrameClockMode::Paced);
    EXPECT_EQ(ParseFrameClockMode("Fast"), std::nullopt);
    EXPECT_EQ(ParseFrameClockMode(""), std::nullopt);
}

TEST(FrameClock, TheProgramClockReadsFramesTimesThousandBySixty) {
    SetFrameClockMode(FrameClockMode::Fast);
    const uint32_t expected[] = {0, 16, 33, 50, 66, 83, 100};
    for (uint32_t ms : expected) {
        EXPECT_EQ(platform::NowMs(), ms);
        platform::SleepMs(1);  // sleeps move nothing
        EXPECT_EQ(platform::NowMs(), ms);
        AdvanceFrameClock();
    }
    for (int i = 7; i < 60; ++i) AdvanceFrameClock();
    EXPECT_EQ(platform::NowMs(), 1000u);
    EXPECT_EQ(FrameClockFrames(), 60u);
    // A new start begins at frame 0 again; Off gives the real clock back.
    SetFrameClockMode(FrameClockMode::Paced);
    EXPECT_EQ(platform::NowMs(), 0u);
    SetFrameClockMode(FrameClockMode::Off);
    const uint32_t now = platform::NowMs();
    EXPECT_LE(platform::MsDiff(platform::SystemNowMs(), now), 5);
    EXPECT_GE(platform::MsDiff(platform::SystemNowMs(), now), 0);
}

TEST(FrameClock, PacingByMode) {
    g_limiterCalls = 0;
    SetFrameClockMode(FrameClockMode::Off);
    EXPECT_FALSE(FrameDue(60, CountingLimiter));
    EXPECT_EQ(g_limiterCalls, 1);
    SetFrameClockMode(FrameClockMode::Fast);
    for (int i = 0; i < 100; ++i) EXPECT_TRUE(FrameDue(30, CountingLimiter));
    // Paced: real time decides, never the standing program clock (which would wait for ever).
    SetFrameClockMode(FrameClockMode::Paced);
    EXPECT_TRUE(FrameDue(0, CountingLimiter));
    EXPECT_EQ(g_limiterCalls, 1);
    SetFrameClockMode(FrameClockMode::Off);
}

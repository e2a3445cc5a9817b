#include <gtest/gtest.h>

#include "platform/clock.h"
#include "support/fake_clock.h"

TEST(Clock, SystemClockIsMonotonicAndSleepsAtLeastTheTime) {
    const uint32_t start = platform::NowMs();
    platform::SleepMs(5);
    const uint32_t after = platform::NowMs();
    EXPECT_GE(platform::MsDiff(after, start), 5);
    EXPECT_LT(platform::MsDiff(after, start), 1000);
}

TEST(Clock, DifferenceIsSignedAcrossTheWrap) {
    EXPECT_EQ(platform::MsDiff(5u, 0xFFFFFFFBu), 10);
    EXPECT_EQ(platform::MsDiff(0xFFFFFFFBu, 5u), -10);
    EXPECT_EQ(platform::MsDiff(100u, 100u), 0);
}

TEST(Clock, FakeClockReplacesTheSourceWhileItLives) {
    {
        quorvex::test::FakeClock fake(0xFFFFFFF0u);
        EXPECT_EQ(platform::NowMs(), 0xFFFFFFF0u);
        platform::SleepMs(0x20);
        EXPECT_EQ(platform::NowMs(), 0x10u);  // wrapped like the 32-bit timer
    }
    // The system clock is back: real time is far from the fake value.
    const uint32_t a = platform::NowMs();
    platform::SleepMs(1);
    EXPECT_GE(platform::MsDiff(platform::NowMs(), a), 1);
}

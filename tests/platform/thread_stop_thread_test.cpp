#include <gtest/gtest.h>

#include <atomic>
#include <chrono>

#include "platform/thread.h"

TEST(PlatformThread, StopWakesASleepingWorkerAtOnce) {
    platform::Thread thread;
    std::atomic<bool> wokeByStop{false};
    ASSERT_TRUE(thread.Start([&](platform::StopToken token) {
        wokeByStop = !token.SleepFor(60'000);
        EXPECT_TRUE(platform::CurrentStopToken().StopRequested());
    }));
    const auto start = std::chrono::steady_clock::now();
    thread.RequestStop();
    EXPECT_TRUE(thread.JoinFor(2000));
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2));
    EXPECT_TRUE(wokeByStop);
    EXPECT_FALSE(thread.Joinable());
}

TEST(PlatformThread, JoinForReportsAMissedDeadlineAndLeavesTheThreadAlive) {
    platform::Thread thread;
    std::atomic<bool> release{false};
    ASSERT_TRUE(thread.Start([&](platform::StopToken) {
        while (!release) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }));
    thread.RequestStop();  // ignored by this body
    EXPECT_FALSE(thread.JoinFor(20));
    EXPECT_TRUE(thread.Joinable());
    EXPECT_FALSE(thread.Finished());
    release = true;
    EXPECT_TRUE(thread.JoinFor(2000));
    EXPECT_TRUE(thread.Finished());
}

TEST(PlatformThread, SecondStartIsRefusedUntilJoined) {
    platform::Thread thread;
    ASSERT_TRUE(thread.Start([](platform::StopToken token) { token.SleepFor(60'000); }));
    EXPECT_FALSE(thread.Start([](platform::StopToken) {}));
    thread.RequestStop();
    thread.Join();
    EXPECT_TRUE(thread.Start([](platform::StopToken) {}));
    thread.Join();
}

TEST(PlatformThread, TokenOutsideWorkersNeverStops) {
    platform::StopToken token = platform::CurrentStopToken();
    EXPECT_FALSE(token.StopRequested());
    EXPECT_TRUE(token.SleepFor(1));
}

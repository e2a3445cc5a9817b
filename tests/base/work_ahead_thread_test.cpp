// Work done ahead of the frames gives way to each frame being made, and to nothing else.
#include <gtest/gtest.h>
#include <sched.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <thread>

#include "base/work_ahead.h"
#include "platform/thread_processors.h"

namespace {

using Clock = std::chrono::steady_clock;

// How a thread calling GiveWayToFrames is set, and whether it must wait for the frame.
struct GiveWayCase {
    const char* name;
    bool workingAhead;
    bool frameBeingMade;
    bool stopSet;  // set, and the waiters woken, while the frame is still being made
    bool waitsForTheFrame;
};
// The case's name, so that test listings stay the same from run to run.
void PrintTo(const GiveWayCase& c, std::ostream* out) {
    *out << c.name;
}

class GiveWayTest : public ::testing::TestWithParam<GiveWayCase> {};

TEST_P(GiveWayTest, WaitsOnlyWhileAFrameIsMadeAndItsStopIsNotSet) {
    const GiveWayCase& c = GetParam();
    std::atomic<bool> stop{false};
    std::atomic<bool> frameMade{false};
    std::atomic<bool> returned{false};
    bool frameMadeOnReturn = false;
    auto frame = c.frameBeingMade ? std::make_unique<cFrameWorkScope>() : nullptr;
    std::thread worker([&] {
        SetWorkingAhead(c.workingAhead);
        GiveWayToFrames(&stop);
        frameMadeOnReturn = frameMade.load();
        returned = true;
    });
    // Well under the longest give-way, so a wait that ended there is not taken for the frame's.
    std::this_thread::sleep_for(std::chrono::milliseconds(kLongestGiveWayMs / 10));
    if (c.stopSet) {
        stop = true;
        WakeWorkAhead();
        const auto until = Clock::now() + std::chrono::milliseconds(kLongestGiveWayMs / 2);
        while (!returned && Clock::now() < until) std::this_thread::yield();
        EXPECT_TRUE(returned.load()) << "the stop ends the wait at once";
    }
    if (!c.waitsForTheFrame) {
        // However slowly the thread was started (a loaded machine), it returns while the frame
        // is still being made: the frame stays for half the longest give-way.
        const auto until = Clock::now() + std::chrono::milliseconds(kLongestGiveWayMs / 2);
        while (!returned && Clock::now() < until) std::this_thread::yield();
    }
    frameMade = true;
    frame.reset();
    worker.join();
    EXPECT_EQ(frameMadeOnReturn, c.waitsForTheFrame);
    EXPECT_EQ(FramesBeingMade(), 0);
}

const GiveWayCase kGiveWayCases[] = {
    {"WorkAheadWhileAFrameIsMade", true, true, false, true},
    {"WorkAheadBetweenFrames", true, false, false, false},
    {"WorkAheadStoppedDuringAFrame", true, true, true, false},
    // The same pieces run inside a frame (the play scene's set-up) without waiting for it.
    {"OtherWorkWhileAFrameIsMade", false, true, false, false},
};

INSTANTIATE_TEST_SUITE_P(Cases, GiveWayTest, ::testing::ValuesIn(kGiveWayCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(WorkAhead, FramesMadeOnSeveralThreadsHoldItUntilTheLastEnds) {
    std::atomic<bool> returned{false};
    auto first = std::make_optional<cFrameWorkScope>();
    std::optional<cFrameWorkScope> second;
    std::thread other([&] { second.emplace(); });
    other.join();
    EXPECT_EQ(FramesBeingMade(), 2);
    std::thread worker([&] {
        SetWorkingAhead(true);
        GiveWayToFrames();
        returned = true;
    });
    first.reset();
    std::this_thread::sleep_for(std::chrono::milliseconds(kLongestGiveWayMs / 10));
    EXPECT_FALSE(returned.load()) << "one frame is still being made";
    second.reset();
    worker.join();
    EXPECT_TRUE(returned.load());
    EXPECT_EQ(FramesBeingMade(), 0);
}

TEST(WorkAhead, FramesMadeBackToBackLetOnePieceThroughBetweenThem) {
    // A frame begun before the waiting thread runs again does not hold it for another: else
    // frames without a wait between them (a test's frame clock) would hold work ahead for good.
    std::atomic<bool> returned{false};
    std::optional<cFrameWorkScope> frame;
    frame.emplace();
    std::thread worker([&] {
        SetWorkingAhead(true);
        GiveWayToFrames();
        returned = true;
    });
    std::this_thread::sleep_for(std::chrono::milliseconds(kLongestGiveWayMs / 10));
    EXPECT_FALSE(returned.load());
    frame.reset();
    frame.emplace();
    const auto until = Clock::now() + std::chrono::milliseconds(kLongestGiveWayMs / 2);
    while (!returned && Clock::now() < until) std::this_thread::yield();
    EXPECT_TRUE(returned.load()) << "held through the next frame too";
    frame.reset();
    worker.join();
}

int ProcessorCount(pid_t thread) {
    cpu_set_t set;
    CPU_ZERO(&set);
    EXPECT_EQ(::sched_getaffinity(thread, sizeof(set), &set), 0);
    return CPU_COUNT(&set);
}

bool ThreadMayRunOn(int processor) {
    cpu_set_t set;
    CPU_ZERO(&set);
    EXPECT_EQ(::sched_getaffinity(0, sizeof(set), &set), 0);
    return CPU_ISSET(processor, &set);
}

TEST(WorkAhead, PiecesKeepOffTheProcessorFramesAreMadeOnUntilTheWorkIsDone) {
    if (ProcessorCount(::getpid()) < 2) GTEST_SKIP() << "one processor: nothing to keep off";
    platform::ForgetFrameThreads();
    // A frame made on a thread held to one processor, so that it is seen there.
    const int framesProcessor = platform::CurrentProcessor();
    ASSERT_GE(framesProcessor, 0);
    std::thread([&] {
        cpu_set_t one;
        CPU_ZERO(&one);
        CPU_SET(framesProcessor, &one);
        ASSERT_EQ(::sched_setaffinity(0, sizeof(one), &one), 0);
        cFrameWorkScope frame;
    }).join();
    std::thread worker([&] {
        SetWorkingAhead(true);
        EXPECT_TRUE(ThreadMayRunOn(framesProcessor)) << "nothing is kept off before a piece";
        GiveWayToFrames();
        EXPECT_FALSE(ThreadMayRunOn(framesProcessor));
        EXPECT_EQ(ProcessorCount(0), ProcessorCount(::getpid()) - 1);
        SetWorkingAhead(false);
        EXPECT_EQ(ProcessorCount(0), ProcessorCount(::getpid()));
    });
    worker.join();
}

}  // namespace

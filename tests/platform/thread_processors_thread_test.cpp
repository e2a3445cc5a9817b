// Work done ahead keeps off the processors of the threads that make and show frames, as long as
// a processor is left to it, and comes back on all of them when it is done.
#include <gtest/gtest.h>
#include <sched.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <thread>
#include <vector>

#include "platform/thread_processors.h"

namespace {

std::vector<int> ThreadProcessors(pid_t thread = 0) {
    cpu_set_t set;
    CPU_ZERO(&set);
    EXPECT_EQ(::sched_getaffinity(thread, sizeof(set), &set), 0);
    std::vector<int> processors;
    for (int cpu = 0; cpu < CPU_SETSIZE; ++cpu)
        if (CPU_ISSET(cpu, &set)) processors.push_back(cpu);
    return processors;
}

void SetThreadProcessors(const std::vector<int>& processors) {
    cpu_set_t set;
    CPU_ZERO(&set);
    for (int cpu : processors) CPU_SET(cpu, &set);
    ASSERT_EQ(::sched_setaffinity(0, sizeof(set), &set), 0);
}

bool Has(const std::vector<int>& v, int x) {
    return std::find(v.begin(), v.end(), x) != v.end();
}

// A thread pinned to `processor` that makes a frame there and ends.
void FrameThreadOn(int processor) {
    std::thread([processor] {
        SetThreadProcessors({processor});
        platform::NoteFrameThread();
    }).join();
}

TEST(ThreadProcessors, WorkKeepsOffTheFrameThreadsProcessorAndComesBackOnAll) {
    const std::vector<int> all = ThreadProcessors(::getpid());
    if (all.size() < 2) GTEST_SKIP() << "one processor: nothing to keep off";
    const int frames = all.back();
    platform::ForgetFrameThreads();
    FrameThreadOn(frames);
    EXPECT_TRUE(Has(platform::FrameThreadProcessors(), frames));

    std::thread([&] {
        EXPECT_TRUE(platform::KeepThreadOffFrameProcessors());
        const std::vector<int> kept = ThreadProcessors();
        EXPECT_FALSE(Has(kept, frames));
        EXPECT_EQ(kept.size(), all.size() - 1);
        // Asked again with nothing changed, it stays as it is.
        EXPECT_TRUE(platform::KeepThreadOffFrameProcessors());
        platform::LetThreadOnAllProcessors();
        EXPECT_EQ(ThreadProcessors(), all);
    }).join();
}

TEST(ThreadProcessors, AProcessMayUseOnlyTheFramesProcessorKeepsWorkOnIt) {
    const std::vector<int> all = ThreadProcessors(::getpid());
    if (all.size() < 2) GTEST_SKIP() << "the process has one processor already";
    const int only = all.front();
    platform::ForgetFrameThreads();
    FrameThreadOn(only);
    // The process's set is its main thread's, this one's (as `taskset` would start it).
    SetThreadProcessors({only});
    std::thread([&] {
        EXPECT_FALSE(platform::KeepThreadOffFrameProcessors()) << "no processor would be left";
        EXPECT_EQ(ThreadProcessors(), std::vector<int>{only});
    }).join();
    SetThreadProcessors(all);
}

TEST(ThreadProcessors, AThreadThatMadeNoFrameForASecondIsForgotten) {
    const std::vector<int> all = ThreadProcessors(::getpid());
    if (all.size() < 2) GTEST_SKIP() << "one processor: nothing to keep off";
    platform::ForgetFrameThreads();
    FrameThreadOn(all.back());
    std::this_thread::sleep_for(std::chrono::milliseconds(1100));
    EXPECT_TRUE(platform::FrameThreadProcessors().empty());
    std::thread([&] {
        EXPECT_FALSE(platform::KeepThreadOffFrameProcessors());
        EXPECT_EQ(ThreadProcessors(), all);
    }).join();
}

}  // namespace

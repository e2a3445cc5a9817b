#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <memory>
#include <thread>
#include <vector>

#include "base/parallel_jobs.h"
#include "base/report_log.h"
#include "base/work_ahead.h"
#include "base/worker_thread.h"
#include "support/app_folder.h"
#include "support/scoped_override.h"

using quorvex::test::AppFolder;
using Clock = std::chrono::steady_clock;

namespace {

bool WaitUntil(const std::atomic<bool>& flag, int ms = 2000) {
    const auto end = Clock::now() + std::chrono::milliseconds(ms);
    while (!flag && Clock::now() < end) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    return flag;
}

// The shape of the game loop: runs frames until asked to quit.
struct FrameLoop {
    std::atomic<int> frames{0};
    std::atomic<bool> inFrame{false};
    static unsigned Run(void* self) {
        auto* loop = static_cast<FrameLoop*>(self);
        while (!cThread::QuitRequested()) {
            cThread::FrameScope frame;
            loop->inFrame = true;
            ++loop->frames;
            std::this_thread::sleep_for(std::chrono::microseconds(200));
            loop->inFrame = false;
        }
        return 1;
    }
};

}  // namespace

TEST(WorkerThread, ExitOnAnIdleObjectDoesNothingAndWritesNothing) {
    AppFolder folder;
    SetGameLog(true, "EC_Game.txt");
    cThread idle("idle");
    idle.Exit();
    idle.Wait();
    EXPECT_TRUE(idle.Suspend());
    EXPECT_TRUE(idle.Resume());
    EXPECT_FALSE(folder.Exists("EC_Game.txt"));
    EXPECT_TRUE(folder.ReportLines().empty());
    EXPECT_FALSE(idle.Start(cThread::Procedure{nullptr}, nullptr));
    EXPECT_FALSE(idle.IsRunning());
}

TEST(WorkerThread, ExitStopsASleepingWorkerQuicklyAndLogsItsSteps) {
    AppFolder folder;
    SetGameLog(true, "EC_Game.txt");
    cThread worker("sleeper");
    std::atomic<bool> started{false};
    ASSERT_TRUE(worker.Start([&] {
        started = true;
        while (cThread::SleepOrQuit(1)) {
        }
    }));
    ASSERT_TRUE(WaitUntil(started));
    const auto begin = Clock::now();
    worker.Exit();
    EXPECT_LT(Clock::now() - begin, std::chrono::milliseconds(500));
    EXPECT_FALSE(worker.IsRunning());
    EXPECT_EQ(folder.ReadFile("EC_Game.txt"), "Exit A\nExit B\nExit C\nExit D\nExit E\n");
    // The object is reusable for the next run of its thread.
    FrameLoop loop;
    ASSERT_TRUE(worker.Start(&FrameLoop::Run, &loop));
    worker.Exit();
    EXPECT_FALSE(worker.IsRunning());
}

TEST(WorkerThread, WaitReturnsWhenTheWorkerEndsOnItsOwn) {
    cThread worker("short");
    std::atomic<int> ran{0};
    ASSERT_TRUE(worker.Start([&] { ran = 7; }));
    worker.Wait();
    EXPECT_EQ(ran, 7);
    EXPECT_FALSE(worker.IsRunning());
}

TEST(WorkerThread, SuspendParksTheWorkerBetweenFramesUntilResume) {
    FrameLoop loop;
    cThread worker("frames");
    ASSERT_TRUE(worker.Start(&FrameLoop::Run, &loop));
    while (loop.frames < 3) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    ASSERT_TRUE(worker.Suspend());
    EXPECT_FALSE(loop.inFrame);
    const int frozen = loop.frames;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_EQ(loop.frames, frozen);
    worker.Resume();
    while (loop.frames < frozen + 3) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    // Stopping a suspended worker releases it first, then it ends normally.
    ASSERT_TRUE(worker.Suspend());
    worker.Exit();
    EXPECT_FALSE(worker.IsRunning());
}

TEST(WorkerThread, AWorkerBlockedOnAnotherThreadCountsAsParked) {
    std::atomic<bool> inRequest{false};
    std::atomic<bool> answer{false};
    std::atomic<bool> afterRequest{false};
    cThread worker("requester");
    ASSERT_TRUE(worker.Start([&] {
        cThread::FrameScope frame;
        {
            cThread::BlockedScope waiting;
            inRequest = true;
            while (!answer) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        afterRequest = true;
    }));
    ASSERT_TRUE(WaitUntil(inRequest));
    const auto begin = Clock::now();
    EXPECT_TRUE(worker.Suspend());  // no deadlock with the pending request
    EXPECT_LT(Clock::now() - begin, std::chrono::milliseconds(1000));
    answer = true;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_FALSE(afterRequest);  // parked again once the request returned
    worker.Resume();
    worker.Wait();
    EXPECT_TRUE(afterRequest);
}

namespace {
std::atomic<int> g_stuckCalls{0};
void CountStuck(const cThread&) {
    ++g_stuckCalls;
}
}  // namespace

TEST(WorkerThread, AMissedStopDeadlineIsReportedAndHandled) {
    AppFolder folder;
    auto release = std::make_shared<std::atomic<bool>>(false);
    auto ended = std::make_shared<std::atomic<bool>>(false);
    quorvex::test::ScopedOverride handler(SetStuckThreadHandler, &CountStuck);
    g_stuckCalls = 0;
    {
        cThread worker("stubborn", 30);
        ASSERT_TRUE(worker.Start([release, ended] {
            while (!*release) std::this_thread::sleep_for(std::chrono::milliseconds(1));
            *ended = true;
        }));
        worker.Exit();
        EXPECT_FALSE(worker.IsRunning());
    }
    EXPECT_EQ(g_stuckCalls, 1);
    EXPECT_TRUE(folder.ReportHas("Thread stubborn did not stop within 30 ms"));
    *release = true;
    EXPECT_TRUE(WaitUntil(*ended));
}

TEST(WorkerThread, AWorkerWaitingForAnotherWorkerCountsAsParked) {
    std::atomic<bool> innerStarted{false};
    std::atomic<bool> releaseInner{false};
    std::atomic<bool> outerDone{false};
    cThread inner("inner");
    cThread outer("outer");
    ASSERT_TRUE(outer.Start([&] {
        cThread::FrameScope frame;
        inner.Start([&] {
            innerStarted = true;
            while (!releaseInner) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        });
        inner.Wait();
        outerDone = true;
    }));
    ASSERT_TRUE(WaitUntil(innerStarted));
    std::this_thread::sleep_for(std::chrono::milliseconds(5));  // let outer reach its Wait
    const auto begin = Clock::now();
    EXPECT_TRUE(outer.Suspend());
    EXPECT_LT(Clock::now() - begin, std::chrono::milliseconds(1000));
    releaseInner = true;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_FALSE(outerDone);  // parked after its wait until resumed
    outer.Resume();
    outer.Wait();
    EXPECT_TRUE(outerDone);
}

namespace {

// The niceness of the calling thread as the system keeps it (higher: less of the processor).
int OwnNiceness() {
    errno = 0;
    return ::getpriority(PRIO_PROCESS, static_cast<id_t>(::syscall(SYS_gettid)));
}

// What each job's thread, the calling one included, sees of jobs spread by RunParallelJobs from
// a worker marked as working ahead of the frames or not.
struct JobThread {
    int niceness = -100;
    bool workingAhead = false;
};

std::vector<JobThread> JobThreads(bool ahead) {
    std::vector<JobThread> seen(16);
    cThread worker("work ahead");
    EXPECT_TRUE(worker.Start([&] {
        SetWorkingAhead(ahead);
        RunParallelJobs(
            seen.size(),
            [&](size_t i) {
                seen[i] = {OwnNiceness(), WorkingAhead()};
                // Long enough that the helpers take some of the jobs.
                std::this_thread::sleep_for(std::chrono::milliseconds(2));
            },
            "work ahead helper");
    }));
    worker.Wait();
    return seen;
}

}  // namespace

TEST(WorkerThread, HelpersOfWorkAheadWorkAheadAtTheFramesPriority) {
    // Work done ahead gives way to the frames by itself; at a lower priority a busy machine would
    // starve it. Every job's thread keeps the test's own niceness, and the mark of the thread
    // that spread the jobs.
    const int own = OwnNiceness();
    for (bool ahead : {true, false}) {
        for (const JobThread& job : JobThreads(ahead)) {
            EXPECT_EQ(job.niceness, own);
            EXPECT_EQ(job.workingAhead, ahead);
        }
    }
    EXPECT_FALSE(WorkingAhead()) << "the test's own thread is not marked";
}

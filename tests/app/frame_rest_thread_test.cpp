// The one decision behind every frame loop's rest while the window is inactive: it rests only
// while no close is on its way, whichever way the close comes, and on whichever thread.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <thread>

#include "app/app_globals.h"
#include "app/frame_rest.h"
#include "app/scene_kinds.h"
#include "base/close_request.h"
#include "base/signal_close.h"
#include "base/worker_thread.h"

namespace {

using Clock = std::chrono::steady_clock;

class FrameRest : public ::testing::Test {
protected:
    void SetUp() override { Forget(); }
    void TearDown() override {
        Forget();
        bAppActive = 1;
    }
    static void Forget() {
        ResetAppCloseRequest();
        OnPlaySceneChanged(nullptr);  // no play-scene quit
        EnterModalLoop();             // the outermost loop's start forgets a loop's quit
        LeaveModalLoop();
    }
};

// Each way a close is on its way, as the window thread, the signal handler, the close path of a
// modal loop and a thread's stop leave it.
TEST_F(FrameRest, RestsOnlyWhileInactiveWithNoCloseOnItsWay) {
    struct Case {
        const char* name;
        bool active;
        std::function<void()> close;
        bool rests;
    };
    const Case cases[] = {
        {"active", true, [] {}, false},
        {"inactive", false, [] {}, true},
        {"the user's close asked for", false, [] { RequestAppClose(CloseReason::User); }, false},
        {"a close for an error", false, [] { RequestAppCloseForFailure(); }, false},
        {"a signal", false, [] { RequestAppCloseOnSignal(); }, false},
        // The window thread took the signal's close already: its waits end only with frames.
        {"a signal's close taken", false,
         [] {
             RequestAppCloseOnSignal();
             CloseReason reason;
             TakeAppCloseRequest(&reason);
         },
         false},
        {"the play scene told to close", false, [] { SetPlaySceneQuit(); }, false},
        {"a modal loop told to end", false, [] { RequestModalLoopQuit(); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Forget();
        bAppActive = c.active ? 1 : 0;
        c.close();
        EXPECT_EQ(FramesRest(), c.rests);
        const Clock::time_point before = Clock::now();
        EXPECT_EQ(RestWhileInactive(), c.rests);
        // One slice at most: the loop looks again within milliseconds.
        EXPECT_LT(std::chrono::duration<double>(Clock::now() - before).count(), 0.1);
    }
}

// A worker resting while inactive leaves at once when it is asked to stop.
TEST_F(FrameRest, AThreadAskedToStopRestsNoMore) {
    bAppActive = 0;
    std::atomic<int> rests{0};
    std::atomic<bool> restedAfterStop{false};
    cThread worker("rest test");
    ASSERT_TRUE(worker.Start([&] {
        while (RestWhileInactive()) ++rests;
        restedAfterStop = FramesRest();
    }));
    while (rests.load() < 3) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    const Clock::time_point asked = Clock::now();
    worker.Exit();
    EXPECT_LT(std::chrono::duration<double>(Clock::now() - asked).count(), 1.0);
    EXPECT_FALSE(restedAfterStop.load());
}

}  // namespace

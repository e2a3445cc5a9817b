#include <gtest/gtest.h>
#include <signal.h>

#include <thread>
#include <vector>

#include "base/close_request.h"
#include "base/signal_close.h"
#include "platform/close_signals.h"

TEST(CloseRequest, TheStrongestReasonWinsAndIsTakenOnce) {
    ResetAppCloseRequest();
    CloseReason reason = CloseReason::User;
    EXPECT_FALSE(TakeAppCloseRequest(&reason));
    RequestAppClose(CloseReason::User);
    EXPECT_EQ(AppCloseReason(), CloseReason::User);
    RequestAppClose(CloseReason::InternalError);
    RequestAppClose(CloseReason::User);  // does not downgrade
    EXPECT_TRUE(IsAppCloseRequested());
    ASSERT_TRUE(TakeAppCloseRequest(&reason));
    EXPECT_EQ(reason, CloseReason::InternalError);
    EXPECT_FALSE(IsAppCloseRequested());
    EXPECT_FALSE(TakeAppCloseRequest(&reason));
}

TEST(CloseRequest, RequestsFromManyThreadsAreOneClose) {
    ResetAppCloseRequest();
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([t] {
            for (int i = 0; i < 100; ++i) {
                RequestAppClose((t + i) % 2 ? CloseReason::User : CloseReason::InternalError);
            }
        });
    }
    for (std::thread& thread : threads) thread.join();
    CloseReason reason = CloseReason::User;
    ASSERT_TRUE(TakeAppCloseRequest(&reason));
    EXPECT_EQ(reason, CloseReason::InternalError);
    EXPECT_FALSE(TakeAppCloseRequest(&reason));
}

// SIGINT, SIGTERM and SIGHUP, taken by the program's one handler, ask for a close that asks
// nothing (as the window system's quit); the run remembers that the system asked, so a start
// cut short by it is a quit and no box waits any more, even after the window thread took it.
TEST(CloseRequest, EverySignalThatEndsTheProgramIsACloseWithoutQuestions) {
    platform::InstallCloseSignals(&RequestAppCloseOnSignal);
    for (const int signal : {SIGINT, SIGTERM, SIGHUP}) {
        SCOPED_TRACE(signal);
        ResetAppCloseRequest();
        RequestAppClose(CloseReason::User);
        ASSERT_EQ(::raise(signal), 0);
        EXPECT_TRUE(IsAppCloseRequested());
        EXPECT_TRUE(AppClosedBySignal());
        EXPECT_FALSE(AppClosedForError());
        CloseReason reason = CloseReason::User;
        ASSERT_TRUE(TakeAppCloseRequest(&reason));
        EXPECT_EQ(reason, CloseReason::InternalError) << "the user's close is not asked about";
        EXPECT_FALSE(IsAppCloseRequested()) << "taken";
        EXPECT_TRUE(AppClosedBySignal()) << "remembered for the run";
    }
    platform::RestoreCloseSignals();
    ResetAppCloseRequest();
    EXPECT_FALSE(AppClosedBySignal());
}

#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "base/close_request.h"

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

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

#include "app/requests.h"
#include "base/close_request.h"
#include "program/window_proc.h"
#include "startup_fake_links.h"
#include "support/app_folder.h"
#include "support/scoped_override.h"

namespace {

using quorvex::test::AppFolder;

class WindowRequests : public ::testing::Test {
protected:
    void SetUp() override {
        seams_.Add(SetAppLinks, &links);
        SetRequestServerThread();
        OpenAppRequests();
        seams_.Add(SetAppRequestHandler, MainWindowOnRequest);
    }
    void TearDown() override {
        seams_.Restore();
        OpenAppRequests();
    }
    // Serves requests on this (the window) thread until `done`.
    static void ServeUntil(const std::atomic<bool>& done) {
        while (!done.load()) {
            ServeAppRequests();
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
        ServeAppRequests();
    }
    AppFolder folder;
    RecordingLinks links;
    quorvex::test::ScopedOverrides seams_;
};

TEST_F(WindowRequests, SenderGetsTheHandlersAnswerInOrder) {
    links.fileChoice = std::string("data\\stg4\\a.stg4_000");
    std::atomic<bool> done{false};
    std::vector<AppAnswer> answers;
    std::thread game([&] {
        for (int i = 0; i < 200; ++i) answers.push_back(SendAppRequest(WM_APP_PLAY_SOUND, i % 20));
        answers.push_back(SendAppRequest(WM_APP_OPEN_STAGE));
        answers.push_back(SendAppRequest(WM_APP_BGM, 4, 9));
        done = true;
    });
    ServeUntil(done);
    game.join();
    ASSERT_EQ(answers.size(), 202u);
    for (const AppAnswer& answer : answers) EXPECT_TRUE(answer.bServed);
    EXPECT_EQ(answers[200].nResult, 1);
    EXPECT_EQ(answers[200].strText, "data\\stg4\\a.stg4_000");
    const std::vector<std::string> calls = links.Calls();
    ASSERT_EQ(calls.size(), 204u);
    EXPECT_EQ(calls[0], "PlaySound:0");
    EXPECT_EQ(calls[199], "PlaySound:19");
    EXPECT_EQ(calls[200], "SetDialogMode:1");
    EXPECT_EQ(calls[201], "FileDialog:0,");
    EXPECT_EQ(calls[202], "SetDialogMode:0");
    EXPECT_EQ(calls[203], "PlayBgm:4,9");
    EXPECT_FALSE(IsAppCloseRequested());
}

TEST_F(WindowRequests, ClosingAnswersWaitingSendersAndRefusesNewOnes) {
    std::atomic<int> returned{0};
    std::vector<std::thread> senders;
    for (int i = 0; i < 3; ++i)
        senders.emplace_back([&] {
            const AppAnswer answer = SendAppRequest(WM_APP_OPEN_REPLAY);
            EXPECT_FALSE(answer.bServed);
            ++returned;
        });
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_EQ(returned.load(), 0);  // nobody serves: they wait
    CloseAppRequests();
    for (std::thread& sender : senders) sender.join();
    EXPECT_EQ(returned.load(), 3);
    std::thread late([] { EXPECT_FALSE(SendAppRequest(WM_APP_PLAY_SOUND, 1).bServed); });
    late.join();
    EXPECT_TRUE(links.Calls().empty());
}

TEST_F(WindowRequests, DialogSendersReturnTheAnswerAndActOnNothing) {
    struct Case {
        std::optional<std::string> (*send)();
        std::optional<std::string> choice;
    };
    const Case cases[] = {
        {RequestOpenStageFile, std::string("s.stg4")},
        {RequestOpenStageFile, std::nullopt},
        {RequestOpenReplayFile, std::string("r.rpl4_842")},
        {[] { return RequestSaveReplayFile(1); }, std::string("x")},
        {[] { return RequestSaveReplayFile(1); }, std::nullopt},
    };
    for (const Case& c : cases) {
        links.Clear();
        ResetAppCloseRequest();
        links.fileChoice = c.choice;
        std::atomic<bool> done{false};
        std::optional<std::string> result = std::string("unset");
        std::thread game([&] {
            result = c.send();
            done = true;
        });
        ServeUntil(done);
        game.join();
        EXPECT_EQ(result, c.choice);
        // Only the dialog ran on the window thread; loading or saving is the caller's.
        for (const std::string& call : links.Calls())
            EXPECT_TRUE(call.rfind("SetDialogMode", 0) == 0 || call.rfind("FileDialog", 0) == 0)
                << call;
        EXPECT_FALSE(IsAppCloseRequested());
    }
}

TEST_F(WindowRequests, SaveReplayWithoutAStageShowsNoDialog) {
    links.replayName.clear();
    EXPECT_EQ(RequestSaveReplayFile(0),
              std::nullopt);  // on the window thread itself: served at once
    EXPECT_TRUE(links.Calls().empty());
    links.replayName = "stage__2026";
    links.fileChoice.reset();
    EXPECT_EQ(RequestSaveReplayFile(0), std::nullopt);
    EXPECT_EQ(links.Calls(),
              (std::vector<std::string>{"SetDialogMode:1", "FileDialog:2,stage__2026",
                                        "SetDialogMode:0"}));
}

TEST_F(WindowRequests, SoundIdOutsideTheTablePlaysEntryZeroAndCloses) {
    links.soundCount = 5;
    SendAppRequest(WM_APP_PLAY_SOUND, 5);
    EXPECT_EQ(links.Calls(), (std::vector<std::string>{"PlaySound:0"}));
    EXPECT_TRUE(IsAppCloseRequested());
    EXPECT_EQ(AppCloseReason(), CloseReason::InternalError);
    EXPECT_TRUE(folder.ReportHas("err V[5] ( 5 , 284 )"));

    links.Clear();
    SendAppRequest(WM_APP_BGM, 7, 3);  // no such slot
    SendAppRequest(WM_APP_BGM, 2, 0);
    EXPECT_EQ(links.Calls(), (std::vector<std::string>{"PlayBgm:2,0"}));
}

TEST(CloseRequest, StrongestReasonWinsAndIsTakenOnce) {
    ResetAppCloseRequest();
    std::vector<std::thread> threads;
    for (int i = 0; i < 8; ++i)
        threads.emplace_back(
            [i] { RequestAppClose(i == 3 ? CloseReason::InternalError : CloseReason::User); });
    for (std::thread& thread : threads) thread.join();
    CloseReason reason = CloseReason::User;
    ASSERT_TRUE(TakeAppCloseRequest(&reason));
    EXPECT_EQ(reason, CloseReason::InternalError);
    EXPECT_FALSE(TakeAppCloseRequest(&reason));
    RequestAppClose(CloseReason::User);
    EXPECT_EQ(AppCloseReason(), CloseReason::User);
    ResetAppCloseRequest();
}

}  // namespace

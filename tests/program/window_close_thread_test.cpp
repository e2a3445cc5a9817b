#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "app/app_globals.h"
#include "app/frame_rest.h"
#include "app/game_loop.h"
#include "app/requests.h"
#include "app/scene_kinds.h"
#include "app/scene_manager.h"
#include "base/close_request.h"
#include "base/signal_close.h"
#include "base/system_ini.h"
#include "base/worker_thread.h"
#include "platform/close_signals.h"
#include "platform/window.h"
#include "play/modal_loop.h"
#include "program/window_placement.h"
#include "program/window_proc.h"
#include "program/window_thread.h"
#include "startup_fake_links.h"
#include "support/app_folder.h"
#include "support/scoped_override.h"
#include "support/scripted_dialogs.h"

namespace {

using quorvex::test::AppFolder;
using quorvex::test::ScriptedDialogs;

std::atomic<int> g_frames{0};
std::atomic<int> g_closeFromScene{0};  // the scene asks for a user close on its next tick
std::atomic<int> g_enterModal{0};      // the scene runs a modal loop on its next tick
std::atomic<int> g_sendRequest{0};     // the scene sends a request on its next tick
std::atomic<int> g_requestServed{-1};
std::atomic<int> g_modalPasses{0};

// A play scene stand-in: ticks, and on demand closes, waits in a modal loop or sends a request.
class CloseTestScene : public cScene {
public:
    int Tick() override {
        ++g_frames;
        if (g_closeFromScene.exchange(0)) RequestAppClose(CloseReason::User);
        if (g_sendRequest.exchange(0))
            g_requestServed = SendAppRequest(WM_APP_PLAY_SOUND, 1).bServed;
        if (g_enterModal.exchange(0)) {
            // As the play scene's waits: each pass a frame of its own, none while inactive.
            ModalLoopScope scope("a message");
            while (scope.KeepGoing()) {
                if (RestWhileInactive()) continue;
                cThread::FrameScope pass;
                ++g_modalPasses;
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            }
        }
        return 0;
    }
};

cScene* CreateCloseTestScene() {
    return new CloseTestScene;
}

class WindowClose : public ::testing::Test {
protected:
    void SetUp() override {
        seams_.Add(SetAppLinks, &links);
        seams_.Add(SetSceneCreator, SCENE_PLAY, CreateCloseTestScene);
        ASSERT_TRUE(platform::InitWindowSystem(nullptr));
        SetRequestServerThread();
        requestHandler_.Add(SetAppRequestHandler, MainWindowOnRequest);
        g_frames = 0;
        g_closeFromScene = 0;
        g_enterModal = 0;
        g_sendRequest = 0;
        g_requestServed = -1;
        bFromTool = 0;
        bWindowed = 1;
        bAppActive = 1;
        SystemSettings.nWindowMode = 1;
        SystemSettings.nEnglish = 0;
        SceneManager.m_nKind = SCENE_PLAY;
    }
    void TearDown() override {
        CloseAppRequests();
        thGame.Exit();
        SceneManager.DeleteScenes();
        requestHandler_.Restore();
        OpenAppRequests();
        platform::DestroyMainWindow();
        platform::QuitWindowSystem();
        seams_.Restore();
        bAppReady = 0;
        bFromTool = 0;
    }
    void Start() {
        ASSERT_TRUE(platform::CreateMainWindow(640, 480, nullptr));
        SetMainWindowAlive(true);
        OpenAppRequests();
        ASSERT_TRUE(StartGameThread());
        WaitFor([] { return g_frames.load() > 2; });
    }
    static bool WaitFor(const std::function<bool()>& condition) {
        for (int i = 0; i < 2000 && !condition(); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        return condition();
    }
    // Pumps the window thread until the window is gone or `passes` ran; true when gone.
    static bool PumpUntilClosed(int passes = 400) {
        for (int i = 0; i < passes; ++i)
            if (!PumpWindowThreadOnce(5)) return true;
        return false;
    }
    AppFolder folder;
    RecordingLinks links;
    quorvex::test::ScopedOverrides seams_;
    // Taken back before the windows go, after the game thread has ended.
    quorvex::test::ScopedOverrides requestHandler_;
};

TEST_F(WindowClose, ConfirmationOnlyForTheUsersCloseInAWindowOutsideTheTitle) {
    struct Case {
        const char* name;
        CloseReason reason;
        int fromTool, windowed, kind;
        bool asked;
    };
    const Case cases[] = {
        {"user, window, play", CloseReason::User, 0, 1, SCENE_PLAY, true},
        {"at the title", CloseReason::User, 0, 1, SCENE_TITLE, false},
        {"full screen", CloseReason::User, 0, 0, SCENE_PLAY, false},
        {"test play", CloseReason::User, 1, 1, SCENE_PLAY, false},
        {"internal error", CloseReason::InternalError, 0, 1, SCENE_PLAY, false},
    };
    for (const Case& c : cases) {
        ScriptedDialogs dialogs({"yes"});
        links.Clear();
        bFromTool = c.fromTool;
        bWindowed = c.windowed;
        SceneManager.m_nKind = c.kind;
        Start();
        std::thread([&] { RequestAppClose(c.reason); }).join();  // from a thread of its own
        EXPECT_TRUE(PumpUntilClosed()) << c.name;
        EXPECT_FALSE(thGame.IsRunning()) << c.name;
        EXPECT_FALSE(MainWindowAlive()) << c.name;
        EXPECT_EQ(dialogs.Transcript().find("終了確認") != std::string::npos, c.asked) << c.name;
        EXPECT_TRUE(links.Called("BgmStop")) << c.name;
        EXPECT_EQ(links.Called("NotifyTool:0,1"), c.fromTool == 1) << c.name;
        SceneManager.DeleteScenes();
    }
}

TEST_F(WindowClose, AnsweringNoKeepsTheGameRunning) {
    ScriptedDialogs dialogs({"no", "yes"});
    Start();
    g_closeFromScene = 1;  // asked from the game thread
    ASSERT_TRUE(WaitFor([] { return IsAppCloseRequested(); }));
    EXPECT_FALSE(PumpUntilClosed(40));
    EXPECT_EQ(dialogs.Transcript(), "message-box [Yes/No] 終了確認: 終了しますか？\n\n-> no\n");
    const int frames = g_frames.load();
    EXPECT_TRUE(WaitFor([&] { return g_frames.load() > frames + 2; }));  // still running frames
    EXPECT_FALSE(links.Called("BgmStop"));

    MainWindowOnKeyDown(0x1B);  // Esc: the user's close again
    EXPECT_TRUE(PumpUntilClosed());
    EXPECT_FALSE(thGame.IsRunning());
}

// Links whose BGM stop, the close's first step after the answer, notes the frames run so far
// and leaves the game a moment in which it could run more.
class SlowCloseLinks : public RecordingLinks {
public:
    void BgmStop() override {
        framesAtStop = g_frames.load();
        std::this_thread::sleep_for(std::chrono::milliseconds(30));
        RecordingLinks::BgmStop();
    }
    std::atomic<int> framesAtStop{-1};
};

TEST_F(WindowClose, AfterYesNoFrameRunsBeforeTheGameStops) {
    // A stage fading out when the player quits would reach the title in the frames between the
    // answer and the stop: the game stays held from the question to its end.
    SlowCloseLinks slow;
    quorvex::test::ScopedOverride use(SetAppLinks, &slow);
    ScriptedDialogs dialogs({"yes"});
    Start();
    g_closeFromScene = 1;
    EXPECT_TRUE(PumpUntilClosed());
    EXPECT_FALSE(thGame.IsRunning());
    ASSERT_TRUE(slow.Called("BgmStop"));
    EXPECT_EQ(g_frames.load(), slow.framesAtStop.load());
}

TEST_F(WindowClose, CloseDuringAModalLoopEndsTheLoopFirst) {
    ScriptedDialogs dialogs({"yes"});
    Start();
    g_enterModal = 1;
    ASSERT_TRUE(WaitFor([] { return ModalLoopRunning(); }));
    RequestAppClose(CloseReason::User);
    // The first close ends the loop; the play scene's own close (no question) then ends all.
    EXPECT_TRUE(PumpUntilClosed());
    EXPECT_FALSE(thGame.IsRunning());
    EXPECT_FALSE(ModalLoopRunning());
    EXPECT_EQ(dialogs.Transcript(), "message-box [Yes/No] 終了確認: 終了しますか？\n\n-> yes\n");
}

// With the window inactive the game thread makes no frame, in a scene's frames and in a modal
// loop alike; each way a close comes ends the program within a second all the same. Before, a
// close during a modal loop ended the loop, and the game thread then rested until the focus
// came back: the play scene's own close, which finishes the close path, never came.
TEST_F(WindowClose, EveryWaitEndsOnEachCloseWithTheWindowInactive) {
    enum class Way { UserYes, Internal, Term, Interrupt, Hangup };
    struct Case {
        const char* name;
        bool modal;
        Way way;
    };
    const Case cases[] = {
        {"frames, the user's close", false, Way::UserYes},
        {"frames, SIGTERM", false, Way::Term},
        {"a modal loop, the user's close", true, Way::UserYes},
        {"a modal loop, a close for an error", true, Way::Internal},
        {"a modal loop, SIGTERM", true, Way::Term},
        {"a modal loop, SIGINT", true, Way::Interrupt},
        {"a modal loop, SIGHUP", true, Way::Hangup},
    };
    platform::InstallCloseSignals(&RequestAppCloseOnSignal);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScriptedDialogs dialogs({"yes"});
        ResetAppCloseRequest();
        bAppActive = 1;
        Start();
        if (c.modal) {
            g_enterModal = 1;
            ASSERT_TRUE(WaitFor([] { return ModalLoopRunning(); }));
        }
        bAppActive = 0;
        std::this_thread::sleep_for(std::chrono::milliseconds(30));  // a pass under way ends
        const int passes = g_frames.load() + g_modalPasses.load();
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        EXPECT_EQ(g_frames.load() + g_modalPasses.load(), passes) << "a frame while inactive";

        const auto closed = std::chrono::steady_clock::now();
        switch (c.way) {
            case Way::UserYes:
                RequestAppClose(CloseReason::User);
                break;
            case Way::Internal:
                RequestAppCloseForFailure();
                break;
            case Way::Term:
                ::kill(::getpid(), SIGTERM);
                break;
            case Way::Interrupt:
                ::kill(::getpid(), SIGINT);
                break;
            case Way::Hangup:
                ::kill(::getpid(), SIGHUP);
                break;
        }
        EXPECT_TRUE(PumpUntilClosed());
        EXPECT_LT(std::chrono::duration<double>(std::chrono::steady_clock::now() - closed).count(),
                  1.0);
        EXPECT_FALSE(thGame.IsRunning());
        EXPECT_FALSE(ModalLoopRunning());
        SceneManager.DeleteScenes();
    }
    platform::RestoreCloseSignals();
    ResetAppCloseRequest();
    bAppActive = 1;
}

TEST_F(WindowClose, RequestsWaitingAtTheCloseAreAnsweredUnserved) {
    ScriptedDialogs dialogs({});
    Start();
    g_sendRequest = 1;  // nobody serves it: the window thread is closing instead
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_EQ(g_requestServed.load(), -1);
    EXPECT_TRUE(MainWindowClose(CloseReason::InternalError));
    EXPECT_EQ(g_requestServed.load(), 0);
    EXPECT_FALSE(thGame.IsRunning());
}

TEST_F(WindowClose, PlacementIsSavedInWindowModeOnly) {
    struct Case {
        int windowMode;
        bool saved;
    };
    for (const Case& c : {Case{1, true}, Case{0, false}}) {
        ScriptedDialogs dialogs({"yes"});
        std::filesystem::remove(folder / "user_data/Window.dat");
        folder.MakeDir("user_data");
        SystemSettings.nWindowMode = c.windowMode;
        Start();
        RequestAppClose(CloseReason::InternalError);
        EXPECT_TRUE(PumpUntilClosed());
        EXPECT_EQ(folder.Exists("user_data/Window.dat"), c.saved);
        if (c.saved) {
            EXPECT_EQ(folder.ReadFile("user_data/Window.dat").size(), 32u);
        }
    }
}

TEST_F(WindowClose, APlacementTheFileHoldsIsNotWrittenAgain) {
    // A close writes the placement (synced) only when it differs from the file: an unmoved
    // window leaves the file as it is, a file holding another placement is rewritten.
    ScriptedDialogs dialogs({"yes", "yes", "yes"});
    const std::filesystem::path file = folder / "user_data/Window.dat";
    std::filesystem::remove(file);
    folder.MakeDir("user_data");
    Start();
    RequestAppClose(CloseReason::InternalError);
    ASSERT_TRUE(PumpUntilClosed());
    const std::string placement = folder.ReadFile("user_data/Window.dat");
    ASSERT_EQ(placement.size(), 32u);

    const auto longAgo = std::filesystem::file_time_type::clock::now() - std::chrono::hours(1);
    std::filesystem::last_write_time(file, longAgo);
    Start();
    RequestAppClose(CloseReason::InternalError);
    ASSERT_TRUE(PumpUntilClosed());
    EXPECT_EQ(std::filesystem::last_write_time(file), longAgo);
    EXPECT_EQ(folder.ReadFile("user_data/Window.dat"), placement);

    cWindowPlacement elsewhere;
    ASSERT_TRUE(elsewhere.LoadFromFile("user_data/Window.dat"));
    elsewhere.m_nX += 7;
    ASSERT_TRUE(elsewhere.SaveToFile("user_data/Window.dat"));
    std::filesystem::last_write_time(file, longAgo);
    Start();
    RequestAppClose(CloseReason::InternalError);
    ASSERT_TRUE(PumpUntilClosed());
    EXPECT_NE(std::filesystem::last_write_time(file), longAgo);
    EXPECT_EQ(folder.ReadFile("user_data/Window.dat"), placement);
}

}  // namespace

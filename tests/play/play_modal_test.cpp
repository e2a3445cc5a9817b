// The modal wait loop on a real play scene: frames drawn, the key lock, the decide button with
// its sound and hold-off, the game's pad untouched, and a close during the wait.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "app/app_globals.h"
#include "app/frame_trace.h"
#include "app/input.h"
#include "app/scene_kinds.h"
#include "base/close_request.h"
#include "data/system/system_data.h"
#include "data/system/system_sounds.h"
#include "data/user/user_data.h"
#include "engine/engine_host.h"
#include "play/play_scene.h"
#include "play/show_time.h"
#include "play_flow_fixture.h"

namespace {

using PlayModal = PlayFlowTest;

TEST_F(PlayModal, AWaitOfNFramesDrawsNFramesAndEndsSilently) {
    for (int n : {0, 1, 5, 30}) {
        Scene().ShowTime().Set(kShowTimeExtraLife, 0, n, 0);
        StartScript("200 -\n");
        EXPECT_EQ(Scene().WaitLoop(), 1);
        EXPECT_EQ(ModalFrames(StopScript()), n) << n;
        EXPECT_TRUE(TakeSounds().empty());
        EXPECT_EQ(Scene().Control().bButtonHoldOff, 0);
    }
}

TEST_F(PlayModal, DecideEndsTheWaitWithItsSoundAfterTheKeyLock) {
    struct Case {
        int32_t mode, option;
        const char* script;
        int drawn;
        int sound;
    };
    const Case cases[] = {
        // A message: the first 10 frames test nothing, even a fresh press.
        {kShowTimeMessage, 0, "3 -\n2 Z\n5 -\n1 Z\n50 -\n", 10, 12},
        // A held button never ends it: only a press after a frame without it.
        {kShowTimeMessage, 0, "20 Z\n1 -\n1 Z\n50 -\n", 21, 12},
        // A message that follows another opens without the lock.
        {kShowTimeMessage, 1, "1 -\n1 Z\n50 -\n", 1, 12},
        // Pictures and the rest end with the decide sound, without a lock.
        {kShowTimePicture, 0, "1 -\n1 Z\n50 -\n", 1, 1},
    };
    for (const Case& c : cases) {
        Scene().ShowTime().Set(c.mode, 1, 0, c.option);
        StartScript(c.script);
        EXPECT_EQ(Scene().WaitLoop(), 1);
        EXPECT_EQ(ModalFrames(StopScript()), c.drawn) << c.script;
        EXPECT_EQ(TakeSounds(), std::vector<int>{c.sound}) << c.script;
        // The closing press stays away from the game until every button is released.
        EXPECT_EQ(Scene().Control().bButtonHoldOff, 1);
    }
}

TEST_F(PlayModal, TheGamesPadIsTheSameAfterAWait) {
    Scene();  // set up first: a set-up starts every attempt from reset pads
    cInput& pad = InputDevices[0];
    pad.m_nButton = 1;
    pad.m_nDir = KEY_LEFT;
    for (int i = 0; i < 5; ++i) pad.PushKeyHistory();
    pad.RecordKeyEvents();
    const cInput before = pad;
    Scene().ShowTime().Set(kShowTimeMessage, 1, 0, 0);
    StartScript("12 -\n2 Z+Left\n4 X\n1 Z\n");
    Scene().WaitLoop();
    StopScript();
    EXPECT_EQ(pad.m_nButton, before.m_nButton);
    EXPECT_EQ(pad.m_nDir, before.m_nDir);
    EXPECT_EQ(pad.m_wDirHistory, before.m_wDirHistory);
    EXPECT_EQ(pad.m_anHistoryIndex, before.m_anHistoryIndex);
    for (int ch = 0; ch < 2; ++ch)
        for (int f = 0; f < 6; ++f) EXPECT_EQ(pad.GetPastInput(ch, f), before.GetPastInput(ch, f));
    for (size_t i = 0; i < pad.m_aButtonEvents.size(); ++i)
        for (size_t j = 0; j < pad.m_aButtonEvents[i].size(); ++j)
            EXPECT_EQ(pad.m_aButtonEvents[i][j].nCount, before.m_aButtonEvents[i][j].nCount);
    EXPECT_EQ(pad.m_bEdgeLatch, before.m_bEdgeLatch);
}

TEST_F(PlayModal, ACloseEndsTheWaitAtOnceAndTheSceneLeaves) {
    cPlayScene& scene = Scene();
    int presented = 0;
    // The close arrives while the third frame of the wait is shown.
    TraceFields closer([&](state::Visitor&) {
        if (ModalLoopRunning() && ++presented == 3) {
            SetPlaySceneQuit();
            RequestModalLoopQuit();
        }
    });
    scene.ShowTime().Set(kShowTimeMessage, 1, 0, 0);
    StartScript("500 -\n");
    EXPECT_EQ(scene.WaitLoop(), 1);
    EXPECT_EQ(ModalFrames(StopScript()), 3);
    EXPECT_EQ(scene.Control().bQuit, 1);
    EXPECT_FALSE(ModalLoopRunning());
    // Another wait asked for meanwhile does not start.
    scene.ShowTime().Set(kShowTimeExtraLife, 0, 10, 0);
    EXPECT_EQ(scene.WaitLoop(), 0);
    OnPlaySceneChanged(nullptr);
}

// Every wait of the play scene, with the program's window inactive: it draws no frame, and the
// window's close of a running wait (what the close path does, from another thread) ends it
// within a second. Once the wait is left the close is asked for again, so the close path goes
// on whatever the scene does next, its frames resting or not.
struct InactiveWait {
    const char* name;
    void (*run)(cPlayScene& scene);
};
void PrintTo(const InactiveWait& wait, std::ostream* out) {
    *out << wait.name;
}

class PlayModalInactive : public PlayFlowTest,
                          public ::testing::WithParamInterface<InactiveWait> {};

TEST_P(PlayModalInactive, RestsAndACloseEndsIt) {
    cPlayScene& scene = Scene();
    StartScript("2000 -\n");
    bAppActive = 0;
    std::chrono::steady_clock::time_point closed{};
    std::thread closer([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        closed = std::chrono::steady_clock::now();
        SetPlaySceneQuit();
        RequestModalLoopQuit();
    });
    GetParam().run(scene);
    const auto ended = std::chrono::steady_clock::now();
    closer.join();
    bAppActive = 1;
    EXPECT_EQ(ModalFrames(StopScript()), 0);
    EXPECT_GE(ended, closed);
    EXPECT_LT(std::chrono::duration<double>(ended - closed).count(), 1.0);
    EXPECT_FALSE(ModalLoopRunning());
    EXPECT_TRUE(IsAppCloseRequested()) << "the close is not asked for again";
    OnPlaySceneChanged(nullptr);
}

INSTANTIATE_TEST_SUITE_P(
    EveryWait, PlayModalInactive,
    ::testing::Values(InactiveWait{"Message",
                                   [](cPlayScene& s) {
                                       s.ShowTime().Set(kShowTimeMessage, 1, 0, 0);
                                       s.WaitLoop();
                                   }},
                      InactiveWait{"Picture",
                                   [](cPlayScene& s) {
                                       s.ShowTime().Set(kShowTimePicture, 1, 0, 0);
                                       s.WaitLoop();
                                   }},
                      InactiveWait{"TimedWait",
                                   [](cPlayScene& s) {
                                       s.ShowTime().Set(kShowTimeExtraLife, 0, 600, 0);
                                       s.WaitLoop();
                                   }},
                      InactiveWait{"RankingList", [](cPlayScene& s) { s.RankingLoop(); }},
                      InactiveWait{"ExtraLifeNotices",
                                   [](cPlayScene& s) {
                                       SystemData.bExtraLife = 1;
                                       SystemData.nExtraLifeScore = 100;
                                       UserData.nLives = 3;
                                       UserData.nTotalScore = 90;
                                       UserData.nStageScore = 220;  // three notices in turn
                                       s.TallyStage();
                                   }}),
    [](const ::testing::TestParamInfo<InactiveWait>& info) { return info.param.name; });

TEST(PlayModalControl, SetFillsTheControlAndLocksOnlyAFreshMessage) {
    struct Case {
        int32_t mode, wait, frames, option;
        int32_t lock;
    };
    const Case cases[] = {
        {1, 1, 0, 0, 10}, {1, 1, 0, 1, 0}, {1, 0, 30, 0, 0}, {3, 1, 0, 0, 0}, {4, 0, 30, 0, 0},
    };
    for (const Case& c : cases) {
        cShowTime t;
        t.nSpare = 9;
        t.Set(c.mode, c.wait, c.frames, c.option);
        EXPECT_EQ(t.nSoundMode, c.mode);
        EXPECT_EQ(t.bWaitKey, c.wait);
        EXPECT_EQ(t.nFrames, c.frames);
        EXPECT_EQ(t.nSpare, 0);
        EXPECT_EQ(t.nKeyLock, c.lock) << c.mode << " " << c.wait << " " << c.option;
    }
}

}  // namespace

namespace {

TEST(PlayModalControl, EngineRequestsBecomeControls) {
    EngineWaitRequest frames;
    frames.nEndMode = 1;
    frames.nFrames = 42;
    const cShowTime f = ShowTimeOf(frames);
    EXPECT_EQ(f.bWaitKey, 0);
    EXPECT_EQ(f.nFrames, 42);
    EXPECT_EQ(f.nKeyLock, 0);

    EngineWaitRequest decide;
    decide.nEndMode = 0;
    decide.nFrames = 42;
    decide.bWaitSound = SE_DECIDE;
    const cShowTime d = ShowTimeOf(decide);
    EXPECT_EQ(d.bWaitKey, 1);
    EXPECT_EQ(d.nFrames, 0);
    EXPECT_NE(d.nSoundMode, kShowTimeMessage);  // ends with the decide sound
    EXPECT_EQ(d.nKeyLock, 0);

    decide.bWaitSound = SE_MESSAGE_CLOSED;
    decide.bKeyLock = 1;
    const cShowTime m = ShowTimeOf(decide);
    EXPECT_EQ(m.nSoundMode, kShowTimeMessage);
    EXPECT_EQ(m.nKeyLock, kMessageKeyLock);
}

}  // namespace

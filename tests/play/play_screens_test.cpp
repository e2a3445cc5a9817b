// The screens over the frozen stage: the pause menu's entries, cursor, resume, cancel, retry
// and quit; the end screen's finishing frame; the continue menu; the game over.
#include <gtest/gtest.h>

#include "app/app_globals.h"
#include "app/input.h"
#include "app/scene_manager.h"
#include "data/stage/stage_loader.h"
#include "data/system/system_data.h"
#include "data/system/system_tables.h"
#include "data/user/user_data.h"
#include "gfx/menu_cursor.h"
#include "platform/input_devices.h"
#include "play/play_scene.h"
#include "play_flow_fixture.h"

namespace {

constexpr int kVkSpace = 0x20;
constexpr int kButtonCancel = 2;

class PlayScreens : public PlayFlowTest {
protected:
    void SetUp() override {
        PlayFlowTest::SetUp();
        bDirectStage = 0;
        SystemData.bPauseKey = 1;
    }
    void TearDown() override {
        platform::SetVirtualKeyDown(kVkSpace, false);
        PlayFlowTest::TearDown();
    }
    // A fresh press of `buttons` in this frame (nothing held before).
    static void Press(int buttons) {
        InputDevices[0] = cInput();
        InputDevices[0].m_nButton = static_cast<int16_t>(buttons);
    }
    static void PressDir(int dir) {
        InputDevices[0] = cInput();
        InputDevices[0].m_nDir = static_cast<int16_t>(dir);
    }
    // Opens the pause menu from play with the Space key.
    cPlayScene& Paused() {
        cPlayScene& scene = Scene();
        scene.m_nState = PLAY_PLAY;
        platform::SetVirtualKeyDown(kVkSpace, true);
        scene.StatePlay();
        platform::SetVirtualKeyDown(kVkSpace, false);
        Press(0);
        scene.StatePause();
        TakeSounds();
        return scene;
    }
};

TEST_F(PlayScreens, PauseEntriesByGameTypeAndSettings) {
    struct Case {
        int32_t gameType, retryStory, toMapStory, retryChallenge;
        bool storyCleared, challengeCleared;
        std::vector<int32_t> enabled;
    };
    const Case cases[] = {
        {0, 1, 1, 1, true, false, {1, 1, 1, 1}},  {0, 1, 1, 1, false, false, {1, 1, 0, 0}},
        {0, 0, 0, 1, true, false, {1, 1, 0, 0}},  {0, 1, 0, 1, true, false, {1, 1, 1, 0}},
        {1, 1, 1, 1, false, true, {1, 1, 1, 0}},  {1, 1, 1, 1, false, false, {1, 1, 0, 0}},
        {1, 1, 1, 0, false, true, {1, 1, 0, 0}},  {2, 0, 0, 0, false, false, {1, 1, 1, 0}},
        {3, 0, 0, 0, false, false, {1, 1, 1, 0}},
    };
    cPlayScene& scene = Scene();
    for (const Case& c : cases) {
        SceneManager.m_nGameType = c.gameType;
        SystemData.bStoryRetry = c.retryStory;
        SystemData.bStoryPauseToMap = c.toMapStory;
        SystemData.bChallengeRetry = c.retryChallenge;
        UserData.nStageIndex = 3;
        UserData.ClearFlags.assign(CLEAR_FLAG_COUNT, 0);
        UserData.ClearFlags[3] = c.storyCleared ? 1 : 0;
        UserData.ChallengeResults.assign(5, cPairData{});
        UserData.ChallengeResults[2].bCleared = c.challengeCleared ? 1 : 0;
        scene.BuildPauseMenu();
        std::vector<int32_t> enabled;
        for (const cCmd& entry : scene.PauseMenu()) enabled.push_back(entry.bEnabled);
        EXPECT_EQ(enabled, c.enabled) << c.gameType << " " << c.retryStory << c.toMapStory
                                      << c.retryChallenge << c.storyCleared << c.challengeCleared;
    }
}

TEST_F(PlayScreens, PauseKeyOpensTheMenuOnResumeOnlyWhenAllowed) {
    cPlayScene& scene = Scene();
    scene.m_nState = PLAY_PLAY;
    SystemData.bPauseKey = 0;
    platform::SetVirtualKeyDown(kVkSpace, true);
    scene.StatePlay();
    EXPECT_EQ(scene.m_nState, PLAY_PLAY);
    SystemData.bPauseKey = 1;
    scene.StatePlay();
    EXPECT_EQ(scene.m_nState, PLAY_PAUSE);
    EXPECT_EQ(scene.Control().nSavedState, PLAY_PLAY);
    EXPECT_EQ(TakeSounds(), std::vector<int>{4});
    platform::SetVirtualKeyDown(kVkSpace, false);
    Press(0);
    scene.StatePause();
    EXPECT_EQ(MenuCursor.Top()->row, 1);
    EXPECT_EQ(scene.m_nState, PLAY_PAUSE);
}

TEST_F(PlayScreens, CancelResumesLikeTheResumeEntryWithItsOwnSound) {
    struct Case {
        int button, sound;
    };
    for (const Case c : {Case{kButtonCancel, 2}, Case{kButtonDecide, 1}}) {
        cPlayScene& scene = Paused();
        Press(c.button);
        scene.StatePause();
        EXPECT_EQ(scene.m_nState, PLAY_PLAY);
        EXPECT_EQ(TakeSounds(), std::vector<int>{c.sound});
        EXPECT_EQ(scene.Control().bButtonHoldOff, 1) << "the press stays out of the game";
    }
}

TEST_F(PlayScreens, PauseRetryRestartsAndQuitLeavesForTheTitle) {
    SceneManager.m_nGameType = GAMETYPE_FREE;
    cPlayScene& scene = Paused();
    PressDir(KEY_DOWN);
    scene.StatePause();
    EXPECT_EQ(MenuCursor.Top()->row, 2);
    Press(kButtonDecide);
    scene.StatePause();
    EXPECT_EQ(scene.m_nState, PLAY_START);

    Paused();
    PressDir(KEY_UP);
    scene.StatePause();
    Press(kButtonDecide);
    scene.StatePause();
    EXPECT_EQ(scene.m_nState, PLAY_FADE_OUT);
    EXPECT_EQ(SceneManager.m_nNextKind, SCENE_TITLE);
}

TEST_F(PlayScreens, AutoFinishEndsIn51stFrameWithABannerAnd2ndWithout) {
    struct Case {
        int32_t banner, autoFinish;
        bool pressEveryFrame;
        int frames;
    };
    const Case cases[] = {
        {1, 1, false, 51},
        {0, 1, false, 2},
        // Without it, decide counts from the same frame on.
        {1, 0, true, 51},
        {0, 0, true, 2},
    };
    SceneManager.m_nTitleChoice = TITLE_FREE;
    UserData.bMultiPart = 0;
    for (const Case& c : cases) {
        cPlayScene& scene = Scene();
        LoadedStage().nEndOption = c.banner;
        LoadedStage().nPlayOption6 = c.autoFinish;
        scene.m_nState = PLAY_END;
        scene.m_nStep = 0;
        SceneManager.m_nNextKind = -1;
        int frames = 0;
        while (scene.m_nState == PLAY_END && frames < 500) {
            Press(c.pressEveryFrame ? kButtonDecide : 0);
            scene.StateEnd();
            ++frames;
        }
        EXPECT_EQ(frames, c.frames) << c.banner << " " << c.autoFinish;
        EXPECT_EQ(scene.m_nState, PLAY_FADE_OUT);
        EXPECT_EQ(SceneManager.m_nNextKind, SCENE_PLAY) << "a single free stage plays again";
    }
}

TEST_F(PlayScreens, ContinueMenuHasNoCancel) {
    cPlayScene& scene = Scene();
    scene.m_nState = PLAY_CONTINUE;
    scene.m_nStep = 0;
    Press(0);
    scene.StateContinue();
    EXPECT_EQ(MenuCursor.Top()->row, 0);
    Press(kButtonCancel);
    scene.StateContinue();
    EXPECT_EQ(scene.m_nState, PLAY_CONTINUE);
    Press(kButtonDecide);
    scene.StateContinue();
    EXPECT_EQ(scene.m_nState, PLAY_START);

    scene.m_nState = PLAY_CONTINUE;
    scene.m_nStep = 0;
    UserData.bMapRetreat = 0;
    Press(0);
    scene.StateContinue();
    PressDir(KEY_DOWN);
    scene.StateContinue();
    Press(kButtonDecide);
    scene.StateContinue();
    EXPECT_EQ(scene.m_nState, PLAY_FADE_OUT);
    EXPECT_EQ(SceneManager.m_nNextKind, SCENE_WORLDMAP);
    EXPECT_EQ(UserData.bMapRetreat, 1);
}

TEST_F(PlayScreens, GameOverEndsOnAHeldDecide) {
    cPlayScene& scene = Scene();
    scene.m_nState = PLAY_GAME_OVER;
    Press(0);
    for (int i = 0; i < 5; ++i) scene.StateGameOver();
    EXPECT_EQ(scene.m_nState, PLAY_GAME_OVER);
    // Held since long before: no fresh press is needed.
    InputDevices[0].m_nButton = kButtonDecide;
    InputDevices[0].m_bEdgeLatch = 1;
    TakeSounds();
    scene.StateGameOver();
    EXPECT_EQ(scene.m_nState, PLAY_FADE_OUT);
    EXPECT_EQ(SceneManager.m_nNextKind, SCENE_TITLE);
    EXPECT_EQ(TakeSounds(), std::vector<int>{1});
}

}  // namespace

// Stage set-up, spawning, sound requests and the start banners of the play scene, on a small
// stage built in memory. Requests to the window thread run inline and are recorded.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "actors/chara.h"
#include "actors/hero.h"
#include "app/app_globals.h"
#include "app/requests.h"
#include "app/scene_manager.h"
#include "data/stage/replay.h"
#include "data/stage/stage_loader.h"
#include "data/system/system_data.h"
#include "data/system/system_tables.h"
#include "data/user/user_data.h"
#include "play/play_scene.h"

namespace {

cEdChara Placement(int column, int row, int op, int copies = 0) {
    cEdChara c;
    c.nCellX = static_cast<int16_t>(column);
    c.nCellY = static_cast<int16_t>(row);
    c.nOperator = static_cast<uint8_t>(op);
    c.nGraphic = 1;
    c.nCopies = static_cast<int8_t>(copies);
    c.nCopyXStep = 32;
    return c;
}

class PlaySetup : public ::testing::Test {
protected:
    void SetUp() override {
        ServeAppRequestsOnThisThread([this](const AppRequest& r) {
            requests.push_back(
                {r.nMessage, static_cast<int>(r.wParam), static_cast<int>(r.lParam)});
            return AppAnswer{};
        });
        UserData.Reset();
        SystemData = cSystemData();
        SceneManager.m_nTitleChoice = TITLE_FREE;
        SceneManager.m_nPrevKind = SCENE_TITLE;
        cStageData& s = LoadedStage();
        s = cStageData();
        s.nWidth = 20;
        s.nHeight = 15;
        s.nBgm = 7;
        s.nStartBanner1 = 0;
        s.nStartBanner2 = 0;
        cEdChara pushedOut = Placement(25, 5, 1);
        pushedOut.nCopyXStart = 32 * 20;  // its offset puts it past the map
        s.charas = {Placement(2, 5, 0), Placement(6, 5, 1, 2), pushedOut, Placement(9, 5, 1)};
        SetSpeedLevel(s, s.nHitLevel);
        s.FillPlayCopy(StagePlayCopy());
    }
    void TearDown() override { SetAppRequestHandler(nullptr); }

    std::vector<int> Bgms() const {
        std::vector<int> out;
        for (const auto& r : requests)
            if (r[0] == WM_APP_BGM) out.push_back(r[2]);
        return out;
    }
    std::vector<int> Sounds() const {
        std::vector<int> out;
        for (const auto& r : requests)
            if (r[0] == WM_APP_PLAY_SOUND) out.push_back(r[1]);
        return out;
    }
    std::vector<int32_t> CharaIds(cPlayScene& scene) const {
        std::vector<int32_t> ids;
        for (size_t i = 0; i < scene.Charas().Size(); ++i)
            if (cCharaBase* c = scene.Charas().At(i)) ids.push_back(c->mv.nObjId);
        return ids;
    }

    std::vector<std::array<int, 3>> requests;
};

TEST(PlaySetupSteps, AttackTestStepsSpreadTheCount) {
    struct Case {
        int steps, count;
        std::vector<uint8_t> want;
    };
    const std::vector<Case> cases = {
        {10, 3, {1, 0, 0, 1, 0, 0, 1, 0, 0, 0}},
        {10, 0, std::vector<uint8_t>(10, 1)},
        {10, -4, std::vector<uint8_t>(10, 1)},  // once looped for ever
        {3, 5, {1, 1, 1}},                      // fewer distinct steps than asked: all
        {4, 3, {1, 1, 1, 0}},
        {5, 2, {1, 0, 1, 0, 0}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(AttackTestSteps(c.steps, c.count), c.want) << c.steps << " / " << c.count;
}

TEST(PlaySetupSteps, RowStrideIsThePowerOfTwoAboveWidthPlus19) {
    EXPECT_EQ(1 << MapRowShift(10), 32);
    EXPECT_EQ(1 << MapRowShift(13), 64);
    EXPECT_EQ(1 << MapRowShift(12), 32);
}

TEST_F(PlaySetup, HeroAndPlacedCharactersWhereTheStagePutsThem) {
    cPlayScene scene;
    ASSERT_TRUE(scene.SetStage(0, 1));
    cHero* hero = scene.HeroObject();
    ASSERT_NE(hero, nullptr);
    EXPECT_EQ(hero->mv.nObjId, 0);
    EXPECT_EQ(hero->mv.dX, (2 + 10) * 32 + hero->mv.nInsetX + 0.5);
    // Clone count 2 makes three consecutive ids; the placement outside the stage takes none.
    EXPECT_EQ(CharaIds(scene), (std::vector<int32_t>{1, 2, 3, 4}));
    auto* first = static_cast<cChara*>(scene.Charas().At(0));
    auto* second = static_cast<cChara*>(scene.Charas().At(1));
    EXPECT_EQ(second->mv.dX - first->mv.dX, 32.0);
    EXPECT_EQ(scene.Charas().At(3)->mv.dX, (9 + 10) * 32 + first->mv.nInsetX + 0.5);
}

TEST_F(PlaySetup, StageVariablesAreZeroedEverySetUpAndReachNumber1000) {
    cPlayScene scene;
    ASSERT_TRUE(scene.SetStage(0, 1));
    ASSERT_EQ(scene.StageVars().size(), 1001u);
    scene.StageVars()[1000] = 5;
    scene.StageVars()[1] = 3;
    ASSERT_TRUE(scene.SetStage(1, 0));
    for (int32_t v : scene.StageVars()) ASSERT_EQ(v, 0);
}

TEST_F(PlaySetup, BgmAnewKeptOnRetryAndByTheKeepFlag) {
    cPlayScene scene;
    ASSERT_TRUE(scene.SetStage(0, 1));
    EXPECT_EQ(Bgms(), (std::vector<int>{7}));
    ASSERT_TRUE(scene.SetStage(1, 0));  // retry: the same BGM plays on
    EXPECT_EQ(Bgms(), (std::vector<int>{7}));
    ASSERT_TRUE(scene.SetStage(1, 1));  // anew
    EXPECT_EQ(Bgms(), (std::vector<int>{7, 7}));
    LoadedStage().bKeepSameBgm = 1;
    StagePlayCopy().bKeepSameBgm = 1;
    ASSERT_TRUE(scene.SetStage(1, 1));
    EXPECT_EQ(Bgms(), (std::vector<int>{7, 7}));
}

TEST_F(PlaySetup, RecordReplayMovesBufferAToB) {
    SystemData.bReplays = 1;
    ReplayBuffer(0).Reset();
    ReplayBuffer(0).nSeed = 1234;
    ReplayBuffer(0).AddInput(1, 2);
    SetStageSeedSource([]() -> uint32_t { return 99; });
    cPlayScene scene;
    ASSERT_TRUE(scene.SetStage(0, 1));
    EXPECT_EQ(ReplayBuffer(1).nSeed, 1234);
    EXPECT_FALSE(ReplayBuffer(1).dirValues.empty());
    EXPECT_EQ(ReplayBuffer(0).nSeed, 99);
    EXPECT_TRUE(ReplayBuffer(0).dirValues.empty());
    EXPECT_EQ(scene.Control().nSeed, 99u);
    SetStageSeedSource(nullptr);
}

TEST_F(PlaySetup, UserSoundsBecomeIdsAbove16AndNegativeOnesAreRefused) {
    cPlayScene scene;
    scene.PlayUserSound(5);
    scene.PlayUserSound(0);
    scene.PlayUserSound(-3);
    scene.PlaySystemSound(8);
    EXPECT_EQ(Sounds(), (std::vector<int>{21, 8}));
}

TEST_F(PlaySetup, ToggleSummonChangesACellOnceEvenAcrossARetry) {
    cPlayScene scene;
    ASSERT_TRUE(scene.SetStage(0, 1));
    cEdBlock block;
    block.nGraphic = 3;
    const double x = (4 + 10) * 32, y = (2 + 10) * 32;
    EXPECT_TRUE(scene.PlaceSummonedBlock(block, x, y, 2, false, false));
    const int index = scene.CellIndex(4 + 10, 2 + 10);
    EXPECT_EQ(scene.CellAt(index)->block.nGraphic, 3);
    ASSERT_TRUE(scene.SetStage(1, 0));
    EXPECT_FALSE(scene.PlaceSummonedBlock(block, x, y, 2, false, false));
    EXPECT_EQ(scene.CellAt(index)->block.nGraphic, 0);
}

TEST_F(PlaySetup, BlockSummonPastTheMapWidthIsRefusedNotWrapped) {
    cPlayScene scene;
    ASSERT_TRUE(scene.SetStage(0, 1));
    cEdBlock block;
    block.nGraphic = 3;
    const double pastWidth = (20 + 20) * 32 + 8;
    EXPECT_FALSE(scene.PlaceSummonedBlock(block, pastWidth, 12 * 32, 0, false, false));
    EXPECT_FALSE(scene.PlaceSummonedBlock(block, 1e300, 12 * 32, 0, false, false));
    EXPECT_FALSE(scene.PlaceSummonedBlock(block, -1e300, 12 * 32, 0, false, false));
    for (size_t i = 0; i < scene.Map().cells.size(); ++i)
        ASSERT_EQ(scene.Map().cells[i].block.nGraphic, 0) << i;
}

// Frames of state 1 until play starts, for the two banner flags.
int FramesToPlay(cPlayScene& scene) {
    scene.m_nState = PLAY_START;
    for (int frame = 1; frame < 400; ++frame) {
        scene.StateStart();
        if (scene.m_nState == PLAY_PLAY) return frame;
    }
    return -1;
}

TEST_F(PlaySetup, BannersNoneOneOrBothStartPlayInFrame1_80_159) {
    struct Case {
        int stage, start, want;
    };
    for (const Case& c : {Case{0, 0, 1}, Case{1, 0, 80}, Case{0, 1, 80}, Case{1, 1, 159}}) {
        LoadedStage().nStartBanner1 = c.stage;
        LoadedStage().nStartBanner2 = c.start;
        cPlayScene scene;
        ASSERT_TRUE(scene.SetStage(0, 1));
        EXPECT_EQ(FramesToPlay(scene), c.want) << c.stage << c.start;
    }
}

TEST_F(PlaySetup, NoBannerWhenTheToolStartedAStartStage) {
    LoadedStage().nStartBanner1 = 1;
    LoadedStage().nStartBanner2 = 1;
    bFromTool = 1;
    bDirectStage = 1;
    cPlayScene scene;
    ASSERT_TRUE(scene.SetStage(0, 1));
    EXPECT_EQ(FramesToPlay(scene), 1);
    bFromTool = 0;
    bDirectStage = 0;
}

TEST_F(PlaySetup, StageFrameRateWhileTheSceneLives) {
    LoadedStage().nFps = 30;
    {
        cPlayScene scene;
        ASSERT_TRUE(scene.SetStage(0, 1));
        EXPECT_EQ(SceneManager.m_nFps, 30);
    }
    SceneManager.m_nFps = 60;
}

}  // namespace

// The challenge select: its list and pages, a missing stage file, the start of a stage and
// the return to the same row.
#include <gtest/gtest.h>

#include "app/input.h"
#include "app/scene_manager.h"
#include "data/stage_test_util.h"
#include "data/system/system_data.h"
#include "data/system/system_tables.h"
#include "data/user/user_data.h"
#include "front_fixture.h"
#include "frontend/challenge_scene.h"
#include "gfx/menu_cursor.h"
#include "support/scripted_dialogs.h"

using fronttest::FrontTest;

namespace {

constexpr int kRight = 2, kUp = 4, kDown = 8;

class ChallengeTest : public FrontTest {
protected:
    void SetUp() override {
        FrontTest::SetUp();
        SystemData.nChallengeCount = 25;
        SystemData.bChallengeAllOpen = 1;
        UserData.Normalize(ProjectUserDataLimits());
        SceneManager.m_nGameType = GAMETYPE_CHALLENGE;
    }
    cChallengeScene* Scene() { return CurrentAs<cChallengeScene>(); }
    void Open() {
        StartAt(3);
        ASSERT_TRUE(RunUntil(3, cChallengeScene::STATE_SELECT, 30));
        TakeSounds();
    }
    int Row() const { return MenuCursor.Top()->row; }
};

TEST(ChallengeFile, NameOfStageN) {
    EXPECT_EQ(ChallengeStageFileName(7), "data\\stg4\\c07-1.stg4");
    EXPECT_EQ(ChallengeStageFileName(25), "data\\stg4\\c25-1.stg4");
}

TEST_F(ChallengeTest, TwentyFiveOpenStagesPageByNine) {
    Open();
    EXPECT_EQ(Scene()->First(), 0);
    EXPECT_EQ(Scene()->Rows(), 10);
    Tap(kRight);
    // Stages 10..19 shown.
    EXPECT_EQ(Scene()->First(), 9);
    EXPECT_EQ(Row(), 9);
    EXPECT_EQ(TakeSounds(), std::vector<int>{0});
    EXPECT_EQ(UserData.strStageName, "data\\stg4\\c10.");
}

TEST_F(ChallengeTest, OnlyTheOpenedStagesAreListed) {
    SystemData.bChallengeAllOpen = 0;
    UserData.nChallengeOpen = 3;
    Open();
    EXPECT_EQ(Scene()->Count(), 3);
    EXPECT_EQ(Scene()->Rows(), 3);
    for (int i = 0; i < 5; ++i) Tap(kDown);
    EXPECT_EQ(Row(), 2);
}

TEST_F(ChallengeTest, AnEmptyListRefusesDecideAndMoves) {
    SystemData.bChallengeAllOpen = 0;
    UserData.nChallengeOpen = 0;
    SceneManager.m_nChallengeRow = 6;
    SceneManager.m_nChallengePage = 4;
    Open();
    EXPECT_EQ(Scene()->Rows(), 0);
    Tap(kDown);
    TapButton(kButtonDecide);
    EXPECT_EQ(TakeSounds(), std::vector<int>{3});
    EXPECT_TRUE(starter_.started.empty());
    EXPECT_EQ(Scene()->m_nState, cChallengeScene::STATE_SELECT);
}

TEST_F(ChallengeTest, AMissingStageFileIsRefusedWithItsName) {
    quorvex::test::ScriptedDialogs dialogs({"ok"});
    Open();
    for (int i = 0; i < 6; ++i) Tap(kDown);
    TakeSounds();
    TapButton(kButtonDecide);
    EXPECT_EQ(TakeSounds(), std::vector<int>{3});
    EXPECT_EQ(Scene()->m_nState, cChallengeScene::STATE_SELECT);
    EXPECT_NE(
        dialogs.Transcript().find("ステージファイル data\\stg4\\c07-1.stg4 が読み込めません！"),
        std::string::npos)
        << dialogs.Transcript();
}

TEST_F(ChallengeTest, AStageStartsAndTheListReopensOnItsRowAndPage) {
    stagetest::SmallStage().SaveToFile("data\\stg4\\c12-1.stg4_000");
    SystemData.UnlimitedByType[GAMETYPE_CHALLENGE] = 0;
    SystemData.LivesByType[GAMETYPE_CHALLENGE] = 3;
    Open();
    Tap(kRight);
    Tap(kDown);
    Tap(kDown);
    ASSERT_EQ(Row(), 11);
    TakeSounds();
    TapButton(kButtonDecide);
    EXPECT_EQ(TakeSounds(), std::vector<int>{1});
    EXPECT_EQ(SceneManager.m_nNextKind, SCENE_PLAY);
    EXPECT_EQ(UserData.nStageIndex, 12);
    EXPECT_EQ(UserData.nStageNumber, 1);
    EXPECT_EQ(UserData.nStartLives, 3);
    EXPECT_EQ(UserData.nLives, 2);
    EXPECT_EQ(UserData.bChallengeStart, 1);
    EXPECT_EQ(UserData.strStageName, "data\\stg4\\c12.");
    for (int i = 0; i < 15; ++i) Frame();
    EXPECT_EQ(SceneManager.m_nKind.load(), SCENE_PLAY);
    EXPECT_EQ(SceneManager.m_nPrevKind, SCENE_CHALLENGE);

    // Back from play: the same row and page.
    StartAt(3, 4);
    ASSERT_TRUE(RunUntil(3, cChallengeScene::STATE_SELECT, 30));
    EXPECT_EQ(Row(), 11);
    EXPECT_EQ(Scene()->First(), 9);
    Tap(kUp);
    EXPECT_EQ(Row(), 10);
    TapButton(kButtonCancel);
    ASSERT_TRUE(RunUntil(0, 0, 30));
}

}  // namespace

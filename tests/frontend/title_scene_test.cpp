// The title scene over a fixture game folder: its menu, the save-slot lists of a new and a
// continued game, and the starts of the other modes.
#include <gtest/gtest.h>

#include <filesystem>

#include "app/input.h"
#include "app/scene_manager.h"
#include "base/close_request.h"
#include "data/system/system_data.h"
#include "data/system/system_tables.h"
#include "data/user/save_slots.h"
#include "data/user/user_data.h"
#include "data/worldmap/world_map.h"
#include "front_fixture.h"
#include "frontend/title_scene.h"
#include "gfx/menu_cursor.h"
#include "play/stage_start.h"
#include "support/scripted_dialogs.h"

using fronttest::FrontTest;

namespace {

constexpr int kLeft = 1, kRight = 2, kUp = 4, kDown = 8;

class TitleTest : public FrontTest {
protected:
    cTitleScene* Title() { return CurrentAs<cTitleScene>(); }
    // The title menu running, the sounds of getting there forgotten.
    void OpenMenu() {
        StartAt(0);
        ASSERT_TRUE(RunUntil(0, cTitleScene::STATE_MENU));
        TakeSounds();
    }
    // Down to the row of `kind` and decide.
    void Choose(int kind) {
        const std::vector<int>& kinds = Title()->Kinds();
        const int row =
            static_cast<int>(std::find(kinds.begin(), kinds.end(), kind) - kinds.begin());
        while (MenuCursor.Top()->row != row) Tap(kDown);
        TakeSounds();
        TapButton(kButtonDecide);
    }
    int Row() const { return MenuCursor.Top()->row; }
};

TEST_F(TitleTest, NewGameOnAFreeSlotStartsTheStoryThere) {
    WriteSlots(2);
    WorldMap.nStartX = 3;
    WorldMap.nStartY = 4;
    OpenMenu();
    TapButton(kButtonDecide);
    EXPECT_EQ(TakeSounds(), std::vector<int>{1});
    ASSERT_EQ(Title()->m_nState, cTitleScene::STATE_NEW_GAME);
    // Slots 1 and 2 are taken: a decide there is refused and the list stays.
    TapButton(kButtonDecide);
    EXPECT_EQ(TakeSounds(), std::vector<int>{3});
    EXPECT_EQ(Title()->m_nState, cTitleScene::STATE_NEW_GAME);
    Tap(kDown);
    Tap(kDown);
    EXPECT_EQ(TakeSounds(), (std::vector<int>{0, 0}));
    TapButton(kButtonDecide);
    EXPECT_EQ(TakeSounds(), std::vector<int>{1});
    EXPECT_EQ(UserData.nSlot, 2);
    EXPECT_EQ(UserData.bAutoSave, 1);
    EXPECT_EQ(UserData.nMapX, 3);
    EXPECT_EQ(UserData.nMapY, 4);
    EXPECT_EQ(UserData.nLives, UNLIMITED_LIVES);
    ASSERT_TRUE(RunUntil(1, 0, 30));
    EXPECT_EQ(SceneManager.m_nPrevKind, SCENE_TITLE);
    // Nothing was written by starting the game.
    EXPECT_FALSE(folder_.Exists("user_data/story/Story03.dat"));
}

TEST_F(TitleTest, WithoutSaveSlotsANewGameGoesStraightToTheMap) {
    SystemData.bSaveSlots = 0;
    SystemData.UnlimitedByType[GAMETYPE_STORY] = 0;
    SystemData.LivesByType[GAMETYPE_STORY] = 4;
    UserData.nSlot = 7;
    OpenMenu();
    TapButton(kButtonDecide);
    ASSERT_TRUE(RunUntil(1, 0, 30));
    EXPECT_EQ(UserData.nSlot, -1);
    EXPECT_EQ(UserData.bAutoSave, 0);
    EXPECT_EQ(UserData.nStartLives, 4);
    EXPECT_EQ(UserData.nLives, 3);
}

TEST_F(TitleTest, NinetyNineSlotsPageByNineRows) {
    OpenMenu();
    TapButton(kButtonDecide);
    Frame();
    ASSERT_EQ(Title()->Slots().Rows(), 10);
    Tap(0, 0);
    Tap(kRight);
    EXPECT_EQ(Title()->Slots().First(), 9);
    EXPECT_EQ(Row(), 9);
    EXPECT_EQ(MenuCursor.Top()->y, 160);
    for (int i = 0; i < 20; ++i) Tap(kRight);
    EXPECT_EQ(Title()->Slots().First(), 89);
    EXPECT_EQ(Row(), 98);
    EXPECT_EQ(MenuCursor.Top()->y, 160 + 16 * 9);
    Tap(kLeft);
    EXPECT_EQ(Title()->Slots().First(), 80);
    EXPECT_EQ(Row(), 89);
    Tap(kUp);
    EXPECT_EQ(Row(), 88);
}

TEST_F(TitleTest, ContinueRefusesEmptyAndDamagedSlotsAndTakesTheChosenSlotNumber) {
    WriteSlots(1);
    folder_.WriteFile("user_data/story/Story02.dat", "not a save");
    // Slot 3 holds a copy of slot 1's file: continuing it must not write slot 1 any more.
    std::filesystem::copy_file(folder_ / "user_data/story/Story01.dat",
                               folder_ / "user_data/story/Story03.dat");
    OpenMenu();
    Choose(TITLE_CONTINUE);
    ASSERT_EQ(Title()->m_nState, cTitleScene::STATE_CONTINUE);
    Frame();
    Tap(kDown);  // the damaged slot
    TakeSounds();
    UserData.nMapX = 12;
    TapButton(kButtonDecide);
    EXPECT_EQ(TakeSounds(), std::vector<int>{3});
    EXPECT_EQ(UserData.nMapX, 12);  // untouched
    Tap(kDown);
    Tap(kDown);  // slot 4, empty
    TakeSounds();
    TapButton(kButtonDecide);
    EXPECT_EQ(TakeSounds(), std::vector<int>{3});
    EXPECT_EQ(Title()->m_nState, cTitleScene::STATE_CONTINUE);
    Tap(kUp);
    TakeSounds();
    TapButton(kButtonDecide);
    EXPECT_EQ(TakeSounds(), std::vector<int>{1});
    EXPECT_EQ(UserData.nSlot, 2);
    EXPECT_EQ(UserData.nMapX, 0);
    ASSERT_TRUE(RunUntil(1, 0, 30));
}

TEST_F(TitleTest, CancelLeavesTheListForTheMenuRow) {
    OpenMenu();
    Choose(TITLE_CONTINUE);
    Frame();
    Tap(kDown);
    TakeSounds();
    TapButton(kButtonCancel);
    EXPECT_EQ(TakeSounds(), std::vector<int>{2});
    EXPECT_EQ(Title()->m_nState, cTitleScene::STATE_MENU);
    EXPECT_EQ(MenuCursor.Depth(), 1u);
    EXPECT_EQ(Row(), 1);
}

TEST_F(TitleTest, TheCursorReturnsToTheLastChoiceOrToRowZeroWhenItIsHidden) {
    struct Case {
        int choice;
        std::vector<int> hidden;
        int row;
    };
    // A hidden choice keeps its kind number as the row while that row exists.
    const Case cases[] = {
        {2, {}, 2}, {5, {1}, 4}, {6, {0}, 5}, {3, {3}, 3}, {6, {4, 5, 6}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.choice);
        SystemData = cSystemData();
        for (int hidden : c.hidden) SystemData.TitleMenu[static_cast<size_t>(hidden)].bEnabled = 0;
        SceneManager.DeleteScenes();
        SceneManager.m_nTitleChoice = c.choice;
        StartAt(0);
        Frame();
        EXPECT_EQ(Row(), c.row);
        // A decide at once names a shown entry.
        ASSERT_TRUE(RunUntil(0, cTitleScene::STATE_MENU));
        EXPECT_LT(Row(), static_cast<int>(Title()->Kinds().size()));
    }
}

TEST_F(TitleTest, NoEnabledEntryShowsOneNewGameRow) {
    for (cCmd& cmd : SystemData.TitleMenu) cmd.bEnabled = 0;
    OpenMenu();
    EXPECT_EQ(Title()->Kinds(), std::vector<int>{0});
    Tap(kDown);
    EXPECT_EQ(Row(), 0);
}

TEST_F(TitleTest, FreePlayStartsOnlyAStageThatLoads) {
    OpenMenu();
    // Cancelled dialog, then a file that does not load: the title stays both times.
    fileAnswers_ = {std::nullopt, std::string("data\\stg4\\a.stg4"), std::string("b.stg4")};
    Choose(TITLE_FREE);
    EXPECT_EQ(Title()->m_nState, cTitleScene::STATE_MENU);
    starter_.loads = false;
    TapButton(kButtonDecide);
    EXPECT_EQ(Title()->m_nState, cTitleScene::STATE_MENU);
    EXPECT_EQ(starter_.started, std::vector<std::string>{"data\\stg4\\a.stg4"});
    starter_.loads = true;
    TapButton(kButtonDecide);
    EXPECT_EQ(SceneManager.m_nGameType, GAMETYPE_FREE);
    EXPECT_EQ(Title()->m_nState, cTitleScene::STATE_FADE_OUT);
    for (int i = 0; i < 30; ++i) Frame();
    EXPECT_EQ(SceneManager.m_nKind.load(), SCENE_PLAY);
}

// The play scene's own start behind the door, as the program installs it.
class StageFileStarter final : public StageStarter {
public:
    bool StartStageFile(const std::string& path, bool fromCommandLine) override {
        return ::StartStageFile(path, fromCommandLine);
    }
    bool StartReplayFile(const std::string&) override { return false; }
    bool CanPlay() override { return true; }
};

TEST_F(TitleTest, AFreePlayFileThatDoesNotLoadLeavesTheProgressAsItWas) {
    StageFileStarter starter;
    SetStageStarter(&starter);
    folder_.WriteFile("data/stg4/broken.stg4_000", "not a stage");
    UserData.nMapX = 6;
    UserData.nSlot = 4;
    UserData.strRankName = "kept";
    OpenMenu();
    fileAnswers_ = {std::string("data\\stg4\\broken.stg4_000"),
                    std::string("data\\stg4\\missing.stg4_000")};
    quorvex::test::ScriptedDialogs dialogs({"ok", "ok"});
    Choose(TITLE_FREE);
    TapButton(kButtonDecide);
    EXPECT_EQ(Title()->m_nState, cTitleScene::STATE_MENU);
    // Each failure names its file.
    const std::string shown = dialogs.Transcript();
    EXPECT_NE(shown.find("ステージファイル data\\stg4\\broken.stg4_000 が読み込めません！"),
              std::string::npos)
        << shown;
    EXPECT_NE(shown.find("missing.stg4_000 が読み込めません！"), std::string::npos) << shown;
    EXPECT_EQ(UserData.nMapX, 6);
    EXPECT_EQ(UserData.nSlot, 4);
    EXPECT_EQ(UserData.strRankName, "kept");
}

TEST_F(TitleTest, ReplayWithoutAPlaySceneKeepsTheTitle) {
    SetStageStarter(nullptr);
    OpenMenu();
    fileAnswers_ = {std::string("user_data\\rpl4\\r.rpl4_842")};
    Choose(TITLE_REPLAY);
    EXPECT_EQ(Title()->m_nState, cTitleScene::STATE_MENU);
    EXPECT_EQ(SceneManager.m_nGameType, GAMETYPE_REPLAY);
    EXPECT_TRUE(
        folder_.ReportHas("no play scene: the replay user_data\\rpl4\\r.rpl4_842 is not started"));
}

TEST_F(TitleTest, ChallengeWithoutItsSaveGetsOneResultPerStage) {
    SystemData.nChallengeCount = 7;
    UserData.nMapX = 5;
    OpenMenu();
    Choose(TITLE_CHALLENGE);
    EXPECT_EQ(UserData.ChallengeResults.size(), 7u);
    EXPECT_EQ(UserData.nMapX, 0);
    EXPECT_EQ(SceneManager.m_nGameType, GAMETYPE_CHALLENGE);
    ASSERT_TRUE(RunUntil(3, 0, 30));
}

TEST_F(TitleTest, QuitAsksTheProgramToEnd) {
    OpenMenu();
    Choose(TITLE_EXIT);
    EXPECT_TRUE(IsAppCloseRequested());
    EXPECT_EQ(AppCloseReason(), CloseReason::User);
}

}  // namespace

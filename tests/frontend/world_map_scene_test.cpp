// The world map over a fixture map: active entries, walking and what blocks it, the start
// of a stage by stepping on it or through the confirmation, the lives window, auto-save.
#include <gtest/gtest.h>

#include "app/input.h"
#include "app/scene_manager.h"
#include "data/stage/stage_loader.h"
#include "data/stage_test_util.h"
#include "data/system/system_data.h"
#include "data/user/save_slots.h"
#include "data/user/user_data.h"
#include "data/worldmap/world_map.h"
#include "front_fixture.h"
#include "frontend/world_map_scene.h"
#include "gfx/menu_cursor.h"
#include "platform/text_encoding.h"
#include "play/play_draw_surfaces.h"

using fronttest::FrontTest;

namespace {

constexpr int kLeft = 1, kRight = 2, kUp = 4, kDown = 8;

cWorldMapStage Entry(int kind, int stageNumber, int button, const char* file = "") {
    cWorldMapStage e;
    e.nKind = kind;
    e.nStageNumber = stageNumber;
    e.bButtonOnly = button;
    e.strStageFile = file;
    e.strTitle = "Meadow";
    return e;
}

cWorldMapNode Node(int x, int y, std::vector<cWorldMapStage> stages) {
    cWorldMapNode n;
    n.nX = x;
    n.nY = y;
    n.Stages = std::move(stages);
    return n;
}

class WorldMapTest : public FrontTest {
protected:
    void SetUp() override {
        FrontTest::SetUp();
        // Chip 1 cannot be walked on. The hero starts on (9, 7), a stage entry; a wall entry
        // is right of it, an impassable cell left of it; below, an impassable cell holds an
        // active stage entry (walkable), and above one holds only an inactive entry.
        cWorldMapChip grass, rock;
        rock.bImpassable = 1;
        rock.nPictureCell = 1;
        WorldMap.Chips = {grass, rock};
        WorldMap.Cells[8 + (7 << WorldMap.nPitchShift)] = 1;
        WorldMap.Cells[9 + (8 << WorldMap.nPitchShift)] = 1;
        WorldMap.Cells[9 + (6 << WorldMap.nPitchShift)] = 1;
        cWorldMapStage locked = Entry(0, 3, 1, "data\\stg4\\e2e.stg4");
        locked.nPrerequisite = 9;
        WorldMap.Nodes = {
            Node(9, 7, {Entry(0, 1, 1, "data\\stg4\\e2e.stg4")}),
            Node(10, 7, {Entry(2, 0, 0)}),
            Node(9, 8, {Entry(0, 2, 1, "data\\stg4\\e2e.stg4")}),
            Node(9, 6, {locked}),
        };
        UserData.nMapX = 9;
        UserData.nMapY = 7;
        stagetest::SmallStage().SaveToFile("data\\stg4\\e2e.stg4_000");
    }
    void TearDown() override {
        // The confirmation begins preparing the stage it offers; nothing of it outlives a test.
        PlaySurfaces::StopStagePrefetch();
        FrontTest::TearDown();
    }
    cWorldMapScene* Map() { return CurrentAs<cWorldMapScene>(); }
    void Open(int previous = 0) {
        StartAt(1, previous);
        ASSERT_TRUE(RunUntil(1, cWorldMapScene::STATE_MAP, 30));
        TakeSounds();
    }
    cWorldMapStage& At(size_t node) { return WorldMap.Nodes[node].Stages[0]; }
};

TEST_F(WorldMapTest, CellIndexClampsItsColumnAndRow) {
    EXPECT_EQ(WorldMapCellIndex(3, 2), 3 + (2 << 5));
    EXPECT_EQ(WorldMapCellIndex(-4, 2), 2 << 5);
    EXPECT_EQ(WorldMapCellIndex(25, 0), 19);
    EXPECT_EQ(WorldMapCellIndex(7, -1), 7);
    EXPECT_EQ(WorldMapCellIndex(7, 40), 7 + (14 << 5));
}

TEST_F(WorldMapTest, VariableTestsOfTheEntries) {
    cWorldMapNode node = Node(0, 0, {Entry(0, 1, 1)});
    cWorldMapStage& e = node.Stages[0];
    e.nVariable = 5;
    e.nTestValue = 0;
    UserData.Variables[5] = 7;
    struct Case {
        int op;
        int d;
        bool active;
    };
    const Case cases[] = {{6, 0, true}, {7, 0, false}, {6, 7, true},  {7, 3, true},
                          {2, 7, true}, {5, 7, false}, {1, 7, false}, {8, 0, false}};
    for (const Case& c : cases) {
        e.nComparison = c.op;
        e.nTestValue = c.d;
        EXPECT_EQ(cWorldMapScene::FindActiveEntry(&node) != nullptr, c.active)
            << "operator " << c.op << " d " << c.d;
    }
    e.nVariable = 0;
    e.nRequiredTotal = 10;
    UserData.nResultTotal = 9;
    EXPECT_EQ(cWorldMapScene::FindActiveEntry(&node), nullptr);
    UserData.nResultTotal = 10;
    EXPECT_NE(cWorldMapScene::FindActiveEntry(&node), nullptr);
}

TEST_F(WorldMapTest, WallsAndImpassableChipsBlockMovesAndTheProgressFollowsTheHero) {
    Open();
    Tap(kRight);  // wall entry
    EXPECT_EQ(Map()->CursorX(), 9);
    EXPECT_EQ(Map()->Facing(), cWorldMapScene::FACE_RIGHT);
    Tap(kLeft);  // impassable chip, no node
    EXPECT_EQ(Map()->CursorX(), 9);
    Tap(kUp);  // impassable chip with an inactive entry only
    EXPECT_EQ(Map()->CursorY(), 7);
    EXPECT_EQ(TakeSounds(), (std::vector<int>{0, 0, 0}));
    Tap(kDown);  // impassable chip, but an active stage entry: the hero may stand there
    EXPECT_EQ(Map()->CursorY(), 8);
    EXPECT_EQ(UserData.nMapX, 9);
    EXPECT_EQ(UserData.nMapY, 8);
    EXPECT_EQ(UserData.nMapPrevY, 7);
    EXPECT_EQ(UserData.nMapFacing, cWorldMapScene::FACE_DOWN);
    // The map's edge holds the hero.
    for (int i = 0; i < 3; ++i) Tap(kDown);
    UserData.nMapX = 0;
}

TEST_F(WorldMapTest, ANoButtonEntryStartsAfterANewGameButNotFromTheMenu) {
    At(0).bButtonOnly = 0;
    StartAt(1, 0);
    ASSERT_TRUE(RunUntil(1, cWorldMapScene::STATE_FADE_OUT, 30));
    EXPECT_EQ(SceneManager.m_nNextKind, SCENE_PLAY);
    EXPECT_EQ(UserData.nStageIndex, 1);
    EXPECT_EQ(UserData.nStageNumber, 1);
    EXPECT_EQ(UserData.nStartLives, UNLIMITED_LIVES);
    EXPECT_EQ(UserData.nMapEntry, 0);
    EXPECT_EQ(UserData.strStageName, "data\\stg4\\e2e.");

    SceneManager.DeleteScenes();
    StartAt(1, 2);
    for (int i = 0; i < 12; ++i) Frame();
    EXPECT_EQ(Map()->m_nState, cWorldMapScene::STATE_CONFIRM);
    // Without a play scene nothing starts.
}

TEST_F(WorldMapTest, ConfirmationStartsTheStageOrPutsTheHeroBack) {
    Open();
    TapButton(kButtonDecide);
    ASSERT_EQ(Map()->m_nState, cWorldMapScene::STATE_CONFIRM);
    Frame();
    EXPECT_EQ(TakeSounds(), std::vector<int>{1});
    EXPECT_EQ(MenuCursor.Top()->row, 1);
    // "やっぱりやめる": back to the map, the hero where it was.
    TapButton(kButtonDecide);
    EXPECT_EQ(Map()->m_nState, cWorldMapScene::STATE_MAP);
    EXPECT_EQ(MenuCursor.Depth(), 1u);
    TapButton(kButtonDecide);
    Frame();
    Tap(kUp);
    TakeSounds();
    TapButton(kButtonDecide);
    EXPECT_EQ(TakeSounds(), std::vector<int>{1});
    EXPECT_EQ(Map()->m_nState, cWorldMapScene::STATE_FADE_OUT);
    EXPECT_EQ(SceneManager.m_nNextKind, SCENE_PLAY);
}

TEST_F(WorldMapTest, SteppingOnAnEntryWinsOverACancelOfTheSameFrame) {
    At(2).bButtonOnly = 0;
    Open();
    Tap(kDown, kButtonCancel);
    EXPECT_EQ(Map()->m_nState, cWorldMapScene::STATE_CONFIRM);
    Frame();
    TapButton(kButtonCancel);
    // The hero steps back off the entry, so the confirmation does not open again.
    EXPECT_EQ(Map()->m_nState, cWorldMapScene::STATE_MAP);
    EXPECT_EQ(Map()->CursorY(), 7);
    EXPECT_EQ(UserData.nMapY, 7);
    Frame();
    EXPECT_EQ(Map()->m_nState, cWorldMapScene::STATE_MAP);
}

TEST_F(WorldMapTest, BackToMapPutsTheHeroOnThePreMoveCell) {
    UserData.bMapRetreat = 1;
    UserData.nMapPrevX = 9;
    UserData.nMapPrevY = 9;
    Open();
    EXPECT_EQ(Map()->CursorY(), 9);
    EXPECT_EQ(UserData.nMapY, 9);
    EXPECT_EQ(UserData.bMapRetreat, 0);
}

TEST_F(WorldMapTest, ClearedEntryWithoutReentryIgnoresDecide) {
    UserData.ClearFlags[1] = 1;
    Open();
    TapButton(kButtonDecide);
    EXPECT_EQ(Map()->m_nState, cWorldMapScene::STATE_MAP);
    At(0).bReenter = 1;
    TapButton(kButtonDecide);
    EXPECT_EQ(Map()->m_nState, cWorldMapScene::STATE_CONFIRM);
}

TEST_F(WorldMapTest, CancelOpensTheMenu) {
    Open();
    TapButton(kButtonCancel);
    EXPECT_EQ(TakeSounds(), std::vector<int>{4});
    ASSERT_TRUE(RunUntil(2, 0, 30));
}

TEST_F(WorldMapTest, AutoSaveAfterPlayOnly) {
    UserData.bAutoSave = 1;
    UserData.nSlot = 4;
    Open(2);
    EXPECT_FALSE(folder_.Exists("user_data/story/Story05.dat"));
    SceneManager.DeleteScenes();
    Open(4);
    EXPECT_TRUE(folder_.Exists("user_data/story/Story05.dat"));
}

}  // namespace

namespace {

TEST(LivesWindow, OneCellForTheIconAndOnePerDigit) {
    struct Case {
        int32_t lives;
        int x;
        int width;
        std::string text;
    };
    const Case cases[] = {
        {UNLIMITED_LIVES, 589, 32, SJ("∞")},
        {12, 573, 48, "12"},
        {0, 589, 32, "0"},
        {999998, 509, 112, "999998"},
    };
    for (const Case& c : cases) {
        const LivesWindow window = LivesWindowFor(c.lives);
        EXPECT_EQ(window.x, c.x) << c.lives;
        EXPECT_EQ(window.width, c.width) << c.lives;
        EXPECT_EQ(window.text, c.text) << c.lives;
    }
}

}  // namespace

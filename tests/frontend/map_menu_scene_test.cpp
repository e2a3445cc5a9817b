// The world-map menu: saving into a slot, the auto-save switch, the way back to the map and
// to the title.
#include <gtest/gtest.h>

#include "app/input.h"
#include "app/scene_manager.h"
#include "data/system/system_data.h"
#include "data/user/save_slots.h"
#include "data/user/user_data.h"
#include "front_fixture.h"
#include "frontend/map_menu_scene.h"
#include "gfx/menu_cursor.h"

using fronttest::FrontTest;

namespace {

constexpr int kUp = 4, kDown = 8;

class MapMenuTest : public FrontTest {
protected:
    cMapMenuScene* Menu() { return CurrentAs<cMapMenuScene>(); }
    void Open() {
        StartAt(2, 1);
        ASSERT_TRUE(RunUntil(2, cMapMenuScene::STATE_MENU, 30));
        TakeSounds();
    }
    void ToRow(int row) {
        while (MenuCursor.Top()->row != row) Tap(kDown);
        TakeSounds();
    }
    cUserData ReadSlot(int n) {
        cUserData data;
        EXPECT_TRUE(data.LoadFromFile(MakeSlotFileName(n)));
        return data;
    }
};

TEST_F(MapMenuTest, SavingIntoAnotherSlotMakesItTheCurrentOne) {
    UserData.nSlot = 4;
    UserData.bAutoSave = 1;
    Open();
    TapButton(kButtonDecide);
    ASSERT_EQ(Menu()->m_nState, cMapMenuScene::STATE_SAVE);
    Frame();
    // The list opens on the current slot.
    EXPECT_EQ(MenuCursor.Top()->row, 4);
    EXPECT_EQ(Menu()->Slots().First(), 4);
    Tap(kDown);
    TakeSounds();
    TapButton(kButtonDecide);
    EXPECT_EQ(MenuCursor.Top()->row, 1);  // "やっぱりやめる" first
    TapButton(kButtonDecide);
    EXPECT_FALSE(folder_.Exists("user_data/story/Story06.dat"));
    TapButton(kButtonDecide);
    Tap(kUp);
    TapButton(kButtonDecide);
    EXPECT_EQ(TakeSounds(), (std::vector<int>{1, 1, 1, 0, 5}));
    EXPECT_EQ(UserData.nSlot, 5);
    EXPECT_EQ(ReadSlot(5).nSlot, 5);
    EXPECT_EQ(Menu()->m_nState, cMapMenuScene::STATE_SAVE);  // the list stays open
    TapButton(kButtonCancel);
    EXPECT_EQ(Menu()->m_nState, cMapMenuScene::STATE_MENU);
    EXPECT_EQ(MenuCursor.Depth(), 1u);
}

TEST_F(MapMenuTest, WithoutACurrentSlotTheListStartsAtTheFirstSlot) {
    UserData.nSlot = -1;
    Open();
    TapButton(kButtonDecide);
    Frame();
    EXPECT_EQ(MenuCursor.Top()->row, 0);
    EXPECT_EQ(Menu()->Slots().First(), 0);
}

TEST_F(MapMenuTest, AutoSaveOnWritesTheSlotWithTheFlagSet) {
    UserData.nSlot = 2;
    UserData.bAutoSave = 0;
    Open();
    ToRow(1);
    TapButton(kButtonDecide);
    EXPECT_EQ(MenuCursor.Top()->row, 1);  // off now
    Tap(kUp);
    TakeSounds();
    TapButton(kButtonDecide);
    EXPECT_EQ(TakeSounds(), std::vector<int>{1});
    EXPECT_EQ(UserData.bAutoSave, 1);
    EXPECT_EQ(ReadSlot(2).bAutoSave, 1);
    EXPECT_EQ(Menu()->m_nState, cMapMenuScene::STATE_MENU);
    // Switching it off changes the flag only.
    TapButton(kButtonDecide);
    Tap(kDown);
    TapButton(kButtonDecide);
    EXPECT_EQ(UserData.bAutoSave, 0);
}

TEST_F(MapMenuTest, AutoSaveWithoutASlotOnlyShowsTheMessage) {
    UserData.nSlot = -1;
    Open();
    ToRow(1);
    TapButton(kButtonDecide);
    Frame();
    EXPECT_EQ(Menu()->m_nState, cMapMenuScene::STATE_AUTO_SAVE);
    Tap(kUp);
    TakeSounds();
    TapButton(kButtonCancel);
    EXPECT_EQ(TakeSounds(), std::vector<int>{2});
    EXPECT_EQ(Menu()->m_nState, cMapMenuScene::STATE_MENU);
    EXPECT_EQ(UserData.bAutoSave, 0);
}

TEST_F(MapMenuTest, ToTitleOpensOnStayAndBackReturnsToTheMap) {
    Open();
    ToRow(3);
    TapButton(kButtonDecide);
    EXPECT_EQ(MenuCursor.Top()->row, 1);
    TapButton(kButtonDecide);
    EXPECT_EQ(Menu()->m_nState, cMapMenuScene::STATE_MENU);
    TapButton(kButtonDecide);
    Tap(kUp);
    TapButton(kButtonDecide);
    ASSERT_TRUE(RunUntil(0, 0, 30));
    EXPECT_EQ(SceneManager.m_nPrevKind, SCENE_MAPMENU);

    SceneManager.DeleteScenes();
    Open();
    TapButton(kButtonCancel);
    EXPECT_EQ(TakeSounds(), std::vector<int>{2});
    ASSERT_TRUE(RunUntil(1, 0, 30));
}

}  // namespace

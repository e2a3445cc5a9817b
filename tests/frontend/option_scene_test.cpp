// The option scene: editing each value with wrap-around, cancelling an edit, the ranking name
// through the dialog, and the option file written on leaving.
#include <gtest/gtest.h>

#include <string>

#include "app/input.h"
#include "app/scene_manager.h"
#include "audio/bgm.h"
#include "data/system/system_data.h"
#include "data/user/option_data.h"
#include "front_fixture.h"
#include "frontend/option_scene.h"
#include "gfx/menu_cursor.h"

using fronttest::FrontTest;

namespace {

constexpr int kUp = 4, kDown = 8;

std::string Hex(const std::string& bytes) {
    static const char* digits = "0123456789abcdef";
    std::string out;
    for (size_t i = 0; i < bytes.size(); ++i) {
        if (i > 0 && i % 4 == 0) out += ' ';
        const auto b = static_cast<unsigned char>(bytes[i]);
        out += digits[b >> 4];
        out += digits[b & 15];
    }
    return out;
}

class OptionTest : public FrontTest {
protected:
    void SetUp() override {
        FrontTest::SetUp();
        // The music manager stays as it is: this test's options keep BGM off unless it says.
        OptionData.bBgm = 0;
    }
    cOptionScene* Scene() { return CurrentAs<cOptionScene>(); }
    void Open() {
        StartAt(5);
        ASSERT_TRUE(RunUntil(5, cOptionScene::STATE_MAIN));
        Frame();
        TakeSounds();
    }
    void ToRow(int row) {
        while (MenuCursor.Top()->row != row) Tap(kDown);
    }
    void Leave() {
        TapButton(kButtonCancel);
        for (int i = 0; i < 30 && SceneManager.m_nKind.load() == SCENE_OPTION; ++i) Frame();
        ASSERT_EQ(SceneManager.m_nKind.load(), SCENE_TITLE);
    }
};

TEST_F(OptionTest, LeavingWithTheDefaultsWritesTheDefaultRecord) {
    OptionData = cOptionData();
    // Switching the music on when it was off is what leaving does with BGM on: start it here
    // already, so the file is all this test looks at.
    const bool bgmWasUp = g_Bgm.IsInitialized();
    Open();
    Leave();
    EXPECT_EQ(Hex(folder_.ReadFile("user_data/Option.dat")),
              "4a030000 04000000 00000000 01000000 07000000 00000000 01000000 04000000 61616100");
    EXPECT_EQ(SceneManager.m_nPrevKind, SCENE_OPTION);
    if (!bgmWasUp) g_Bgm.Release();
}

TEST_F(OptionTest, EveryEntryEditedOneCancelledAndTheFileHoldsTheChoices) {
    nameAnswers_ = {"ABC"};
    Open();
    // Colour set: up twice, accept.
    TapButton(kButtonDecide);
    Tap(kUp);
    Tap(kUp);
    TapButton(kButtonDecide);
    EXPECT_EQ(OptionData.nColorSet, 2);
    // BGM: down wraps from 0 to 1, then cancel restores 0.
    ToRow(1);
    TapButton(kButtonDecide);
    Tap(kDown);
    EXPECT_EQ(OptionData.bBgm, 1);
    TapButton(kButtonCancel);
    EXPECT_EQ(OptionData.bBgm, 0);
    // Sound level: 7 up to 9.
    ToRow(2);
    TapButton(kButtonDecide);
    Tap(kUp);
    Tap(kUp);
    TapButton(kButtonDecide);
    // Registration mode: down wraps from 0 to 3.
    ToRow(3);
    TapButton(kButtonDecide);
    Tap(kDown);
    TapButton(kButtonDecide);
    // Ranking name from the dialog.
    ToRow(4);
    TakeSounds();
    TapButton(kButtonDecide);
    EXPECT_EQ(TakeSounds(), std::vector<int>{1});
    EXPECT_EQ(OptionData.strFixedName, "ABC");
    // "もどる".
    ToRow(5);
    TapButton(kButtonDecide);
    for (int i = 0; i < 30 && SceneManager.m_nKind.load() == SCENE_OPTION; ++i) Frame();
    EXPECT_EQ(Hex(folder_.ReadFile("user_data/Option.dat")),
              "4a030000 04000000 02000000 00000000 09000000 03000000 01000000 04000000 41424300");
}

TEST_F(OptionTest, SoundLevelWrapsAndCancelRestoresIt) {
    OptionData.nSeLevel = 10;
    Open();
    ToRow(2);
    TakeSounds();
    TapButton(kButtonDecide);
    Tap(kUp);
    EXPECT_EQ(OptionData.nSeLevel, 0);
    EXPECT_EQ(TakeSounds(), (std::vector<int>{1, 0}));
    EXPECT_EQ(MenuCursor.Depth(), 2u);
    TapButton(kButtonCancel);
    EXPECT_EQ(OptionData.nSeLevel, 10);
    EXPECT_EQ(TakeSounds(), std::vector<int>{2});
    EXPECT_EQ(MenuCursor.Depth(), 1u);
    EXPECT_EQ(MenuCursor.Top()->row, 2);
}

TEST_F(OptionTest, AllEntriesDisabledStillShowTheColourSet) {
    for (cCmd& cmd : SystemData.OptionMenu) cmd.bEnabled = 0;
    Open();
    EXPECT_EQ(Scene()->Kinds(), std::vector<int>{0});
    TapButton(kButtonDecide);
    Tap(kDown);
    EXPECT_EQ(OptionData.nColorSet, 23);
}

}  // namespace

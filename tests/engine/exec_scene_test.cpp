// The scene commands that reach the play scene: the game wait, sounds and music, effects,
// pictures, screen effects, the tint and the backgrounds.
#include "data/stage/stage.h"
#include "data/system/system_data.h"
#include "engine/cmd_table.h"
#include "engine/exec_effect.h"
#include "engine/exec_picture.h"
#include "engine/exec_sound_wait.h"
#include "flow_fixture.h"

namespace {

cEdCommand Scene(int kind, std::vector<int32_t> params) {
    cEdCommand c = Cmd(kind);
    for (size_t i = 0; i < params.size() && i < c.params.size(); ++i) c.params[i] = params[i];
    return c;
}

class SceneCmdTest : public EngineFlowTest {
protected:
    void SetUp() override {
        EngineFlowTest::SetUp();
        savedEffects = Database.Effect;
        Database.Effect.assign(3, cDbEffect{});
        Database.Effect[1].nCellWidth = 33;
        Database.Effect[1].nCellHeight = 20;
        Database.Effect[1].Frames.assign(3, cDbEffectFrame{});
        Database.Effect[1].Frames[2].nDuration = 3;  // 1 + 1 + 3 tenths
    }
    void TearDown() override {
        Database.Effect = savedEffects;
        EngineFlowTest::TearDown();
    }
    // Runs a command as a flow's only command for one step.
    void Run(const cEdCommand& cmd, cCharaBase& who) {
        SetFlows({FlowOf({cmd})}, who);
        StartFlow(who, who.flow.vFlowInsts[0]);
        RunFlowPass(who, 0);
    }
    void Run(const cEdCommand& cmd) { Run(cmd, chara); }
    // A picture command: number, position 0, layer 1, 100 %, time mode, time, wait, ID.
    static cEdCommand Picture(int number, int timeMode = 1, int tenths = 0, bool wait = false,
                              int id = -1) {
        return Scene(CCMD_SHOW_PICTURE, {number, 0, 0, 0, 0, 0, 1, 100, timeMode, tenths,
                                         wait ? 1 : 0, 0, id >= 0 ? 1 : 0, id >= 0 ? id : 0, 0});
    }

    std::vector<cDbEffect> savedEffects;
};

TEST_F(SceneCmdTest, GameWaitCountsFramesNotSteps) {
    struct Case {
        int tenths, stepsPerFrame, frames;
    };
    for (const Case c : {Case{5, 1, 30}, Case{5, 3, 30}, Case{0, 1, 0}, Case{-4, 1, 0}}) {
        host.waits.clear();
        host.stepsPerFrame = c.stepsPerFrame;
        Run(Scene(CCMD_GAME_WAIT, {c.tenths}));
        ASSERT_EQ(host.waits.size(), 1u);
        EXPECT_EQ(host.waits[0].nEndMode, 1);
        EXPECT_EQ(host.waits[0].nFrames, c.frames);
        EXPECT_EQ(host.waits[0].bKeyLock, 0);
    }
}

TEST_F(SceneCmdTest, SoundPlaysOnScreenOnlyWhenAsked) {
    struct Case {
        int entry;
        bool restricted, onScreen, hero;
        bool plays;
    };
    const Case cases[] = {{4, false, false, false, true}, {4, true, false, false, false},
                          {4, true, true, false, true},   {4, true, false, true, true},
                          {0, false, true, false, false}, {-3, false, true, false, false}};
    for (const Case& c : cases) {
        host.sounds.clear();
        cEdCommand cmd = Scene(CCMD_PLAY_SOUND, {c.entry});
        cmd.bSoundRestricted = c.restricted;
        chara.mv.bOnScreen = c.onScreen;
        host.hero = c.hero ? &chara : nullptr;
        Run(cmd);
        EXPECT_EQ(host.sounds,
                  c.plays ? std::vector<int32_t>{c.entry + 16} : std::vector<int32_t>{});
    }
    host.hero = nullptr;
}

TEST_F(SceneCmdTest, BgmRequestCarriesTheLoop) {
    Run(Scene(CCMD_PLAY_BGM, {3, 7}));
    Run(Scene(CCMD_PLAY_BGM, {2, 0}));
    const std::vector<std::pair<int32_t, int32_t>> expected = {{3, 1}, {2, 0}};
    EXPECT_EQ(host.bgm, expected);
}

TEST(ScaleDots, RoundsHalfAwayFromZero) {
    struct Case {
        int32_t dots, percent, expected;
    };
    for (const Case c : {Case{33, 50, 17}, Case{-33, 50, -17}, Case{32, 150, 48}, Case{1, 50, 1},
                         Case{3, 49, 1}, Case{10, 0, 0}, Case{33, 100, 33}}) {
        EXPECT_EQ(ScaleDots(c.dots, c.percent), c.expected) << c.dots << " " << c.percent;
    }
}

TEST_F(SceneCmdTest, EffectPositionByMode) {
    host.axisX.dPos = 100.75;  // the scroll counts in whole dots
    host.axisY.dPos = 40;
    chara.mv.nScrLeft = 200;
    chara.mv.nScrTop = 50;
    chara.mv.nCellW = 64;
    chara.mv.nCellH = 32;
    cCharaBase hero;
    hero.mv.nScrLeft = 10;
    hero.mv.nScrTop = 20;
    hero.mv.nCellW = 32;
    hero.mv.nCellH = 32;
    host.hero = &hero;
    struct Case {
        int mode;
        int32_t x, y;
    };
    // A 17 x 9 effect, blocks (2, 3), offsets (5, -6); halves by shift: 8 and 4.
    const Case cases[] = {{0, 100 + 320 - 8 + 5, 40 + 240 - 4 - 6},
                          {1, 232 + 100 - 8 + 5, 66 + 40 - 4 - 6},
                          {2, 26 + 100 - 8 + 5, 36 + 40 - 4 - 6},
                          {3, 100 + 64 + 5, 40 + 96 - 6},
                          {4, 12 * 32 + 5, 13 * 32 - 6},
                          {9, 5, -6}};
    for (const Case& c : cases) {
        const EffectPlace at = EffectPosition(chara, c.mode, 2, 3, 5, -6, 17, 9);
        EXPECT_EQ(at.x, c.x) << c.mode;
        EXPECT_EQ(at.y, c.y) << c.mode;
    }
    host.hero = nullptr;
}

TEST_F(SceneCmdTest, EffectIsScaledPlacedAndWaitedFor) {
    Run(Scene(CCMD_RUN_EFFECT, {1, 0, 0, 0, 8, 5, 50, 1}));
    ASSERT_EQ(host.effects.size(), 1u);
    const EngineEffectSpawn& e = host.effects[0];
    EXPECT_EQ(e.nEffect, 1);
    EXPECT_EQ(e.nScalePercent, 50);
    EXPECT_EQ(e.dX, 320) << "the screen centre less half of 17 dots, plus 8";
    EXPECT_EQ(e.dY, 240) << "less half of 10 dots, plus 5";
    EXPECT_EQ(e.bWait, 1);
    ASSERT_EQ(host.waits.size(), 1u);
    EXPECT_EQ(host.waits[0].nEndMode, 1);
    EXPECT_EQ(host.waits[0].nFrames, 30);
}

TEST_F(SceneCmdTest, EffectZeroClearsEveryEffect) {
    Run(Scene(CCMD_RUN_EFFECT, {1, 0, 0, 0, 0, 0, 100, 0}));
    Run(Scene(CCMD_RUN_EFFECT, {0}));
    EXPECT_TRUE(host.effects.empty());
    EXPECT_EQ(host.effectClears, 1);
    EXPECT_TRUE(host.waits.empty());
}

TEST_F(SceneCmdTest, APendingQuitShowsNothing) {
    host.quit = true;
    Run(Scene(CCMD_RUN_EFFECT, {1, 0, 0, 0, 0, 0, 100, 1}));
    Run(Scene(CCMD_RUN_EFFECT, {0}));
    Run(Picture(1, 0, 0, true));
    EXPECT_TRUE(host.effects.empty());
    EXPECT_EQ(host.effectClears, 0);
    EXPECT_TRUE(host.shownPictures.empty());
    EXPECT_TRUE(host.waits.empty());
}

// The scene places the picture; a waiting one holds the game and goes when the wait ends.
TEST_F(SceneCmdTest, WaitingPictureWaitsAndIsRemovedAfterwards) {
    struct Case {
        int timeMode, tenths, oneFrame;
        EngineWaitRequest wait;
    };
    const Case cases[] = {{0, 0, 0, {0, 0, 0, 1}},
                          {1, 0, 0, {0, 0, 0, 1}},
                          {2, 4, 0, {1, 24, 0, 0}},
                          {2, 4, 1, {1, 1, 0, 0}},
                          // 2400000000 frames do not fit the counter: the largest it holds.
                          {2, 400000000, 0, {1, 2147483647, 0, 0}},
                          {2, -5, 0, {1, 0, 0, 0}}};  // no time: the wait ends at once
    host.pictureHandle = 12;
    for (const Case& c : cases) {
        host.waits.clear();
        host.removedPictures.clear();
        size_t removedDuringWait = 1;
        host.onWait = [&](const EngineWaitRequest&) {
            removedDuringWait = host.removedPictures.size();
        };
        cEdCommand cmd = Picture(3, c.timeMode, c.tenths, true);
        cmd.params[PIC_ONE_FRAME] = c.oneFrame;
        Run(cmd);
        ASSERT_EQ(host.waits.size(), 1u);
        EXPECT_EQ(host.waits[0].nEndMode, c.wait.nEndMode);
        EXPECT_EQ(host.waits[0].nFrames, c.wait.nFrames);
        EXPECT_EQ(host.waits[0].bKeyLock, 0) << "no key lock, unlike messages";
        EXPECT_EQ(host.waits[0].bWaitSound, c.wait.bWaitSound);
        EXPECT_EQ(removedDuringWait, 0u);
        EXPECT_EQ(host.removedPictures, std::vector<int32_t>{12});
    }
    host.onWait = nullptr;
}

TEST_F(SceneCmdTest, APictureNotWaitedForOrNotShownStays) {
    host.pictureHandle = 0;  // removal, or a bitmap that failed to load
    Run(Picture(0, 0, 0, true, 7));
    host.pictureHandle = 5;
    Run(Picture(1, 0, 0, false));
    EXPECT_EQ(host.shownPictures.size(), 2u);
    EXPECT_TRUE(host.waits.empty());
    EXPECT_TRUE(host.removedPictures.empty());
}

TEST_F(SceneCmdTest, BackgroundsOutsideTheStagesListDoNothing) {
    cStageData stage;
    stage.backgrounds.assign(8, cEdBackground{});
    host.stage = &stage;
    struct Case {
        int index, op;
        bool passes;
    };
    for (const Case c : {Case{0, 0, false}, Case{9, 0, false}, Case{1, 0, true}, Case{8, 2, true},
                         Case{3, 1, true}, Case{3, 3, false}}) {
        host.backgrounds.clear();
        Run(Scene(CCMD_CHANGE_BACKGROUND, {c.index, c.op}));
        EXPECT_EQ(host.backgrounds.size(), c.passes ? 1u : 0u) << c.index << " " << c.op;
    }
    host.stage = nullptr;
    Run(Scene(CCMD_CHANGE_BACKGROUND, {1, 0}));
}

TEST_F(SceneCmdTest, ScreenEffectAndTintTakeTheirWholeRecord) {
    Run(Scene(CCMD_RUN_SCR_EFFECT, {4, 2, 1}));
    const cEdCommand tint = Scene(CCMD_SCREEN_COLOUR, {255, 10, 20, 50, 30, 1, 0, 1});
    Run(tint);
    ASSERT_EQ(host.screenEffects.size(), 1u);
    EXPECT_EQ(host.screenEffects[0], (std::array<int32_t, 3>{4, 2, 1}));
    ASSERT_EQ(host.tints.size(), 1u);
    const EngineTintRequest& t = host.tints[0];
    EXPECT_EQ((std::vector<int32_t>{t.nRed, t.nGreen, t.nBlue, t.nPercent, t.bReturn, t.nTenths,
                                    t.bBlink, t.nRepeat}),
              tint.params);
}

// Item commands of these kinds run the same bodies on the taker.
TEST_F(SceneCmdTest, ItemTableRunsTheSameBodies) {
    cEdCommand wait = Scene(CCMD_GAME_WAIT, {2});
    wait.nCmdSet = CMDSET_ITEM;
    wait.nKind = CCMD_GAME_WAIT - kItemToCharaKind;
    cEdCommand bgm = Scene(CCMD_PLAY_BGM, {5, 1});
    bgm.nCmdSet = CMDSET_ITEM;
    bgm.nKind = CCMD_PLAY_BGM - kItemToCharaKind;
    std::vector<cEdCommand> list = {wait, bgm};
    for (cEdCommand& c : list) EXPECT_EQ(ItemCmdExecTable[c.nKind](chara, c), 0);
    ASSERT_EQ(host.waits.size(), 1u);
    EXPECT_EQ(host.waits[0].nFrames, 12);
    ASSERT_EQ(host.bgm.size(), 1u);
}

}  // namespace

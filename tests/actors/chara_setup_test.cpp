// Per-stage reset, placement, size changes and the animation set of the character base.
#include <gtest/gtest.h>

#include "actor_fakes.h"
#include "chara_setup_helper.h"
#include "data/database/database.h"
#include "data/system/system_data.h"

namespace {

TEST(CharaSetup, TargetHeroTwiceAddsOnePair) {
    FakeWorld w;
    TestChara& hero = w.heroes.Emplace<TestChara>(1, 0);
    TestChara& c = w.charas.Emplace<TestChara>(2, 1);
    TestChara& parent = w.charas.Emplace<TestChara>(3, 1);
    c.TargetHero(&parent);
    c.TargetHero(&parent);
    EXPECT_EQ(hero.links.backRefs.size(), 1u);
    EXPECT_EQ(parent.links.backRefs.size(), 1u);
    EXPECT_EQ(CheckLinks({&hero, &c, &parent}, {}), "");
}

TEST(CharaSetup, ResetForStageStartsFallingWithFreshValues) {
    FakeWorld w;
    TestChara c;
    cEdChara d;
    d.nMaxHp = 40;
    d.nMaxSp = 7;
    d.nSightRange = 3;
    d.nStopEase = 50;
    c.ch.bFalling = 0;
    c.ch.dKnockX = 3;
    c.vars.assign(2, 5);
    c.ResetForStage(&d, 10, 20, 4);
    EXPECT_EQ(c.ch.bFalling, 1);
    EXPECT_EQ(c.ch.nAnimeIndex, -1);
    EXPECT_EQ(c.ch.dKnockX, 0);
    EXPECT_EQ(c.vars, std::vector<int32_t>(9, 0));
    EXPECT_EQ(c.ch.nHp, 40);
    EXPECT_EQ(c.ch.nSp, 7);
    EXPECT_EQ(c.ch.nViewRange, 48);
    EXPECT_DOUBLE_EQ(c.mv.dFriction, 0.5);  // level 1: hundredths per frame squared
    EXPECT_EQ(c.mv.nClone, 4);
    EXPECT_EQ(c.ch.dStartX, 10);
}

TEST(CharaSetup, PlaceAtColumnWithSizeTwoIsHalfABaseWidthLeft) {
    FakeWorld w;
    TestChara c;
    SetUpChara(c, 1, 0, 16, 24, 600, 500);
    c.PlaceAtColumn(3);
    const double one = c.mv.dX;
    EXPECT_DOUBLE_EQ(one, (3 + 10) * 32 + c.mv.nBaseInsetX + 0.5);
    c.def.nSize = 2;
    c.PlaceAtColumn(3);
    EXPECT_DOUBLE_EQ(c.mv.dX, one - 8);
}

TEST(CharaSetup, ResizeRulesOfTheTwoSwitches) {
    struct Row {
        int keepFeet, byHit, flag;
        bool spriteBottom;
    } rows[] = {{0, 0, 1, true}, {0, 0, 0, false}, {1, 0, 0, true}, {1, 1, 1, false}};
    for (const Row& r : rows) {
        FakeWorld w;
        TestChara c;
        SetUpChara(c, 1, 0, 16, 24, 600, 500);
        SystemData.bCompat831 = r.keepFeet;
        SystemData.bCompat261 = r.byHit;
        c.AdjustForResize(3, 1, r.flag);
        SystemData.bCompat831 = SystemData.bCompat261 = 0;
        const double expected = r.spriteBottom ? 500 - 2 * 32 + 2 * c.mv.nBaseInsetY : 500 - 2 * 24;
        EXPECT_DOUBLE_EQ(c.mv.dY, expected) << r.keepFeet << r.byHit << r.flag;
    }
}

TEST(CharaSetup, AnimationSetRowsAndForce) {
    FakeWorld w;
    const auto saved = Database.AnimeSet;
    Database.AnimeSet.resize(2);
    Database.AnimeSet[1].Motions.resize(2);
    Database.AnimeSet[1].Motions[1].Frames = {cDbAnimeFrame{}, cDbAnimeFrame{}};
    Database.AnimeSet[1].Motions[1].Frames[0].nCell = 7;
    Database.AnimeSet[1].Motions[1].Frames[0].nDuration = 2;
    TestChara c;
    c.SetAnimeSet(1, 1);
    EXPECT_EQ(c.anime.PatternCount(), 2u);
    ASSERT_EQ(c.anime.SetPattern(1, 1), 1);
    EXPECT_EQ(c.anime.GetFrameValue(), 7);
    // The same set without force leaves the player alone.
    c.anime.Update();
    const int tick = c.anime.TickCount();
    c.SetAnimeSet(1, 0);
    EXPECT_EQ(c.anime.TickCount(), tick);
    EXPECT_EQ(c.anime.CurrentPattern(), 1);
    c.SetAnimeSet(1, 1);
    EXPECT_EQ(c.anime.CurrentPattern(), 0);
    Database.AnimeSet = saved;
}

TEST(CharaSetup, MoveCentreUsesTheScreenRectangle) {
    FakeWorld w;
    TestChara c;
    SetUpChara(c, 1, 0, 16, 24, 600, 500);
    c.CalcScreenRect();
    cCmdInst cmd;
    cmd.dVelX = 3;
    c.MoveToCmd(100, 50, &cmd);
    c.CalcScreenRect();
    EXPECT_EQ(c.CentreScreenX(), 100);
    EXPECT_EQ(c.CentreScreenY(), 50);
    EXPECT_EQ(cmd.dVelX, 0);
}

}  // namespace

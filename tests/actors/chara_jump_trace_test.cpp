// Traces of the play frame's order for the hero's and a placed character's jumps and falls,
// with the numbers the physics must give exactly.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "chara_harness.h"
#include "data/system/system_data.h"

namespace {

constexpr int kFloorRow = 12;  // stage row 12: the floor's top at map dot 704
constexpr double kFloorTop = 704;

struct HeroJumpFixture {
    FakeWorld world{20, 15, 1, 0.4};
    JumpFlows flows;
    cHero hero;

    HeroJumpFixture() {
        world.Floor(kFloorRow);
        cEdChara d;
        d.nOperator = 0;
        d.nPlayer = 0;
        d.nSide = 0;
        hero.Init(1, d, 0, 0, 0);
        hero.mv.dX = 400;
        hero.mv.dY = kFloorTop - hero.mv.nHitH - 8;
        hero.BoundX();
        hero.BoundY();
        SetButton(1, false);
    }
    // Falls onto the floor and rests there.
    void Settle(CharaFrameHarness& h) {
        h.RunFrames(20);
        ASSERT_NE(h.Landing(), nullptr) << h.Format();
        ASSERT_EQ(hero.ch.bFalling, 0);
    }
};

TEST(HeroJumpTrace, TakeOffSpeedAndApexWithTheKeyHeld) {
    HeroJumpFixture fx;
    CharaFrameHarness h(fx.world, fx.hero, &fx.hero);
    fx.Settle(h);
    const double y0 = fx.hero.mv.dY;
    cCmdInst& jump = GiveJumpFlow(fx.hero, 2, 1, 1);
    EXPECT_DOUBLE_EQ(jump.dSpeed, -5.158323649259488);
    EXPECT_EQ(jump.dSpeed, -5.158323649259488);
    SetButton(1, true);
    CharaFrameHarness run(fx.world, fx.hero, &fx.hero);
    run.RunFrames(30);
    double apex = 0;
    for (const FrameRow& r : run.Trace()) apex = std::min(apex, r.y - y0);
    EXPECT_NEAR(apex, -30.6998838, 1e-7) << run.Format();
    // The take-off step moves by the speed plus one step of gravity.
    EXPECT_NEAR(run.Trace()[0].y - y0, -5.158323649259488 + 0.4, 1e-9) << run.Format();
    EXPECT_EQ(fx.world.log.front(), "user 5");
}

TEST(HeroJumpTrace, KeyReleasedOneStepAfterTakeOffCutsTheRise) {
    HeroJumpFixture fx;
    CharaFrameHarness settle(fx.world, fx.hero, &fx.hero);
    fx.Settle(settle);
    const double y0 = fx.hero.mv.dY;
    GiveJumpFlow(fx.hero, 2, 1, 1);
    CharaFrameHarness run(fx.world, fx.hero, &fx.hero);
    run.beforeStep = [](int frame, int) { SetButton(1, frame == 1); };
    run.RunFrames(8);
    const double expected[] = {-4.758324, -5.785821, -6.413318, -6.640815};
    const auto& t = run.Trace();
    for (size_t i = 0; i < 4; ++i) EXPECT_NEAR(t[i].y - y0, expected[i], 1e-6) << run.Format();
    // The apex is the fourth step; the fifth goes down.
    EXPECT_GT(t[4].y, t[3].y) << run.Format();
    EXPECT_LT(t[3].vy, 0);
}

TEST(HeroJumpTrace, ReleaseAfterTheHoldTimeChangesNothing) {
    HeroJumpFixture fx;
    CharaFrameHarness settle(fx.world, fx.hero, &fx.hero);
    fx.Settle(settle);
    cCmdInst& jump = GiveJumpFlow(fx.hero, 2, 1, 1);
    jump.nTime = 2;  // a hold time shorter than the rise
    CharaFrameHarness run(fx.world, fx.hero, &fx.hero);
    run.beforeStep = [](int frame, int) { SetButton(1, frame <= 3); };
    run.RunFrames(5);
    const auto& t = run.Trace();
    // Free rise: every step adds exactly one step of gravity.
    for (size_t i = 1; i < 5; ++i) EXPECT_NEAR(t[i].vy - t[i - 1].vy, 0.4, 1e-12) << run.Format();
}

TEST(HeroJumpTrace, NoJumpBlockRefusesTheTakeOff) {
    HeroJumpFixture fx;
    CharaFrameHarness settle(fx.world, fx.hero, &fx.hero);
    fx.Settle(settle);
    GiveJumpFlow(fx.hero, 2, 1, 1);
    SetButton(1, true);
    fx.hero.hs.bNoJump = 1;
    CharaFrameHarness run(fx.world, fx.hero, &fx.hero);
    run.RunFrames(3);
    for (const FrameRow& r : run.Trace()) EXPECT_GE(r.vy, 0) << run.Format();
}

struct PlacedFixture {
    FakeWorld world;
    JumpFlows flows;
    cChara chara;

    PlacedFixture(int level, double gravity, double y) : world(20, 15, level, gravity) {
        world.Floor(kFloorRow);
        SetHitSizes(world, 16, 24);
        cEdChara d;
        chara.Init(7, d, nullptr, 0, 0, 0);
        chara.mv.dX = 400;
        chara.mv.dY = y;
        chara.BoundX();
        chara.BoundY();
    }
};

TEST(CharaJumpTrace, NoTakeOffBeforeTheFirstLanding) {
    SystemData.bCompat749 = 0;
    PlacedFixture fx(1, 0.4, kFloorTop - 24 - 2);
    GiveJumpFlow(fx.chara, 2, 0, -1).nRest = 600;
    CharaFrameHarness run(fx.world, fx.chara, nullptr);
    run.RunFrames(12);
    const FrameRow* landing = run.Landing();
    ASSERT_NE(landing, nullptr) << run.Format();
    for (const FrameRow& r : run.Trace()) {
        if (r.frame <= landing->frame) {
            EXPECT_GE(r.vy, 0) << r.frame << "\n" << run.Format();
        }
    }
    // The step after the landing takes off.
    const FrameRow& next = run.Trace()[static_cast<size_t>(landing->frame)];
    EXPECT_LT(next.vy, 0) << run.Format();
}

TEST(CharaJumpTrace, GivesUpAfterFourFramesWithoutGround) {
    SystemData.bCompat749 = 0;
    PlacedFixture fx(2, 0.4, 400);
    cCmdInst& jump = GiveJumpFlow(fx.chara, 2, 0, -1);
    jump.nRest = 600;
    CharaFrameHarness run(fx.world, fx.chara, nullptr);
    run.RunFrames(4);
    EXPECT_EQ(jump.bJumped, 0);
    EXPECT_GT(jump.nRest, 0);
    // After four frames (eight steps at two a frame) of waiting it gives up, without a
    // take-off.
    run.RunFrames(1);
    EXPECT_EQ(jump.bJumped, 1);
    EXPECT_EQ(jump.nRest, 0);
    run.RunFrames(60);
    ASSERT_NE(run.Landing(), nullptr);
    for (const FrameRow& r : run.Trace()) EXPECT_GE(r.vy, 0) << run.Format();
    EXPECT_TRUE(fx.world.log.empty());
}

TEST(CharaJumpTrace, JumpAnytimeTakesOffAsSoonAsItStands) {
    SystemData.bCompat749 = 1;
    PlacedFixture fx(2, 0.4, 400);
    cCmdInst& jump = GiveJumpFlow(fx.chara, 2, 0, -1);
    jump.nRest = 600;
    CharaFrameHarness run(fx.world, fx.chara, nullptr);
    run.RunFrames(120);
    SystemData.bCompat749 = 0;
    const FrameRow* landing = run.Landing();
    ASSERT_NE(landing, nullptr);
    EXPECT_GT(jump.nRest, 0);
    // The first step after the landing rises, and the sound plays on every take-off.
    const size_t next = static_cast<size_t>((landing->frame - 1) * 2 + landing->subStep);
    EXPECT_LT(run.Trace()[next].vy, 0) << run.Format();
    EXPECT_GE(std::count(fx.world.log.begin(), fx.world.log.end(), "user 5"), 2);
}

TEST(CharaFallTrace, LevelThreeFallLandsAndRests) {
    PlacedFixture fx(3, 1.0, 424);
    CharaFrameHarness run(fx.world, fx.chara, nullptr);
    run.RunFrames(30);
    const auto& t = run.Trace();
    const auto frameEnd = [&](int frame) { return t[static_cast<size_t>(frame * 3 - 1)].y; };
    EXPECT_NEAR(frameEnd(1), 424 + 2.0 / 3, 1e-12) << run.Format();
    EXPECT_NEAR(frameEnd(2), 426 + 1.0 / 3, 1e-12);
    EXPECT_NEAR(frameEnd(3), 429, 1e-12);
    EXPECT_NEAR(frameEnd(4), 432 + 2.0 / 3, 1e-12);
    const FrameRow* landing = run.Landing();
    ASSERT_NE(landing, nullptr) << run.Format();
    EXPECT_EQ(landing->frame, 24);
    EXPECT_EQ(landing->subStep, 1);
    EXPECT_EQ(landing->y, 680) << run.Format();
    for (const FrameRow& r : t) {
        if (r.frame > 24) {
            EXPECT_GE(r.y, 680) << run.Format();
            EXPECT_LT(r.y, 681) << run.Format();
        }
    }
}

}  // namespace

// The hero: camera, box list, movement-type changes, contacts, item commands, preparation.
#include <gtest/gtest.h>

#include "app/input.h"
#include "chara_harness.h"
#include "data/system/system_data.h"

namespace {

struct HeroFixture {
    FakeWorld world{80, 15, 1, 1.0};
    JumpFlows flows;
    cHero hero;

    explicit HeroFixture(int flight = 0) {
        cEdChara d;
        d.nOperator = 0;
        d.nFlight = static_cast<uint8_t>(flight);
        hero.Init(1, d, 0, 0, 0);
    }
};

TEST(HeroCamera, TwentyFourDotHeroCentresTheViewWithinTheRange) {
    HeroFixture fx;
    fx.world.stage.geometry[0] = 24;  // gravity hit width
    fx.hero.SetMoveType(0, 0, 0, 0);
    ASSERT_EQ(fx.hero.mv.nHitW, 24);
    fx.world.axisX.nScrollMin = 0;
    fx.world.axisX.nScrollMax = 2000;
    const struct {
        double x;
        double scroll;
    } cases[] = {{100, 0}, {1900, 1360}, {1000, 692}, {308, 0}, {1668, 1360}};
    for (const auto& c : cases) {
        fx.hero.mv.dX = c.x;
        fx.hero.ScrollX();
        EXPECT_EQ(fx.world.axisX.dPos, c.scroll) << c.x;
    }
}

TEST(HeroCamera, AutoScrollDoesNotMoveTheCameraButStillClamps) {
    HeroFixture fx(1);
    fx.world.axisX.SetAutoScroll(1, 10, 1);
    fx.world.axisX.bHeld = 0;
    fx.world.axisX.dPos = 700;
    fx.hero.mv.dX = 200;  // left of the scroll range's start
    fx.hero.ScrollX();
    EXPECT_EQ(fx.world.axisX.dPos, 700);
    // A floating hero is held inside the scroll range.
    EXPECT_EQ(fx.hero.mv.dX, fx.world.axisX.nScrollMin);
}

TEST(HeroCamera, VerticalCameraUsesHalfTheViewHeight) {
    HeroFixture fx;
    fx.world.axisY.nScrollMin = 0;
    fx.world.axisY.nScrollMax = 3000;
    fx.hero.mv.dY = 1000;
    fx.hero.ScrollY();
    EXPECT_EQ(fx.world.axisY.dPos, 1000 - (240 - 12));
}

TEST(HeroCamera, ScreenRectDuringAutoScrollTruncatesEachPart) {
    HeroFixture fx;
    fx.world.axisX.SetAutoScroll(1, 10, 1);
    fx.world.axisX.bHeld = 0;
    fx.world.axisX.dPos = 100.7;
    fx.hero.mv.dX = 200.5;
    fx.hero.CalcScreenRect();
    EXPECT_EQ(fx.hero.mv.nScrLeft, 200 - 100 - 8);
    fx.world.axisX.SetAutoScroll(0, 0, 1);
    fx.hero.CalcScreenRect();
    EXPECT_EQ(fx.hero.mv.nScrLeft, static_cast<int>(200.5 - 100.7 - 8));
}

TEST(Hero, BoxListLargestFirstAndEqualAreasKeepTheirOrder) {
    HeroFixture fx;
    // Hit 16 x 24 (384), extra 16 x 24, body 24 x 16, shot 8 x 8.
    fx.world.stage.geometry[4] = 24;
    fx.world.stage.geometry[5] = 16;
    fx.world.stage.geometry[8] = 8;
    fx.world.stage.geometry[9] = 8;
    fx.world.stage.geometry[10] = 16;
    fx.world.stage.geometry[11] = 24;
    fx.world.stage.geometry[16] = 1;
    fx.world.stage.geometry[20] = 3;
    fx.world.stage.geometry[21] = 99;  // damaged colour number
    fx.hero.SetMoveType(0, 0, 0, 0);
    ASSERT_EQ(fx.hero.boxes.size(), 4u);
    EXPECT_EQ(fx.hero.boxes[0].nKind, 0);
    EXPECT_EQ(fx.hero.boxes[1].nKind, 2);
    EXPECT_EQ(fx.hero.boxes[2].nKind, 1);
    EXPECT_EQ(fx.hero.boxes[3].nKind, 3);
    EXPECT_EQ(fx.hero.boxes[0].nMode, 1);
    EXPECT_EQ(fx.hero.boxes[0].nColour, 208 + 12);
    EXPECT_EQ(fx.hero.boxes[2].nColour, 208 + 28);  // clamped to colour 7
    // A bigger shot box moves to the front.
    fx.world.stage.geometry[8] = 40;
    fx.world.stage.geometry[9] = 40;
    fx.hero.SetMoveType(0, 0, 0, 0);
    EXPECT_EQ(fx.hero.boxes[0].nKind, 3);
}

TEST(Hero, FloatingToGravityStopsEverySpeed) {
    HeroFixture fx(1);
    fx.hero.mv.dVx = 2;
    fx.hero.mv.dVy = 3;
    fx.hero.mv.dImpulseX = 1;
    fx.hero.mv.dImpulseY = -1;
    fx.hero.SetMoveType(0, 0, 0, 1);
    EXPECT_EQ(fx.hero.mv.dVx, 0);
    EXPECT_EQ(fx.hero.mv.dVy, 0);
    EXPECT_EQ(fx.hero.mv.dImpulseX, 0);
    EXPECT_EQ(fx.hero.mv.dImpulseY, 0);
    EXPECT_EQ(fx.hero.ch.nWaitTimer, 2);
    EXPECT_EQ(fx.hero.hs.bMoveChanged, 1);
    EXPECT_EQ(fx.hero.mv.nHitH, 24);
}

TEST(Hero, TurningFloatingStartsAFallUnlessTheProjectSaysNot) {
    for (int keep : {0, 1}) {
        HeroFixture fx;
        SystemData.bCompat818b = keep;
        fx.hero.ch.bFalling = 0;
        fx.hero.ch.nNoGroundSteps = 0;
        fx.hero.SetMoveType(2, 0, 0, 0);
        SystemData.bCompat818b = 0;
        EXPECT_EQ(fx.hero.ch.bFalling, keep ? 0 : 1);
        EXPECT_EQ(fx.hero.ch.nNoGroundSteps, keep ? 0 : fx.world.stage.EightFrameSteps);
        EXPECT_EQ(fx.hero.mv.nHitH, 16);
    }
}

TEST(Hero, RestoreMovePosUndoesTheChangeOnce) {
    HeroFixture fx(1);
    fx.hero.mv.dX = 500;
    fx.hero.mv.dY = 600;
    fx.hero.SetMoveType(0, 0, 1, 1);
    fx.hero.mv.dX = 900;
    EXPECT_EQ(fx.hero.RestoreMovePos(), 1);
    EXPECT_EQ(fx.hero.mv.dX, 500);
    fx.hero.mv.dX = 900;
    EXPECT_EQ(fx.hero.RestoreMovePos(), 1);  // the wait goes on, the position stays
    EXPECT_EQ(fx.hero.mv.dX, 900);
    fx.hero.ch.nWaitTimer = 0;
    EXPECT_EQ(fx.hero.RestoreMovePos(), 0);
}

TEST(Hero, PreparationClearsTheChangedFlagWhenTheWaitEnds) {
    HeroFixture fx(1);
    fx.hero.ch.nHp = 1;
    fx.hero.SetMoveType(0, 0, 1, 1);
    fx.hero.PreUpdate(0);
    EXPECT_EQ(fx.hero.hs.bMoveChanged, 1);
    fx.hero.PreUpdate(0);
    EXPECT_EQ(fx.hero.ch.nWaitTimer, 0);
    EXPECT_EQ(fx.hero.hs.bMoveChanged, 0);
}

TEST(Hero, GravityHeroBelowTheStageFellOff) {
    HeroFixture fx;
    fx.hero.mv.dX = 500;
    fx.hero.mv.dY = fx.world.axisY.nStageEnd - 10;
    fx.hero.mv.dVy = 5;
    EXPECT_EQ(fx.hero.StepY(), 7);
}

TEST(Hero, ContactsAreIds) {
    HeroFixture fx;
    fx.hero.contacts = {4, 9, 4};
    EXPECT_EQ(fx.hero.IsNewContact(4), 0);
    EXPECT_EQ(fx.hero.IsNewContact(5), 1);
    fx.hero.ForgetContact(4);
    EXPECT_EQ(fx.hero.contacts, std::vector<int32_t>{9});
}

TEST(Hero, PendingItemCommandsAreMovedOutBeforeTheyRun) {
    HeroFixture fx;
    fx.hero.ch.nHp = 3;
    fx.hero.pendingItemCmds.resize(2);
    int calls = 0;
    fx.flows.onDeferredFlowChanges = [&](cCharaBase& taker, std::vector<cEdCommand>& list) {
        ++calls;
        EXPECT_EQ(&taker, &fx.hero);
        EXPECT_EQ(list.size(), 2u);
        // A change that queues another item's commands while the list runs.
        fx.hero.pendingItemCmds.resize(1);
    };
    fx.hero.PreUpdate(0);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(fx.hero.pendingItemCmds.size(), 1u);  // kept for the next step
}

TEST(Hero, PreparationWithoutAJumpStepReadiesTheNextJump) {
    HeroFixture fx;
    fx.hero.ch.nHp = 1;
    fx.hero.hs.nHoldCount = 7;
    fx.hero.hs.bJumpReady = 0;
    fx.hero.ch.bHeadHit = 1;
    fx.hero.hs.bDirLockReq = 1;
    fx.hero.PreUpdate(0);
    EXPECT_EQ(fx.hero.hs.nHoldCount, 0);
    EXPECT_EQ(fx.hero.hs.bJumpReady, 1);
    EXPECT_EQ(fx.hero.ch.bHeadHit, 0);
    EXPECT_EQ(fx.hero.hs.bDirLockReq, 0);
}

TEST(Hero, EveryPlayerNumberReadsThePadOfItsWorld) {
    HeroFixture fx;
    for (int32_t player : {0, 1, 3}) {
        fx.hero.hs.nInput = player;
        EXPECT_EQ(&fx.hero.Input(), &fx.world.pad) << player;
    }
}

TEST(Hero, KeyStepModesOnTheCurrentRun) {
    cInput in;
    in.m_aButtonEvents[1][0].bPressed = 1;
    in.m_aButtonEvents[2][0].bPressed = 0;
    cEdKeyStep step;
    step.keyStates[11] = 1;
    step.keyStates[12] = 1;
    step.nKeyMode = 0;
    EXPECT_FALSE(MatchKeyStep(step, in));
    step.nKeyMode = 1;
    EXPECT_TRUE(MatchKeyStep(step, in));
    step.nKeyMode = 2;
    EXPECT_TRUE(MatchKeyStep(step, in));
    step.keyStates[12] = 2;  // released
    EXPECT_FALSE(MatchKeyStep(step, in));
    step.nKeyMode = 0;
    EXPECT_TRUE(MatchKeyStep(step, in));
}

}  // namespace

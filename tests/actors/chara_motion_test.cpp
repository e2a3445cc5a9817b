// Vertical motion, block contact, HP and SP of the character base.
#include <gtest/gtest.h>

#include <cmath>

#include "actor_fakes.h"
#include "chara_setup_helper.h"
#include "data/system/system_data.h"

namespace {

struct Fixture {
    Fixture() : world(20, 15, 1, 1.0) { SetUpChara(c, 1, 0, 16, 24, 600, 500); }
    FakeWorld world;
    RecordingFlows flows;
    TestChara c;
};

TEST(CharaVertical, LandingFromTheLastRowLiftsAFullCell) {
    Fixture f;
    f.c.mv.dY = 72;  // bottom 95
    f.c.ClampY(7);
    f.c.LandOnGround();
    EXPECT_DOUBLE_EQ(f.c.mv.dY, 40);
    EXPECT_EQ(f.c.ch.bPushedBottom, 1);
    EXPECT_EQ(f.flows.Kinds(), (std::vector<int>{9, 13, 15}));
}

TEST(CharaVertical, CeilingFromACellLineDropsAFullCell) {
    Fixture f;
    f.c.mv.dY = 64;
    f.c.ch.dKnockY = -2;
    f.c.HitCeiling();
    EXPECT_DOUBLE_EQ(f.c.mv.dY, 96);
    EXPECT_EQ(f.c.ch.dKnockY, 0);
    EXPECT_EQ(f.c.ch.bHeadHit, 1);
    EXPECT_EQ(f.flows.Kinds(), (std::vector<int>{9, 13, 14}));
}

TEST(CharaVertical, CeilingKeepsTheKnockBackWithItsSwitch) {
    Fixture f;
    SystemData.bCompat781 = 1;
    f.c.ch.dKnockY = -2;
    f.c.HitCeiling();
    SystemData.bCompat781 = 0;
    EXPECT_EQ(f.c.ch.dKnockY, -2);
}

TEST(CharaVertical, ComputerLandingClearsHeadHitTheHeroKeepsIt) {
    Fixture f;
    f.c.ch.bHeadHit = 1;
    f.c.LandOnGround();
    EXPECT_EQ(f.c.ch.bHeadHit, 0);
    f.c.mv.nOperator = 0;
    f.c.ch.bHeadHit = 1;
    f.c.LandOnGround();
    EXPECT_EQ(f.c.ch.bHeadHit, 1);
}

TEST(CharaVertical, NoGravityWhileThrownUpRidingOrHeld) {
    Fixture f;
    f.c.ApplyGravityStep();
    EXPECT_EQ(f.c.mv.dVy, 1);
    f.c.ch.dKnockY = -1;
    f.c.ApplyGravityStep();
    f.c.ch.dKnockY = 0;
    f.c.ch.bRiding = 1;
    f.c.ApplyGravityStep();
    f.c.ch.bRiding = 0;
    f.c.ch.bGravityHold = 1;
    f.c.ApplyGravityStep();
    EXPECT_EQ(f.c.mv.dVy, 1);
}

TEST(CharaVertical, StandingWhileRidingWithoutGround) {
    Fixture f;
    EXPECT_EQ(f.c.IsStanding(), 0);
    f.c.ch.bRiding = 1;
    EXPECT_EQ(f.c.IsStanding(), 1);
}

TEST(CharaVertical, DownwardKnockOnSolidGroundIsCancelled) {
    Fixture f;
    f.world.SetBlock(0, 0, 1);
    f.c.ch.nFootCell = f.world.CellIndex(10, 10);
    f.c.ch.dKnockY = 3;
    f.c.ApplyVerticalSpeed();
    EXPECT_EQ(f.c.ch.dKnockY, 0);
    EXPECT_EQ(f.c.ch.dPrevKnockY, 0);
    EXPECT_EQ(f.c.mv.dVy, 0);
}

TEST(CharaVertical, KnockShareIsReplacedNearRestOnly) {
    struct Row {
        int floating, freeSwitch;
        double vy, kv, pv, vyAfter;
    } rows[] = {
        {1, 0, 2, 1.5, 9, 3.5},  // floating: added
        {0, 0, 2, 1.5, 3, 0.5},  // pv - vy = 1 <= 1/f: replaced
        {0, 0, 2, 1.5, 3.5, 2},  // far from rest: left alone
        {0, 1, 2, 1.5, 3.5, 0},  // the switch replaces anyway
        {0, 0, 2, 0, 3.5, 2},    // no knock: only pv follows
    };
    for (const Row& r : rows) {
        Fixture f;
        SystemData.bCompat841 = r.freeSwitch;
        f.c.mv.bNoGravity = r.floating;
        f.c.mv.dVy = r.vy;
        f.c.ch.dKnockY = r.kv;
        f.c.ch.dPrevKnockY = r.pv;
        f.c.ApplyVerticalSpeed();
        SystemData.bCompat841 = 0;
        EXPECT_DOUBLE_EQ(f.c.mv.dVy, r.vyAfter) << r.vy << " " << r.kv << " " << r.pv;
        EXPECT_EQ(f.c.ch.dPrevKnockY, r.kv);
    }
}

TEST(CharaKnock, ResistanceAndStillAttackers) {
    Fixture f;
    f.c.def.nImpactResist = 25;
    f.c.ApplyKnockBack(20, 1, 0);
    EXPECT_EQ(f.c.ch.dKnockX, 0);
    EXPECT_EQ(f.c.ch.bKnocked, 1);
    // -20 against 5 is -15; 30 against 0 is cut to 20.
    double x = 0, y = 0, x2 = 0, y2 = 0;
    f.c.def.nImpactResist = 5;
    f.c.ApplyKnockBack(-20, 1, 0);
    CalcStartSpeed(x, y, -15, 1, 0);
    EXPECT_EQ(f.c.ch.dKnockX, x);
    f.c.def.nImpactResist = 0;
    f.c.ApplyKnockBack(30, 0, 1);
    CalcStartSpeed(x2, y2, 20, 0, 1);
    EXPECT_EQ(f.c.ch.dKnockY, y2);
    // A still attacker zeroes both speeds and still knocks.
    f.c.ch.bKnocked = 0;
    f.c.ApplyKnockBack(10, 0, 0);
    EXPECT_EQ(f.c.ch.dKnockX, 0);
    EXPECT_EQ(f.c.ch.dKnockY, 0);
    EXPECT_EQ(f.c.ch.bKnocked, 1);
}

TEST(CharaKnock, OppositeImpulseAndFallingSpeedAreCancelled) {
    Fixture f;
    f.c.mv.dImpulseX = -1;
    f.c.mv.dImpulseY = 0.5;
    f.c.mv.dVy = 2;
    f.c.ApplyKnockBack(10, 1, -1);
    EXPECT_EQ(f.c.mv.dImpulseX, 0);
    EXPECT_EQ(f.c.mv.dImpulseY, 0);
    EXPECT_EQ(f.c.mv.dVy, 0);
}

TEST(CharaJump, DegenerateGravityOrHeightGivesNoJumpNotNaN) {
    FakeWorld w(20, 15, 3, 0.0);
    TestChara c;
    SetUpChara(c, 1, 0, 16, 24, 600, 500);
    EXPECT_EQ(c.JumpSpeedForHeight(2), 0);
    EXPECT_EQ(c.StepsToApex(0), 3);
    w.SetLevel(3, -1.0);
    EXPECT_EQ(c.JumpSpeedForHeight(2), 0);
    w.SetLevel(3, 1.0);
    EXPECT_EQ(c.JumpSpeedForHeight(-3), 0);
    EXPECT_EQ(c.JumpDuration(0), 1);
    // With gravity 1.0 at one step a frame, 2 hbl start at (-1 - sqrt(257)) / 2.
    w.SetLevel(1, 1.0);
    EXPECT_DOUBLE_EQ(c.JumpSpeedForHeight(2), (-1 - std::sqrt(257.0)) / 2);
}

TEST(CharaHp, HealingDamageAndInvincibility) {
    Fixture f;
    f.c.ch.nMaxHp = 100;
    f.c.ch.nHp = 90;
    EXPECT_EQ(f.c.AddHp(50, 0, 1), 0);
    EXPECT_EQ(f.c.ch.nHp, 100);
    EXPECT_DOUBLE_EQ(f.c.ch.hpGauge.dChange, 5);
    EXPECT_EQ(f.c.ch.hpGauge.nTimer, 120);
    f.c.ch.nHp = 10;
    f.c.ch.hpGauge = {};
    EXPECT_EQ(f.c.AddHp(-30, 0, 1), 1);
    EXPECT_EQ(f.c.ch.nHp, 0);
    EXPECT_EQ(f.c.ch.hpGauge.nTimer, 0);
    f.c.ch.nHp = 50;
    f.c.def.nInvincible = 1;
    EXPECT_EQ(f.c.AddHp(-30, 0, 1), 0);
    EXPECT_EQ(f.c.ch.nHp, 50);
    EXPECT_EQ(f.c.AddHp(-30, 1, 1), 0);
    EXPECT_EQ(f.c.ch.nHp, 20);
    EXPECT_DOUBLE_EQ(f.c.ch.hpGauge.dChange, -15);
    EXPECT_EQ(f.c.ch.hpGauge.nBar, 10);
    f.c.ch.hpGauge.nTimer = 7;
    f.c.AddHp(0, 1, 1);
    EXPECT_EQ(f.c.ch.hpGauge.nTimer, 7);
}

TEST(CharaHp, SpWithoutMaximumAndGaugesWithoutScale) {
    Fixture f;
    f.c.ch.nMaxSp = 0;
    f.c.ch.nSp = 0;
    EXPECT_EQ(f.c.AddSp(10, 1), 1);
    EXPECT_EQ(f.c.ch.nSp, 0);
    // The code language starts a gauge after changing HP itself: no maximum, no gauge.
    f.c.ch.nMaxHp = 0;
    f.c.StartHpGauge(5);
    EXPECT_EQ(f.c.ch.hpGauge.nTimer, 0);
    // Values near the int32 limit neither overflow nor wrap.
    f.c.ch.nMaxHp = INT32_MAX;
    f.c.ch.nHp = INT32_MAX - 1;
    EXPECT_EQ(f.c.AddHp(INT32_MAX, 0, 1), 0);
    EXPECT_EQ(f.c.ch.nHp, INT32_MAX);
    EXPECT_EQ(f.c.ch.hpGauge.nBar, 50);
    EXPECT_EQ(f.c.AddHp(INT32_MIN, 0, 1), 1);
    EXPECT_EQ(f.c.ch.nHp, 0);
}

}  // namespace

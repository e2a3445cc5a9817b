// The trajectories: the wave and its sign clip, the fall, aiming and homing after a distance,
// and what they do with nothing to aim at.
#include <gtest/gtest.h>

#include <cmath>

#include "attack_rig.h"

namespace {

// A hero whose 32 x 32 cell has its top-left at map (x, y).
TestChara& AddHero(FakeWorld& world, double x, double y) {
    TestChara& h = world.heroes.Emplace<TestChara>(1, 0);
    MoverInit in;
    in.id = 1;
    in.op = 0;
    in.hitW = in.hitH = in.cellW = in.cellH = 32;
    in.moveType = 1;
    h.Init(in);
    h.mv.dX = x;
    h.mv.dY = y;
    h.ClampX(CLAMP_MAP);
    h.ClampY(CLAMP_MAP);
    h.CalcScreenRect();
    return h;
}

TEST(TrajectoryWave, FollowsTheSineAndClipsTheSignFlipSoTheWaveDrifts) {
    AttackRig rig(1);
    rig.rec.nTrajectory = 8;
    rig.rec.trajValues = {4, 4, 0};
    cAttack& a = rig.Fire();
    const double y0 = a.mv.dY;
    // The sideways movement summed step by step (the position near 424 keeps fewer digits).
    const double expected[] = {-4.468042885105484, -8.914326756276523, -13.317198607307358};
    double moved = 0;
    for (double e : expected) {
        rig.Step();
        moved += a.mv.dVy;
        EXPECT_DOUBLE_EQ(moved, e);
        EXPECT_NEAR(a.mv.dY - y0, e, 1e-12);
    }
    EXPECT_DOUBLE_EQ(a.at.dWaveAmp, 64);
    EXPECT_EQ(a.shotRec.trajValues[0], 4);  // the record keeps half blocks
    int clippedAt = 0;
    for (int step = 4; step <= 67; ++step) {
        const double before = a.at.dOwnVy;
        rig.Step();
        if (!clippedAt && before < 0 && a.at.dOwnVy == 0) clippedAt = step;
    }
    EXPECT_EQ(clippedAt, 24);
    EXPECT_NEAR(a.mv.dY - y0, 50.2287737, 1e-7);
    // The forward speed is untouched by the sideways wave.
    EXPECT_NEAR(a.at.dOwnVx, 5, 1e-9);
}

TEST(TrajectoryWave, FacingLeftStartsHalfAPeriodOnAndSpeedZeroMakesNoWave) {
    AttackRig left(1, 1.0, 0);
    left.rec.nTrajectory = 8;
    left.rec.trajValues = {4, 4, 0};
    cAttack& l = left.Fire();
    const double y0 = l.mv.dY;
    left.Step();
    // Flying left the cross direction is down, and the phase starts at 180 degrees: the
    // first sideways step goes up by the same amount.
    EXPECT_NEAR(l.mv.dY - y0, -4.468042885105484, 1e-12);

    AttackRig still(1);
    still.rec.nTrajectory = 8;
    still.rec.trajValues = {4, 0, 30};
    cAttack& s = still.Fire();
    const double sy = s.mv.dY;
    for (int i = 0; i < 50; ++i) still.Step();
    EXPECT_EQ(s.mv.dY, sy);
    EXPECT_DOUBLE_EQ(s.mv.dX, 512 + 250);
}

TEST(TrajectoryWave, AHugeAmplitudeStaysExact) {
    AttackRig rig(1);
    rig.rec.nTrajectory = 8;
    rig.rec.trajValues = {3000, 4, 0};
    cAttack& a = rig.Fire();
    rig.Step();
    EXPECT_DOUBLE_EQ(a.at.dWaveAmp, 48000);
    EXPECT_EQ(a.shotRec.trajValues[0], 3000);
}

TEST(TrajectoryFall, FliesStraightForItsDistanceThenFalls) {
    AttackRig rig(1, 1.0);
    rig.rec.nTrajectory = 9;
    rig.rec.trajValues = {2, 0, 0};
    cAttack& a = rig.Fire();
    double y = a.mv.dY;
    for (int i = 0; i < 6; ++i) {
        rig.Step();
        EXPECT_EQ(a.mv.dY, y) << i;
        EXPECT_EQ(a.mv.bNoGravity, 1);
    }
    for (int k = 1; k <= 5; ++k) {
        rig.Step();
        EXPECT_DOUBLE_EQ(a.mv.dY - y, k) << k;
        y = a.mv.dY;
    }
    EXPECT_EQ(a.mv.bNoGravity, 0);
}

TEST(TrajectoryFall, ZeroHalfBlocksFallsFromTheFirstStep) {
    AttackRig rig(1, 1.0);
    rig.rec.nTrajectory = 9;
    cAttack& a = rig.Fire();
    const double y = a.mv.dY;
    rig.Step();
    EXPECT_DOUBLE_EQ(a.mv.dY - y, 1);
}

TEST(TrajectoryHoming, StartsAfterTwoHalfBlocksAtSpeedTen) {
    AttackRig rig(1);
    AddHero(rig.world, 700, 320);  // above and ahead
    rig.rec.nTrajectory = 4;
    rig.rec.nSpeed = 10;
    rig.rec.trajValues = {2, 999, 0};
    cAttack& a = rig.Fire();
    for (int i = 0; i < 32; ++i) {
        rig.Step();
        EXPECT_EQ(a.at.dOwnVy, 0) << i;
    }
    EXPECT_EQ(a.at.nSwitchStep, 32);
    rig.Step();
    EXPECT_LT(a.at.dOwnVy, 0);
    EXPECT_NEAR(std::hypot(a.at.dOwnVx, a.at.dOwnVy), 1.0, 1e-12);
}

TEST(TrajectoryHoming, EndDistanceZeroNeverTurns) {
    AttackRig rig(1);
    AddHero(rig.world, 700, 320);
    rig.rec.nTrajectory = 4;
    rig.rec.trajValues = {0, 0, 0};
    cAttack& a = rig.Fire();
    for (int i = 0; i < 20; ++i) rig.Step();
    EXPECT_EQ(a.at.dOwnVy, 0);
    EXPECT_EQ(a.at.bTrajDone, 1);
}

TEST(TrajectoryHoming, NearestOfASideIsSearchedEveryStep) {
    AttackRig rig(1);
    TestChara& c = rig.AddChara(7, 640, 600, 3);
    rig.rec.nTrajectory = 5;
    rig.rec.trajValues = {0, 999, 3};
    cAttack& a = rig.Fire();
    rig.Step();
    EXPECT_GT(a.at.dOwnVy, 0);  // toward the character below
    rig.world.charas.Remove(&c);
    const double vx = a.at.dOwnVx, vy = a.at.dOwnVy;
    rig.Step();
    EXPECT_EQ(a.at.dOwnVx, vx);
    EXPECT_EQ(a.at.dOwnVy, vy);
}

TEST(TrajectoryAim, NothingToAimAtFliesStraightAndNeverAimsAgain) {
    AttackRig rig(1);
    rig.rec.nTrajectory = 2;
    rig.rec.trajValues = {0, 5, 0};
    cAttack& a = rig.Fire();
    rig.Step();
    EXPECT_EQ(a.at.bTrajDone, 1);
    rig.AddChara(7, 640, 600, 5);
    for (int i = 0; i < 5; ++i) rig.Step();
    EXPECT_EQ(a.at.dOwnVy, 0);
}

TEST(TrajectoryAim, DyingTargetIsNotAimedAt) {
    AttackRig rig(1);
    TestChara& t = rig.AddChara(7, 640, 600);
    rig.owner.SetTarget(0, &t);
    rig.rec.nTrajectory = 3;
    rig.rec.trajValues = {1, 0, 0};
    cAttack& a = rig.Fire();
    EXPECT_EQ(a.Target(), &t);
    t.ch.bDying = 1;
    for (int i = 0; i < 5; ++i) rig.Step();
    EXPECT_EQ(a.at.dOwnVy, 0);
    EXPECT_EQ(a.at.bTrajDone, 1);
}

TEST(TrajectoryAim, HeroAtTheSwitchStepAndSpeedZeroAimsAtOnceWithoutMoving) {
    AttackRig rig(1);
    AddHero(rig.world, 512, 600);
    rig.rec.nTrajectory = 1;
    rig.rec.trajValues = {1, 0, 0};  // 16 dots at 5 a step: aims on step index 3
    cAttack& a = rig.Fire();
    for (int i = 0; i < 3; ++i) rig.Step();
    EXPECT_EQ(a.at.dOwnVy, 0);
    rig.Step();
    EXPECT_GT(a.at.dOwnVy, 0);
    EXPECT_EQ(a.at.bTrajDone, 1);

    AttackRig still(1);
    AddHero(still.world, 512, 600);
    still.rec.nTrajectory = 1;
    still.rec.nSpeed = 0;
    cAttack& s = still.Fire();
    still.Step();
    EXPECT_EQ(s.at.nSwitchStep, 0);
    EXPECT_EQ(s.at.bTrajDone, 1);
    EXPECT_EQ(s.at.dOwnVx, 0);
    EXPECT_EQ(s.at.dOwnVy, 0);
}

TEST(Trajectory, UnknownKindsFlyStraight) {
    for (int kind : {10, 77, 255}) {
        AttackRig rig(1);
        rig.rec.nTrajectory = static_cast<uint8_t>(kind);
        cAttack& a = rig.Fire();
        for (int i = 0; i < 4; ++i) rig.Step();
        EXPECT_DOUBLE_EQ(a.mv.dX, 532) << kind;
        EXPECT_DOUBLE_EQ(a.mv.dY, 424) << kind;
    }
}

}  // namespace

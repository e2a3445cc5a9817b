// A shot's launch, range, lifetime, acceleration and block test, stepped in the play frame's
// order, against the numbers worked out by hand.
#include <gtest/gtest.h>

#include <cmath>

#include "attack_rig.h"
#include "data/shot_kinds.h"

namespace {

TEST(AttackRange, TenHalfBlocksAtLevelTenTake288StepsOf144Dots) {
    AttackRig rig(10);
    rig.rec.bRangeOn = 1;
    rig.rec.nRange = 10;
    cAttack& a = rig.Fire();
    EXPECT_EQ(a.at.nRangeSteps, 288);
    EXPECT_DOUBLE_EQ(a.at.dOwnVx, 0.5);
    EXPECT_DOUBLE_EQ(a.mv.dX, 512);
    EXPECT_DOUBLE_EQ(a.mv.dY, 424);
    EXPECT_EQ(a.mv.nFacing, 1);
    for (int i = 0; i < 288; ++i) rig.Step();
    ASSERT_EQ(rig.world.attacks.LiveCount(), 1u);
    EXPECT_DOUBLE_EQ(a.mv.dX, 512 + 144);
    rig.Step();
    EXPECT_EQ(rig.world.attacks.LiveCount(), 0u);
}

struct RangeCase {
    int speed;        // tenths of a dot per frame
    int range;        // half blocks
    int steps;        // range steps after Init
    double ownVx;     // own speed per step
    double distance;  // dots flown before it ends
};
// Test names show the case by its fields, never the struct's bytes (padding among them).
void PrintTo(const RangeCase& c, std::ostream* os) {
    *os << "speed " << c.speed << " range " << c.range << " steps " << c.steps << " own " << c.ownVx
        << " flies " << c.distance;
}

class AttackRangeRule : public ::testing::TestWithParam<RangeCase> {};

TEST_P(AttackRangeRule, StepsSpeedAndDistance) {
    const RangeCase& c = GetParam();
    AttackRig rig(10);
    rig.rec.nSpeed = static_cast<int16_t>(c.speed);
    rig.rec.bRangeOn = 1;
    rig.rec.nRange = static_cast<int16_t>(c.range);
    cAttack& a = rig.Fire();
    EXPECT_EQ(a.at.nRangeSteps, c.steps);
    EXPECT_DOUBLE_EQ(a.at.dOwnVx, c.ownVx);
    int updates = 0;
    while (rig.world.attacks.LiveCount() == 1 && updates < 1000) {
        const double x = a.mv.dX;
        rig.Step();
        ++updates;
        if (rig.world.attacks.LiveCount() == 1) {
            EXPECT_LE(x, a.mv.dX);
        }
    }
    EXPECT_EQ(updates, c.steps + 1);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, AttackRangeRule,
    ::testing::Values(
        // Speed 600 and 1 half block: nothing to fly past its own width, it stands one frame.
        RangeCase{600, 1, 10, 0.0, 0},
        // 3 half blocks at 6 dots a step would be covered in five steps: the speed is cut so
        // the 32 dots take exactly one frame.
        RangeCase{600, 3, 10, 3.2, 32},
        // Speed 0: one frame, then it ends.
        RangeCase{0, 5, 10, 0.0, 0}, RangeCase{50, 2, 32, 0.5, 16}));

TEST(AttackRange, FastShotCoversItsRangeInOneFrame) {
    AttackRig rig(10);
    rig.rec.nSpeed = 600;
    rig.rec.bRangeOn = 1;
    rig.rec.nRange = 3;
    cAttack& a = rig.Fire();
    for (int i = 0; i < 10; ++i) rig.Step();
    EXPECT_DOUBLE_EQ(a.mv.dX, 512 + 32);
}

TEST(AttackRange, StayAfterRangeStopsForGood) {
    AttackRig rig(1);
    rig.rec.bRangeOn = 1;
    rig.rec.nRange = 2;  // 16 dots at 5 dots a step: 3 steps
    rig.rec.bStopAtRange = 1;
    rig.rec.nTrajectory = 8;
    cAttack& a = rig.Fire();
    EXPECT_EQ(a.at.nRangeSteps, 3);
    for (int i = 0; i < 20; ++i) rig.Step();
    ASSERT_EQ(rig.world.attacks.LiveCount(), 1u);
    const double x = a.mv.dX, y = a.mv.dY;
    rig.Step();
    EXPECT_EQ(a.mv.dX, x);
    EXPECT_EQ(a.mv.dY, y);
    EXPECT_EQ(a.shotRec.nTrajectory, TRAJ_STRAIGHT);
}

TEST(AttackLifetime, ZeroEndsOnTheFirstStepAndTenthsCountSixFramesEach) {
    AttackRig rig(10);
    rig.rec.bLifeOn = 1;
    rig.rec.nLife = 0;
    rig.Fire();
    rig.Step();
    EXPECT_EQ(rig.world.attacks.LiveCount(), 0u);
    rig.rec.nLife = 1;
    cAttack& b = rig.Fire();
    EXPECT_EQ(b.at.nLifeSteps, 60);
    for (int i = 0; i < 60; ++i) rig.Step();
    EXPECT_EQ(rig.world.attacks.LiveCount(), 1u);
    rig.Step();
    EXPECT_EQ(rig.world.attacks.LiveCount(), 0u);
}

TEST(AttackFacing, FromTheLaunchSpeedOrTheOwner) {
    struct Case {
        int direction;
        int ownerFacing;
        int facing;
    };
    for (const Case& c : {Case{DIR_LEFT, 1, 0}, Case{DIR_RIGHT, 0, 1}, Case{DIR_UP, 1, 1},
                          Case{DIR_UP, 0, 0}, Case{DIR_DOWN, 1, 1}}) {
        AttackRig rig(1, 1.0, c.ownerFacing);
        rig.rec.nDirection = static_cast<uint8_t>(c.direction);
        EXPECT_EQ(rig.Fire().mv.nFacing, c.facing) << c.direction << " " << c.ownerFacing;
    }
}

TEST(AttackAcceleration, GoesInOnceInUpdateAndOnceMoreInTheMove) {
    AttackRig rig(1);
    rig.rec.bAccelOn = 1;
    rig.rec.nAccel = 60;  // 6 dots per frame per second: 0.1 a step at level 1
    rig.rec.nSpeed = 30;  // stays below the speed limit of 6 dots a step
    cAttack& a = rig.Fire();
    EXPECT_DOUBLE_EQ(a.mv.dImpulseX, 0.1);
    EXPECT_DOUBLE_EQ(a.mv.dImpulseY, 0);
    double expected = 512;
    for (int k = 1; k <= 10; ++k) {
        rig.Step();
        expected += 3 + 0.1 * k + 0.1;
        EXPECT_NEAR(a.mv.dX, expected, 1e-9) << "step " << k;
    }
    EXPECT_NEAR(a.mv.dX - 512, 36.5, 1e-9);
    // At the limit the move is cut to 6 dots a step.
    for (int k = 0; k < 30; ++k) rig.Step();
    const double x = a.mv.dX;
    rig.Step();
    EXPECT_DOUBLE_EQ(a.mv.dX - x, 6);
}

TEST(AttackAcceleration, SplitAlongTheDirection) {
    AttackRig rig(1);
    rig.rec.bAccelOn = 1;
    rig.rec.nAccel = 60;
    cAttack& a = rig.Fire();
    struct Case {
        double vx, vy, ox, oy;
    };
    const double d = 0.1 / std::sqrt(2.0);
    for (const Case& c : {Case{0, 0, 0, 0}, Case{0, -3, 0, -0.1}, Case{0, 3, 0, 0.1},
                          Case{-2, 0, -0.1, 0}, Case{2, 0, 0.1, 0}, Case{4, -4, d, -d}}) {
        double ox = 9, oy = 9;
        a.SplitAccel(ox, oy, c.vx, c.vy);
        EXPECT_NEAR(ox, c.ox, 1e-15) << c.vx << "," << c.vy;
        EXPECT_NEAR(oy, c.oy, 1e-15) << c.vx << "," << c.vy;
    }
}

TEST(AttackBlocks, AWideShotTestsAGridThatFindsTheMiddleColumn) {
    AttackRig rig(1);
    rig.rec.nSize = 4;  // 64 x 64
    rig.rec.nSpeed = 0;
    cAttack& a = rig.Fire();
    a.mv.dX = 520;  // columns of x, x + 32, x + 63: 16, 17, 18
    a.mv.dY = 416;
    a.ClampX();
    a.ClampY(CLAMP_MAP);
    EXPECT_FALSE(a.HitsBlock());
    // Only the middle column is solid: the corners would not see it.
    rig.world.SetBlock(17 - 10, 13 - 10, 1);
    EXPECT_EQ(a.cMover::HitsBlock(), 0);
    int before = rig.world.cellHitAsks;
    EXPECT_TRUE(a.HitsBlock());
    EXPECT_EQ(rig.world.cellHitAsks - before, 1);  // row y: column 16 is empty, 17 is solid
    rig.world.SetBlock(17 - 10, 13 - 10, 0);
    // Blocks that let the shot through (drawn, hit 0) are asked for.
    for (int column = 16; column <= 18; ++column)
        for (int row = 13; row <= 15; ++row)
            rig.world.cells[static_cast<size_t>(rig.world.CellIndex(column, row))].block.nGraphic =
                3;
    before = rig.world.cellHitAsks;
    EXPECT_FALSE(a.HitsBlock());
    EXPECT_EQ(rig.world.cellHitAsks - before, 9);  // 3 x 3 points, no two in a row share a cell
    a.shotRec.bPassBlocks = 1;
    rig.world.SetBlock(16 - 10, 13 - 10, 1);
    EXPECT_FALSE(a.HitsBlock());
}

TEST(AttackBlocks, AShotEndsOnASolidBlockInItsWay) {
    AttackRig rig(1);
    rig.world.SetBlock(18 - 10, 13 - 10, 1);  // map dots 576..607 on the shot's row
    rig.Fire();
    int steps = 0;
    while (rig.world.attacks.LiveCount() == 1 && steps < 100) {
        rig.Step();
        ++steps;
    }
    // From x 512, 5 dots a step: the right edge reaches 576 on the 10th step.
    EXPECT_EQ(steps, 10);
}

TEST(AttackLinks, StayConsistentThroughAddEraseAndOwnerDefeat) {
    AttackRig rig(1);
    TestChara& target = rig.AddChara(7, 700, 416);
    rig.owner.SetTarget(0, &target);
    rig.rec.nCount = 3;
    rig.rec.nTrajectory = 6;  // homing on the target keeps it
    FireShot(rig.owner, rig.rec);
    rig.rec.nTrajectory = 0;  // any other trajectory drops it
    FireShot(rig.owner, rig.rec);
    const std::vector<cCharaBase*> charas = {&rig.owner, &target};
    std::vector<cAttack*> attacks = rig.Attacks();
    ASSERT_EQ(attacks.size(), 6u);
    EXPECT_EQ(CheckLinks(charas, attacks), "");
    EXPECT_EQ(attacks[0]->Target(), &target);
    EXPECT_EQ(attacks[4]->Target(), nullptr);
    EXPECT_EQ(target.links.attackLinks.size(), 3u);
    EXPECT_EQ(rig.owner.links.attackLinks.size(), 6u);

    EraseAttack(*attacks[1]);
    attacks = rig.Attacks();
    EXPECT_EQ(attacks.size(), 5u);
    EXPECT_EQ(CheckLinks(charas, attacks), "");
    EXPECT_EQ(target.links.attackLinks.size(), 2u);

    // The owner leaves the stage: its attacks fly on without it.
    rig.world.charas.Remove(&rig.owner);
    EXPECT_EQ(CheckLinks({&target}, attacks), "");
    for (cAttack* a : attacks) EXPECT_EQ(a->Owner(), nullptr);
    rig.Step();
    EXPECT_EQ(rig.world.attacks.LiveCount(), 5u);
    rig.world.charas.Remove(&target);
    for (cAttack* a : attacks) EXPECT_EQ(a->Target(), nullptr);
    rig.world.attacks.Compact();
    rig.world.charas.Compact();
}

}  // namespace

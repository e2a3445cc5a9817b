// The movement commands on real characters of a small stage played by the play scene: the
// move record arithmetic with exact doubles, the ledge walker, the moves that do nothing, and
// the moves that chase a target slot.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>

#include "actors/actor_world.h"
#include "actors/move_routines.h"
#include "actors/scroll_axis.h"
#include "data/system/system_data.h"
#include "engine/flow_step.h"
#include "move_rig.h"

namespace {

TEST(MoveAngle, BaseCloneMirrorAndReduction) {
    struct Case {
        int base, copy, clone, mirror, placedRight, want;
    };
    const Case cases[] = {
        {400, 0, 0, 0, 0, 40},    {-30, 0, 0, 0, 0, -30}, {30, 0, 0, 1, 1, 330},
        {30, 0, 0, 1, 0, 30},     {30, 0, 0, 0, 1, 30},   {10, 100, 7, 0, 0, 350},
        {-400, 0, 0, 0, 0, -400},
    };
    MoveRig rig;
    rig.Place(5, 5, 1, 0);
    rig.Start();
    cChara& c = rig.Chara(0);
    for (const Case& k : cases) {
        cEdCommand cmd = MoveCmd(CCMD_STRAIGHT_MOVE, 1, 10);
        cmd.move->nAngle = static_cast<int16_t>(k.base);
        cmd.move->nAngleCopy = static_cast<int16_t>(k.copy);
        cmd.move->bMirrorAngle = static_cast<uint8_t>(k.mirror);
        c.def.nFacing = static_cast<int8_t>(k.placedRight);
        c.mv.nClone = static_cast<int16_t>(k.clone);
        cCmdInst ci;
        ci.pCmd = &cmd;
        c.InitMoveAngle(ci);
        EXPECT_EQ(ci.nAngle, k.want) << k.base << " + " << k.copy << " x " << k.clone;
    }
}

TEST(MoveOffset, BlocksAndDotsMirroredForARightFacingPlacement) {
    MoveRig rig;
    rig.Place(5, 5, 1, 0);
    rig.Start();
    cChara& c = rig.Chara(0);
    cEdCommand cmd = MoveCmd(CCMD_STRAIGHT_MOVE, 1, 10);
    cmd.move->nTargetXBlocks = 2;
    cmd.move->nTargetXDots = 5;
    cmd.move->nTargetYBlocks = -1;
    cmd.move->nTargetYDots = 3;
    cmd.move->bMirrorTargetX = 1;
    cmd.move->bMirrorTargetY = 1;
    cCmdInst ci;
    ci.pCmd = &cmd;
    c.InitMoveOffset(ci);
    EXPECT_EQ(ci.nTargetX, 69);
    EXPECT_EQ(ci.nTargetY, -29);
    c.def.nFacing = 1;
    c.InitMoveOffset(ci);
    EXPECT_EQ(ci.nTargetX, -69);
    EXPECT_EQ(ci.nTargetY, 29);
    cmd.move->bMirrorTargetY = 0;
    c.InitMoveOffset(ci);
    EXPECT_EQ(ci.nTargetY, -29);
}

// A flier moving to a point 100 dots to the right at 4 dots a step, arrival on.
void ExpectArrivalAfter25Steps(int stepsPerFrame) {
    MoveRig rig(20, 15, stepsPerFrame);
    rig.Place(5, 5, 1, 1);
    rig.Start();
    cChara& c = rig.Chara(0);
    cEdCommand cmd = MoveCmd(CCMD_STRAIGHT_MOVE, 100, 40 * stepsPerFrame);
    cmd.move->nMoveMode = 1;
    cmd.move->nCoordRef = 1;  // relative to where it stands
    cmd.move->nTargetXDots = 100;
    rig.Give(c, cmd);
    const double x0 = c.mv.dX, y0 = c.mv.dY;
    EXPECT_EQ(rig.RunToEnd(c, 1000), 25);
    EXPECT_EQ(c.mv.dX, x0 + 100.0);
    EXPECT_EQ(c.mv.dY, y0);
}

TEST(StraightMove, ToAPoint100DotsAwayAt4DotsAStepEndsAfter25Steps) {
    ExpectArrivalAfter25Steps(1);
    ExpectArrivalAfter25Steps(3);
}

TEST(StraightMove, StopOnArrivalZeroesTheVelocityWhenTheTargetIsReached) {
    MoveRig rig;
    rig.Place(5, 5, 1, 1);
    rig.Start();
    cChara& c = rig.Chara(0);
    cEdMove m;
    m.nCoordRef = 1;
    m.bStopOnArrival = 1;
    double vx = 9, vy = 9;
    int32_t req = 5, rest = 0;
    c.VelocityToPoint(vx, vy, req, 4.0, 3, 0, m, rest);  // closer than one step
    EXPECT_EQ(rest, 0);
    EXPECT_EQ(vx, 0.0);
    EXPECT_EQ(vy, 0.0);
    EXPECT_EQ(req, 0);
    c.VelocityToPoint(vx, vy, req, 4.0, -30, 40, m, rest);
    EXPECT_EQ(rest, 12);
    EXPECT_EQ(vx, -30.0 / 50.0 * 4.0);
    EXPECT_EQ(vy, 40.0 / 50.0 * 4.0);
    EXPECT_EQ(req, 1);
}

TEST(StraightMove, ArrivalTimeOfATinySpeedSaturates) {
    EXPECT_EQ(ArrivalSteps(1e10, 1e-300), INT32_MAX);
    EXPECT_EQ(ArrivalSteps(1e10, -1e-300), INT32_MIN);
    EXPECT_EQ(ArrivalSteps(100, 4), 25);
    EXPECT_EQ(ArrivalSteps(99.9, 4), 24);
    MoveRig rig;
    rig.Place(5, 5, 1, 1);
    rig.Start();
    cChara& c = rig.Chara(0);
    cEdMove m;
    m.nCoordRef = 1;
    double vx = 0, vy = 0;
    int32_t req = 0, rest = 7;
    c.VelocityToPoint(vx, vy, req, 1e-300, 500, 0, m, rest);
    EXPECT_EQ(rest, INT32_MAX);
}

TEST(StraightMove, FrontYGoesUpFacingLeftAndDownFacingRight) {
    MoveRig rig;
    rig.Place(5, 5, 1, 0);
    rig.Place(9, 5, 1, 1);
    rig.Start();
    for (int i = 0; i < 2; ++i) {
        cChara& c = rig.Chara(i);
        cEdCommand cmd = MoveCmd(CCMD_STRAIGHT_MOVE, 1, 30);
        cmd.move->nDirection = DIR_FRONT_Y;
        rig.Give(c, cmd);
        const double x0 = c.mv.dX, y0 = c.mv.dY;
        rig.Step(c);
        EXPECT_EQ(c.mv.dX, x0) << i;
        EXPECT_EQ(c.mv.dY, i == 0 ? y0 - 3 : y0 + 3) << i;
    }
}

TEST(StraightMove, UnderGravityUpLeftGoesLeftAtVOverRoot2WithNoVerticalSpeed) {
    MoveRig rig;
    rig.Place(5, 5, 0, 1);
    rig.Place(9, 5, 1, 1);
    rig.Start();
    cChara& walker = rig.Chara(0);
    double vx = 0, vy = 0;
    int32_t req = 0;
    walker.DirToVelocity(vx, vy, req, 3.0, DIR_UP_LEFT, 0);
    EXPECT_EQ(vx, -(3.0 / std::sqrt(2.0)));
    EXPECT_EQ(vy, 0.0);
    EXPECT_EQ(req, 1);
    cChara& flier = rig.Chara(1);
    vx = vy = 0;
    flier.DirToVelocity(vx, vy, req, 3.0, DIR_UP_LEFT, 0);
    EXPECT_EQ(vx, -(3.0 / std::sqrt(2.0)));
    EXPECT_EQ(vy, -(3.0 / std::sqrt(2.0)));
    // The straight move itself: the walker's run never moves it vertically.
    cEdCommand cmd = MoveCmd(CCMD_STRAIGHT_MOVE, 1, 30);
    cmd.move->nDirection = DIR_UP_LEFT;
    cmd.move->nAngle = 30;
    cCmdInst& ci = rig.Give(walker, cmd);
    rig.Step(walker);
    EXPECT_EQ(ci.dVelY, 0.0);
    EXPECT_EQ(ci.dVelX, -std::cos((45 + 30) * kMoveRadPerDegree) * 3.0);
}

TEST(StraightMove, AxisLocksZeroTheVelocityUnlessTheProjectIgnoresThem) {
    for (int compat : {0, 1}) {
        MoveRig rig;
        rig.Place(5, 5, 1, 1);
        rig.Start();
        SystemData.bCompat773 = compat;
        cChara& c = rig.Chara(0);
        cEdCommand cmd = MoveCmd(CCMD_STRAIGHT_MOVE, 1, 20);
        cmd.move->nDirection = DIR_RIGHT;
        cmd.move->bHoldX = 1;
        rig.Give(c, cmd);
        const double x0 = c.mv.dX;
        rig.Step(c);
        EXPECT_EQ(c.mv.dX, compat ? x0 + 2 : x0) << compat;
    }
}

// A walker on a ledge of columns 3..8 of row 10, facing right.
struct LedgeWalk {
    double minX = 1e9, maxX = -1e9;
    int turns = 0;
};

LedgeWalk WalkOnLedge(int speedTenths, int facing, int compat, int steps) {
    MoveRig rig;
    rig.FloorRow(10, 3, 8);
    rig.Place(5, 9, 0, facing);
    rig.Start();
    SystemData.bCompat805 = compat;
    cChara& c = rig.Chara(0);
    rig.Give(c, MoveCmd(CCMD_GROUND_TURN_MOVE, 200, speedTenths));
    LedgeWalk w;
    int facingBefore = c.mv.nFacing;
    for (int i = 0; i < steps; ++i) {
        rig.Step(c);
        w.minX = std::min(w.minX, c.mv.dX);
        w.maxX = std::max(w.maxX, c.mv.dRight);
        if (c.mv.nFacing != facingBefore) ++w.turns;
        facingBefore = c.mv.nFacing;
    }
    return w;
}

TEST(GroundTurnMove, AWalkerTurnsAtBothEndsOfAOneBlockLedge) {
    const double ledgeLeft = (3 + 10) * 32, ledgeRight = (9 + 10) * 32;
    const LedgeWalk w = WalkOnLedge(40, 1, 0, 300);
    EXPECT_GE(w.turns, 4);
    // It turns once a foot is over the edge: never both feet.
    EXPECT_GT(w.maxX, ledgeRight - 1 - 4);
    EXPECT_LT(w.maxX, ledgeRight + 32);
    EXPECT_GT(w.minX, ledgeLeft - 32);
    EXPECT_LT(w.minX, ledgeLeft + 4);
}

TEST(GroundTurnMove, ANegativeSpeedTurnsTheOtherWayExceptInOldProjects) {
    const double ledgeLeft = (3 + 10) * 32;
    const LedgeWalk backing = WalkOnLedge(-40, 1, 0, 300);
    EXPECT_GE(backing.turns, 4);
    EXPECT_GT(backing.minX, ledgeLeft - 32);
    // Before the rule the walker backing off the left end turns toward the void and walks on.
    const LedgeWalk old = WalkOnLedge(-40, 1, 1, 300);
    EXPECT_LT(old.minX, ledgeLeft - 64);
}

TEST(GroundTurnMove, AFlierDoesNothing) {
    MoveRig rig;
    rig.Place(5, 5, 1, 1);
    rig.Start();
    cChara& c = rig.Chara(0);
    cCmdInst& ci = rig.Give(c, MoveCmd(CCMD_GROUND_TURN_MOVE, 5, 40));
    const double x0 = c.mv.dX;
    rig.Step(c);
    EXPECT_EQ(c.mv.dX, x0);
    EXPECT_EQ(ci.dVelX, 0.0);
}

TEST(GroundTurnMove, ProbesAtTheMapEdgeStayInTheirRow) {
    MoveRig rig;
    rig.Block(-10, 10);  // map column 0
    rig.Place(5, 9, 0, 1);
    rig.Start();
    cChara& c = rig.Chara(0);
    cEdCommand cmd = MoveCmd(CCMD_GROUND_TURN_MOVE, 5, 40);
    cCmdInst ci;
    ci.pCmd = &cmd;
    ci.dSpeed = 4;
    c.mv.dBottom = (10 + 10) * 32 - 1;
    c.mv.nLeftCol = -1;  // past the map's left edge: reads column 0, not the row above
    c.mv.nRightCol = 0;
    c.GroundTurnStep(ci, *cmd.move);
    EXPECT_EQ(ci.nFacingReq, 0);
}

TEST(GroundTurnMove, AWallBumpTurnsAndFollowsAMovingBlockCharacter) {
    MoveRig rig;
    rig.Place(5, 9, 0, 1);
    rig.Place(7, 9, 0, 0);
    rig.Start();
    cChara& c = rig.Chara(0);
    cChara& block = rig.Chara(1);
    cEdCommand cmd = MoveCmd(CCMD_GROUND_TURN_MOVE, 5, 40);
    cCmdInst ci;
    ci.pCmd = &cmd;
    ci.dSpeed = 4;
    c.ch.bWallBump = 1;
    c.ch.nBumpedId = block.mv.nObjId;
    c.ch.dBumpedX = block.mv.dX - 1.5;  // it moved 1.5 to the right since the bump
    c.GroundTurnStep(ci, *cmd.move);
    EXPECT_EQ(ci.nFacingReq, 1);
    EXPECT_EQ(ci.dVelX, -4 + 1.5);
    EXPECT_EQ(c.ch.bWallBump, 0);
    c.ch.bWallBump = 1;
    c.ch.dBumpedX = block.mv.dX + 1.5;  // it moved back toward the walker
    c.GroundTurnStep(ci, *cmd.move);
    EXPECT_EQ(ci.dVelX, -4 + 2 * -1.5);
}

TEST(CircleMove, RadiusZeroDoesNothing) {
    MoveRig rig;
    rig.Place(5, 5, 1, 1);
    rig.Start();
    cChara& c = rig.Chara(0);
    cEdCommand cmd = MoveCmd(CCMD_CIRCLE_MOVE, 10, 0);
    cmd.move->nEndAngle = 360;
    rig.Give(c, cmd);
    const double x0 = c.mv.dX, y0 = c.mv.dY;
    for (int i = 0; i < 20; ++i) rig.Step(c);
    EXPECT_EQ(c.mv.dX, x0);
    EXPECT_EQ(c.mv.dY, y0);
}

// A full circle of radius 2 half blocks in one second comes back to where it started.
void ExpectFullCircleReturns(int stepsPerFrame) {
    MoveRig rig(20, 15, stepsPerFrame);
    rig.Place(8, 7, 1, 0);
    rig.Start();
    cChara& c = rig.Chara(0);
    cEdCommand cmd = MoveCmd(CCMD_CIRCLE_MOVE, 10, 0);
    cmd.move->nHoming = 2;
    cmd.move->nEndAngle = 360;
    rig.Give(c, cmd);
    const double x0 = c.mv.dX, y0 = c.mv.dY;
    EXPECT_EQ(rig.RunToEnd(c, 1000), 60 * stepsPerFrame);
    EXPECT_NEAR(c.mv.dX, x0, 1e-9) << stepsPerFrame;
    EXPECT_NEAR(c.mv.dY, y0, 1e-9) << stepsPerFrame;
}

TEST(CircleMove, AFullCircleComesBackAtOneAndThreeStepsAFrame) {
    ExpectFullCircleReturns(1);
    ExpectFullCircleReturns(3);
}

TEST(ChargeMove, AnEmptyOrDyingTargetLeavesItStillForTheWholeRun) {
    for (int dying : {0, 1}) {
        MoveRig rig;
        rig.Place(5, 5, 1, 1);
        rig.Place(12, 5, 1, 0);
        rig.Start();
        cChara& c = rig.Chara(0);
        cChara& target = rig.Chara(1);
        c.SetTarget(0, nullptr);  // the stage gave it the hero
        if (dying) {
            target.ch.bDying = 1;
            c.SetTarget(0, &target);
        }
        rig.Give(c, MoveCmd(CCMD_CHARGE_MOVE, 5, 40));
        const double x0 = c.mv.dX, y0 = c.mv.dY;
        rig.Step(c);
        // A target placed in the slot later does not start the charge.
        target.ch.bDying = 0;
        c.SetTarget(0, &target);
        for (int i = 0; i < 10; ++i) rig.Step(c);
        EXPECT_EQ(c.mv.dX, x0) << dying;
        EXPECT_EQ(c.mv.dY, y0) << dying;
    }
}

TEST(ChargeMove, GoesStraightAtWhereTheTargetWasAtTheStart) {
    MoveRig rig;
    rig.Place(5, 5, 1, 1);
    rig.Place(12, 5, 1, 0);
    rig.Start();
    cChara& c = rig.Chara(0);
    cChara& target = rig.Chara(1);
    c.SetTarget(0, &target);
    cCmdInst& ci = rig.Give(c, MoveCmd(CCMD_CHARGE_MOVE, 5, 40));
    const double y0 = c.mv.dY;
    rig.Step(c);
    EXPECT_EQ(ci.dVelX, 4.0);
    EXPECT_EQ(ci.dVelY, 0.0);
    target.mv.dY -= 100;  // the target moves away: the charge keeps its line
    rig.Step(c);
    EXPECT_EQ(c.mv.dY, y0);
}

TEST(ChargeMove, AnAngleTurnsTheDirectionAndKeepsTheSpeed) {
    MoveRig rig;
    rig.Place(5, 5, 1, 1);
    rig.Place(12, 5, 1, 0);
    rig.Start();
    cChara& c = rig.Chara(0);
    c.SetTarget(0, &rig.Chara(1));
    cEdCommand cmd = MoveCmd(CCMD_CHARGE_MOVE, 5, 40);
    cmd.move->nAngle = 90;
    cCmdInst& ci = rig.Give(c, cmd);
    rig.Step(c);
    // Heading right is 0 degrees by atan2; + 180 + 90 points down.
    const double a = (0 + 180.0 + 90) * kMoveRadPerDegree;
    EXPECT_EQ(ci.dVelX, -(std::cos(a) * 4.0));
    EXPECT_EQ(ci.dVelY, -(std::sin(a) * 4.0));
    EXPECT_NEAR(std::hypot(ci.dVelX, ci.dVelY), 4.0, 1e-12);
}

TEST(HomingMove, AnEmptyOrDyingTargetNeitherMovesNorCounts) {
    MoveRig rig;
    rig.Place(5, 5, 1, 1);
    rig.Place(12, 5, 1, 0);
    rig.Start();
    cChara& c = rig.Chara(0);
    cChara& target = rig.Chara(1);
    c.SetTarget(0, nullptr);  // the stage gave it the hero
    cCmdInst& ci = rig.Give(c, MoveCmd(CCMD_HOMING_MOVE, 5, 40));
    const double x0 = c.mv.dX;
    rig.Step(c);
    EXPECT_EQ(ci.nCount, 0);
    target.ch.bDying = 1;
    c.SetTarget(0, &target);
    rig.Step(c);
    EXPECT_EQ(ci.nCount, 0);
    EXPECT_EQ(c.mv.dX, x0);
    target.ch.bDying = 0;
    rig.Step(c);
    EXPECT_EQ(ci.nCount, 1);
    EXPECT_EQ(c.mv.dX, x0 + 4);
}

TEST(HomingMove, ADelayAimsAtWhereTheTargetWasThatManyStepsBefore) {
    MoveRig rig;
    rig.Place(5, 5, 1, 1);
    rig.Place(12, 5, 1, 0);
    rig.Start();
    cChara& c = rig.Chara(0);
    cChara& target = rig.Chara(1);
    c.SetTarget(0, &target);
    cEdCommand cmd = MoveCmd(CCMD_HOMING_MOVE, 5, 40);
    cmd.move->nHoming = 2;  // re-aim every 2 steps at f = 1
    cCmdInst& ci = rig.Give(c, cmd);
    EXPECT_EQ(ci.nRadius, 2);
    rig.Step(c);  // aims at the target's place now (level): straight right
    EXPECT_EQ(ci.dVelY, 0.0);
    target.mv.dY += 200;
    target.CalcScreenRect();
    rig.Step(c);  // no re-aim
    EXPECT_EQ(ci.dVelY, 0.0);
    rig.Step(c);  // re-aims at the oldest point: still level
    EXPECT_EQ(ci.dVelY, 0.0);
    rig.Step(c);
    rig.Step(c);  // now the point taken after the target moved
    EXPECT_GT(ci.dVelY, 0.0);
}

TEST(AvoidEdgeMove, ComesBackFromBeyondTheRightEdgeOnly) {
    MoveRig rig(40, 15);
    rig.Place(25, 5, 1, 0);
    rig.Start();
    cChara& c = rig.Chara(0);
    cEdCommand cmd = MoveCmd(CCMD_OFFSCREEN_AVOID_MOVE, 5, 20);
    cmd.move->nDirection = DIR_LEFT;
    cCmdInst& ci = rig.Give(c, cmd);
    c.CalcScreenRect();
    ASSERT_GT(c.mv.nScrLeft, 608);
    rig.Step(c);
    EXPECT_EQ(ci.dVelX, -2.0);
    // On screen: no push.
    c.mv.dX -= c.mv.nScrLeft - 300;
    c.BoundX();
    c.CalcScreenRect();
    rig.Step(c);
    EXPECT_EQ(ci.dVelX, 0.0);
}

TEST(MoveStep, InertiaPushesTheImpulseUpToTheSecondSpeedAndBrakesOnATurn) {
    MoveRig rig;
    rig.Place(5, 5, 1, 1);
    rig.Start();
    cChara& c = rig.Chara(0);
    cEdMove m;
    m.bAccelOn = 1;
    m.dBraking = 0.5;
    cCmdInst ci;
    ci.dSpeed2 = 0.25;
    c.mv.bFrictionX = 1;
    c.ApplyMoveStep(6.0, 0, 0, ci, m, 0);  // 6 a second is 0.1 a step
    EXPECT_EQ(c.mv.dImpulseX, 6.0 / 1 / 60);
    EXPECT_EQ(c.mv.bFrictionX, 0);
    c.ApplyMoveStep(60.0, 0, 0, ci, m, 0);
    EXPECT_EQ(c.mv.dImpulseX, 0.25);
    c.mv.bFrictionX = 1;
    c.ApplyMoveStep(-6.0, 0, 0, ci, m, 0);  // against the impulse: halved, friction stays
    EXPECT_EQ(c.mv.dImpulseX, 0.25 + -6.0 / 60 * 0.5);
    EXPECT_EQ(c.mv.bFrictionX, 1);
    EXPECT_EQ(c.mv.dVx, 0.0);
}

TEST(MoveStep, AnimationRequestsKeepTheHigherRankOfTheStep) {
    MoveRig rig;
    rig.Place(5, 5, 0, 1);
    rig.Place(8, 5, 1, 1);
    rig.Start();
    struct Case {
        int chara, first, second, wantPattern, wantRank;
    };
    const Case cases[] = {
        {0, 0, 1, 1, 2},                                     // walking beats standing
        {0, 1, 0, 1, 2}, {0, 1, 1, 0, 1},  {1, 0, 2, 3, 2},  // floating: flying
        {1, 1, 2, 2, 1}, {0, 2, 2, -1, 0},
    };
    for (const Case& k : cases) {
        cChara& c = rig.Chara(k.chara);
        c.ch.nAnimeIndex = -1;
        cEdMove m;
        cCmdInst ci;
        m.nAnimeMode = static_cast<uint8_t>(k.first);
        c.ApplyMoveStep(0, 0, 0, ci, m, 0);
        m.nAnimeMode = static_cast<uint8_t>(k.second);
        EXPECT_EQ(c.ApplyMoveStep(0, 0, 0, ci, m, 0), k.wantRank) << k.first << k.second;
        EXPECT_EQ(c.ch.nAnimeIndex, k.wantPattern) << k.first << k.second;
    }
}

TEST(MoveStep, FacingRequestsTurnUnlessFixedOrKept) {
    MoveRig rig;
    rig.Place(5, 5, 1, 1, 1, false);
    rig.Place(8, 5, 1, 1, 1, true);
    rig.Start();
    struct Case {
        int chara, keep, force, want;
    };
    const Case cases[] = {{0, 0, 0, 0}, {0, 1, 0, 1}, {1, 0, 0, 1}, {1, 0, 1, 0}, {1, 1, 1, 1}};
    for (const Case& k : cases) {
        cChara& c = rig.Chara(k.chara);
        c.mv.nFacing = 1;
        cEdMove m;
        m.bKeepFacing = static_cast<uint8_t>(k.keep);
        cCmdInst ci;
        c.ApplyMoveStep(0, 0, 1, ci, m, k.force);
        EXPECT_EQ(c.mv.nFacing, k.want) << k.chara << k.keep << k.force;
    }
}

TEST(AvoidEdgeMove, MarginsAreExclusiveAndAutoScrollWidensThem) {
    MoveRig rig(40, 15);
    rig.Place(10, 5, 1, 0);
    rig.Start();
    cChara& c = rig.Chara(0);
    cEdMove m;
    m.nDirection = DIR_RIGHT;
    cCmdInst ci;
    ci.dSpeed = 2;
    c.mv.nScrRight = 32;
    c.AvoidEdgeVelocity(ci, m);
    EXPECT_EQ(ci.dVelX, 0.0);
    c.mv.nScrRight = 31;
    c.AvoidEdgeVelocity(ci, m);
    EXPECT_EQ(ci.dVelX, 2.0);
    // Scrolling right by itself at 1.5 a step: the margin grows by |1.5 + 1|.
    cScrollAxis& ax = World().AxisX();
    const cScrollAxis saved = ax;
    ax.dAutoSpeed = 1.5;
    ax.bHeld = 0;
    ax.dPos = 100;
    c.mv.nScrRight = 34;
    c.AvoidEdgeVelocity(ci, m);
    EXPECT_EQ(ci.dVelX, 1.5 + 2.0);
    c.mv.nScrRight = 35;
    c.AvoidEdgeVelocity(ci, m);
    EXPECT_EQ(ci.dVelX, 0.0);
    ax = saved;
}

TEST(CancelMove, ZeroesSpeedsKnockBackAndHoldsGravity) {
    MoveRig rig;
    rig.Place(5, 5, 0, 1);
    rig.Start();
    cChara& c = rig.Chara(0);
    c.mv.dVx = 3;
    c.mv.dVy = -2;
    c.mv.dImpulseX = 1;
    c.ch.dKnockX = 5;
    c.ch.bHoldScrX = 1;
    cCmdInst ci;
    cEdCommand cmd = MoveCmd(CCMD_CANCEL_MOVE, 1, 0);
    ci.pCmd = &cmd;
    ExecCmd(c, ci);
    EXPECT_EQ(c.mv.dVx, 0.0);
    EXPECT_EQ(c.mv.dVy, 0.0);
    EXPECT_EQ(c.mv.dImpulseX, 0.0);
    EXPECT_EQ(c.ch.dKnockX, 0.0);
    EXPECT_EQ(c.ch.bHoldScrX, 0);
    EXPECT_EQ(c.ch.bGravityHold, 1);
}

TEST(TurnCommand, OnlyAFixedFacingCharacterTurnsAndPlaysTheSound) {
    MoveRig rig;
    rig.Place(5, 5, 1, 0, 1, false);
    rig.Place(8, 5, 1, 0, 1, true);
    rig.Place(12, 5, 1, 0);
    rig.Start();
    for (int i = 0; i < 2; ++i) {
        cChara& c = rig.Chara(i);
        c.SetTarget(0, &rig.Chara(2));
        cEdCommand cmd = MoveCmd(CCMD_TURN, 5, 0);
        cmd.params = {2};  // toward target 1 (to the right)
        cmd.nSound = 4;
        rig.Give(c, cmd);
        rig.Step(c);
        EXPECT_EQ(c.mv.nFacing, i == 0 ? 0 : 1) << i;
    }
    EXPECT_EQ(rig.Sounds(), (std::vector<int>{4 + 16}));
}

TEST(TurnCommand, ReappliesEveryTenthAndFacesTheLastWall) {
    MoveRig rig;
    rig.Place(5, 5, 1, 0, 1, true);
    rig.Start();
    cChara& c = rig.Chara(0);
    cEdCommand cmd = MoveCmd(CCMD_TURN, 10, 0);
    cmd.params = {11};  // away from the last wall
    cCmdInst& ci = rig.Give(c, cmd);
    rig.Step(c);
    EXPECT_EQ(c.mv.nFacing, 0);  // no wall yet: unchanged
    c.ch.nLastWallSide = 0;
    for (int i = 0; i < 4; ++i) rig.Step(c);
    EXPECT_EQ(c.mv.nFacing, 0);  // not before the tenth is over
    rig.Step(c);
    EXPECT_EQ(ci.nCount, 0);
    rig.Step(c);
    EXPECT_EQ(c.mv.nFacing, 1);
}

}  // namespace

// Movement and shot records, and the direction codes.
#include <gtest/gtest.h>

#include "behaviour_test_util.h"
#include "data/behaviour/move_shot.h"
#include "data/shot_kinds.h"

using datatest::ReadAt;
using datatest::ReadInto;
using datatest::WriteAt;

namespace {

TEST(Move, OldFilesGetTheDefaultsOfTheirTime) {
    cEdMove m;
    m.bMirrorAngle = 1;
    m.bDistanceDots = 1;
    m.bKeepFacing = 1;
    m.nTargetSlot = 2;
    struct Case {
        int32_t version;
        int anime;  // stored animation mode
        int mirror, dots, keep, animeRead, slot;
    } cases[] = {
        {157, 1, 0, 0, 0, 0, 0}, {158, 1, 1, 0, 0, 0, 0}, {159, 1, 1, 1, 0, 0, 0},
        {161, 1, 1, 1, 0, 0, 0}, {162, 1, 1, 1, 1, 2, 0}, {766, 1, 1, 1, 1, 2, 0},
        {767, 1, 1, 1, 1, 2, 2}, {829, 1, 1, 1, 1, 2, 2}, {829, 0, 1, 1, 1, 0, 2},
        {829, 3, 1, 1, 1, 3, 2}, {830, 1, 1, 1, 1, 1, 2}, {842, 1, 1, 1, 1, 1, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.version << " anime " << c.anime);
        m.nAnimeMode = c.anime;
        const cEdMove r = ReadAt(m, c.version);
        EXPECT_EQ(r.bMirrorAngle, c.mirror);
        EXPECT_EQ(r.bDistanceDots, c.dots);
        EXPECT_EQ(r.bKeepFacing, c.keep);
        EXPECT_EQ(r.nAnimeMode, c.animeRead);
        EXPECT_EQ(r.nTargetSlot, c.slot);
        EXPECT_EQ(r.dBraking, 1.0);
        EXPECT_EQ(r.nSpeed, 10);
    }
}

TEST(Shot, OldFilesGetTheDefaultsOfTheirTime) {
    cEdShot s;
    s.nTrajectory = 6;
    s.bAutoScrollSync = 0;
    s.bPierceChars = 1;
    s.bPierceBlockChars = 0;
    s.bClearOfHero = 1;
    s.bClearOfChars = 0;
    s.bAccelOn = 1;
    s.nAccel = 5;
    s.nAccelCopy = 2;
    s.nPlaceRef = 2;
    s.nAimSlot = 3;
    s.nAttackSlot = 1;
    s.bHitReport = 1;
    s.nHitReportFlow = 4;
    struct Case {
        int32_t version;
        int mirror, clearChars, autoScroll, accel, pierceBlock, placeRef, aimSlot, hitFlow;
    } cases[] = {
        {157, 0, 1, 1, 0, 1, 0, 0, 0}, {158, 1, 1, 1, 0, 1, 0, 0, 0}, {196, 1, 1, 1, 0, 1, 0, 0, 0},
        {197, 1, 0, 1, 0, 1, 0, 0, 0}, {211, 1, 0, 1, 0, 1, 0, 0, 0}, {212, 1, 0, 0, 0, 1, 0, 0, 0},
        {213, 1, 0, 0, 5, 1, 0, 0, 0}, {635, 1, 0, 0, 5, 1, 0, 0, 0}, {636, 1, 0, 0, 5, 0, 0, 0, 0},
        {670, 1, 0, 0, 5, 0, 0, 0, 0}, {671, 1, 0, 0, 5, 0, 2, 0, 0}, {761, 1, 0, 0, 5, 0, 2, 0, 0},
        {762, 1, 0, 0, 5, 0, 2, 0, 4}, {766, 1, 0, 0, 5, 0, 2, 0, 4}, {767, 1, 0, 0, 5, 0, 2, 3, 4},
        {842, 1, 0, 0, 5, 0, 2, 3, 4},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.version);
        const cEdShot r = ReadAt(s, c.version);
        EXPECT_EQ(r.bMirrorAngle, c.mirror);
        EXPECT_EQ(r.bClearOfChars, c.clearChars);
        EXPECT_EQ(r.bAutoScrollSync, c.autoScroll);
        EXPECT_EQ(r.nAccel, c.accel);
        EXPECT_EQ(r.nAccelCopy, c.accel ? 2 : 0);
        EXPECT_EQ(r.bPierceBlockChars, c.pierceBlock);
        EXPECT_EQ(r.nPlaceRef, c.placeRef);
        EXPECT_EQ(r.nAimSlot, c.aimSlot);
        EXPECT_EQ(r.nHitReportFlow, c.hitFlow);
    }
    // Auto-scroll sync follows the trajectory, homing 4..7 only.
    for (int trajectory : {3, 4, 7, 8}) {
        s.nTrajectory = trajectory;
        EXPECT_EQ(ReadAt(s, 211).bAutoScrollSync, trajectory >= 4 && trajectory <= 7);
    }
}

TEST(Shot, SavesRepairSizeAndHitEffect) {
    cEdShot s;
    s.nSize = -3;
    s.nHitEffect = 9;
    WriteContext options;
    DataRefs refs;
    refs.db.bKnown = true;
    refs.db.nEffect = 5;
    options.refs = &refs;
    cEdShot r;
    ASSERT_TRUE(ReadInto(s.ToFileBytes(options), r).Ok());
    EXPECT_EQ(r.nSize, 1);
    EXPECT_EQ(r.nHitEffect, 0);
    // Without known databases the reference stays as stored.
    s.nHitEffect = 9;
    ASSERT_TRUE(ReadInto(s.ToFileBytes(), r).Ok());
    EXPECT_EQ(r.nHitEffect, 9);
}

TEST(Shot, IndexValuesFromAFileAreKeptInRange) {
    cEdShot s;
    s.nAimSlot = 200;
    s.nDirection = 13;
    s.nFormation = 6;
    s.nSide = 8;
    s.nCount = 255;
    s.nCopies = 255;
    s.nSize = 100;
    s.nSummonPalette = 2;
    s.nBlockSummonMode = 3;
    s.nGraphic = 120;
    const cEdShot r = ReadAt(s, 842);
    EXPECT_EQ(r.nSummonPalette, 0);
    EXPECT_EQ(r.nBlockSummonMode, 0);
    EXPECT_EQ(r.nGraphic, 0);
    EXPECT_EQ(r.nAimSlot, 0);
    EXPECT_EQ(r.nDirection, 0);
    EXPECT_EQ(r.nFormation, FORM_STRAIGHT_A);
    EXPECT_EQ(r.nSide, 0);
    EXPECT_EQ(r.nCount, 127);
    EXPECT_EQ(r.nCopies, 20);
    EXPECT_EQ(r.nSize, 10);
}

TEST(Move, IndexValuesFromAFileAreKeptInRange) {
    cEdMove m;
    m.nMoveMode = 5;
    m.nTargetSlot = 3;
    m.nDirection = 12;
    EXPECT_EQ(ReadAt(m, 842).nMoveMode, 5);
    m.nMoveMode = 6;
    m.nTargetSlot = 4;
    m.nDirection = 13;
    const cEdMove r = ReadAt(m, 842);
    EXPECT_EQ(r.nMoveMode, 0);
    EXPECT_EQ(r.nTargetSlot, 0);
    EXPECT_EQ(r.nDirection, 0);
}

TEST(Shot, OffsetsMirrorWhenFacingRight) {
    cEdShot s;
    s.nOffsetX = 8;
    s.nOffsetXCopy = 4;
    s.nOffsetY = -2;
    s.nOffsetYCopy = 1;
    s.bMirrorX = 1;
    s.bMirrorY = 0;
    EXPECT_EQ(s.GetOffsetX(3, 1), -20.0);
    EXPECT_EQ(s.GetOffsetX(3, 0), 20.0);
    EXPECT_EQ(s.GetOffsetY(3, 1), 1.0);
    s.bMirrorX = 0;
    EXPECT_EQ(s.GetOffsetX(3, 1), 20.0);
}

TEST(Direction, CodesResolveAgainstTheFacing) {
    struct Case {
        int code, right, left;
    } cases[] = {{0, 3, 2}, {1, 2, 3},    {4, 7, 6}, {5, 6, 7},
                 {9, 9, 9}, {12, 12, 12}, {2, 2, 2}, {11, 11, 11}};
    for (const auto& c : cases) {
        EXPECT_EQ(ResolveDirCode(c.code, 1), c.right) << c.code;
        EXPECT_EQ(ResolveDirCode(c.code, 0), c.left) << c.code;
    }
    EXPECT_EQ(DirCodeAngle(2), 0);
    EXPECT_EQ(DirCodeAngle(6), 90);
    EXPECT_EQ(DirCodeAngle(11), 225);
    EXPECT_EQ(DirCodeAngle(0), -1);
}

TEST(Direction, InputDirectionsBecomeCodes) {
    // Inputs 1..8 whatever the rest.
    const int expected[] = {2, 3, 6, 7, 8, 9, 10, 11};
    for (int input = 1; input <= 8; ++input) {
        for (int replay : {-1, 0, 777, 842}) {
            EXPECT_EQ(ToDirCode(input, 1, 0, replay), expected[input - 1]);
        }
    }
    // `replay` is the version whose rules hold: 842 outside a replay. Replays of version 0 and
    // below are of 777 and earlier too.
    struct Case {
        int input, choice, facing, replay, code;
    } cases[] = {
        {0, 0, 0, 842, 2}, {0, 1, 1, 842, 3}, {9, 0, 1, 842, 3}, {9, 1, 1, 842, 0},
        {9, 0, 1, 777, 0}, {9, 0, 0, 600, 0}, {9, 1, 1, 778, 3}, {9, 1, 0, 779, 2},
        {9, 1, 1, 780, 0}, {9, 0, 1, 0, 0},   {9, 0, 0, -5, 0},  {0, 1, 1, 777, 3},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ToDirCode(c.input, c.choice, c.facing, c.replay), c.code)
            << c.input << " " << c.choice << " " << c.facing << " " << c.replay;
    }
}

}  // namespace

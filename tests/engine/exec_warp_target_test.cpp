// "ワープ" and "ターゲットの設定" on real characters of a small stage: warps taken back exactly,
// diagonal distances, placement on a block's centre, the live input of an item's warp, and
// target slots whose back-references stay single and consistent.
#include <gtest/gtest.h>

#include <cmath>

#include "app/input.h"
#include "engine/cmd_table.h"
#include "move_rig.h"

namespace {

cEdCommand Warp(int mode, int direction, int distanceHbl) {
    cEdCommand cmd = MoveCmd(CCMD_WARP, 0, 0);
    cmd.move->nMoveMode = static_cast<uint8_t>(mode);
    cmd.move->nDirection = static_cast<uint8_t>(direction);
    cmd.move->nEndAngle = static_cast<int16_t>(distanceHbl);
    return cmd;
}

struct Pos {
    double x, y, right, bottom;
    bool operator==(const Pos&) const = default;
};
Pos PosOf(const cChara& c) {
    return {c.mv.dX, c.mv.dY, c.mv.dRight, c.mv.dBottom};
}

TEST(WarpCommand, IntoAWallOrOffTheStageLeavesThePositionBitExact) {
    MoveRig rig;
    rig.Block(8, 5);
    rig.Place(5, 5, 2, 1);  // a flyer that walls stop: one passing through them stands anywhere
    rig.Start();
    cChara& c = rig.Chara(0);
    // An uneven place, so that nothing rounded could pass for it.
    c.mv.dX += 0.3125;
    c.mv.dY += 0.1;
    c.BoundX();
    c.BoundY();
    const Pos before = PosOf(c);
    rig.Give(c, Warp(0, DIR_RIGHT, 6));  // 96 dots right: into the block at column 8
    rig.Step(c);
    EXPECT_EQ(PosOf(c), before);
    rig.Give(c, Warp(0, DIR_LEFT, 20));  // 320 dots left: outside the stage
    rig.Step(c);
    EXPECT_EQ(PosOf(c), before);
    rig.Give(c, Warp(0, DIR_RIGHT, 2));  // free: it goes
    rig.Step(c);
    EXPECT_EQ(c.mv.dX, before.x + 32);
}

TEST(WarpCommand, FromAnEmptyTargetSlotDoesNothing) {
    MoveRig rig;
    rig.Place(5, 5, 1, 1);
    rig.Start();
    cChara& c = rig.Chara(0);
    const Pos before = PosOf(c);
    rig.Give(c, Warp(2, DIR_RIGHT, 2));
    rig.Step(c);
    EXPECT_EQ(PosOf(c), before);
}

TEST(WarpCommand, ADiagonalMovesTheDistanceOverRoot2OnEachAxis) {
    MoveRig rig;
    rig.Place(5, 5, 1, 1);
    rig.Start();
    cChara& c = rig.Chara(0);
    const Pos before = PosOf(c);
    rig.Give(c, Warp(0, DIR_DOWN_RIGHT, 4));
    rig.Step(c);
    const double dk = 64 * (1 / std::sqrt(2.0));
    EXPECT_EQ(c.mv.dX, before.x + dk);
    EXPECT_EQ(c.mv.dY, before.y + dk);
}

TEST(WarpCommand, FromATargetStartsAtItsCentre) {
    MoveRig rig;
    rig.Place(5, 5, 1, 1);
    rig.Place(10, 7, 1, 0);
    rig.Start();
    cChara& c = rig.Chara(0);
    cChara& t = rig.Chara(1);
    c.SetTarget(1, &t);
    rig.Give(c, Warp(2, DIR_FRONT, 2));  // in front of target 2, which faces left
    rig.Step(c);
    EXPECT_EQ(c.mv.dX, t.mv.dX - 32);
    EXPECT_EQ(c.mv.dY, t.mv.dY);
}

TEST(WarpCommand, AbsoluteCoordinatesPutAFlierOnTheBlockCentre) {
    MoveRig rig;
    rig.Place(5, 5, 1, 1);
    rig.Start();
    cChara& c = rig.Chara(0);
    cEdCommand cmd = Warp(5, 0, 0);
    cmd.move->nCoordRef = 1;
    cmd.move->nTargetXBlocks = 3;
    cmd.move->nTargetYBlocks = 4;
    cmd.move->nTargetXDots = 2;
    rig.Give(c, cmd);
    rig.Step(c);
    EXPECT_EQ(c.mv.dX, (3 + 10) * 32.0 + 2 - c.mv.nHitW / 2 + 16.5);
    EXPECT_EQ(c.mv.dY, (4 + 10) * 32.0 - c.mv.nHitH / 2 + 16.5);
}

TEST(WarpCommand, AnItemsInputDirectionIsTheLiveInput) {
    MoveRig rig;
    rig.Place(5, 5, 1, 0);
    rig.Start();
    cChara& c = rig.Chara(0);
    if (InputDevices.empty()) InputDevices.resize(1);
    cInput saved = InputDevices[0];
    InputDevices[0].m_aDirEvents[2][0].bPressed = 1;  // right
    cEdCommand cmd = Warp(0, DIR_INPUT, 2);
    cmd.nCmdSet = CMDSET_ITEM;
    cmd.nKind = ICMD_WARP;
    const double x0 = c.mv.dX;
    EXPECT_EQ(ItemCmdExecTable[ICMD_WARP](c, cmd), 0);
    EXPECT_EQ(c.mv.dX, x0 + 32);
    InputDevices[0] = saved;
}

cEdCommand SetTarget(int slot, int search, int notFound) {
    cEdCommand cmd = MoveCmd(CCMD_SET_TARGET, 0, 0);
    cmd.move.reset();
    cmd.params.assign(16, 0);
    cmd.params[0] = slot;
    cmd.params[1] = search;
    cmd.params[15] = notFound;
    return cmd;
}

int RefsTo(const cCharaBase& target, const cCharaBase& holder, int slot) {
    int n = 0;
    for (const CharaLink& l : target.links.backRefs)
        if (l.chara == &holder && l.slot == slot) ++n;
    return n;
}

TEST(SetTargetCommand, KeepingOnNoMatchKeepsTheTargetAndItsReference) {
    MoveRig rig;
    rig.Place(5, 5, 1, 1);
    rig.Place(9, 5, 1, 0);
    rig.Start();
    cChara& c = rig.Chara(0);
    cChara& t = rig.Chara(1);
    c.SetTarget(2, &t);
    rig.Give(c, SetTarget(2, 4, 1));  // the parent: there is none
    rig.Step(c);
    EXPECT_EQ(c.Target(2), &t);
    EXPECT_EQ(RefsTo(t, c, 2), 1);
    rig.Give(c, SetTarget(2, 4, 0));  // the same search emptying the slot
    rig.Step(c);
    EXPECT_EQ(c.Target(2), nullptr);
    EXPECT_EQ(RefsTo(t, c, 2), 0);
}

TEST(SetTargetCommand, SettingTheSameCharacterTwiceKeepsOneReference) {
    MoveRig rig;
    rig.Place(5, 5, 1, 1);
    rig.Start();
    cChara& c = rig.Chara(0);
    cCharaBase* hero = rig.Scene().Hero();
    ASSERT_NE(hero, nullptr);
    rig.Give(c, SetTarget(1, 0, 0));
    rig.Step(c);
    rig.Step(c);
    EXPECT_EQ(c.Target(1), hero);
    EXPECT_EQ(RefsTo(*hero, c, 1), 1);
}

TEST(SetTargetCommand, NearestOverAllSidesIsTheNearestOfTheNearestPerSide) {
    MoveRig rig;
    rig.Place(5, 5, 1, 1, 1);
    rig.Place(12, 5, 1, 0, 2);  // side 2, far
    rig.Place(7, 5, 1, 0, 3);   // side 3, near
    rig.Place(15, 5, 1, 0, 3);  // side 3, farther
    rig.Start();
    cChara& c = rig.Chara(0);
    for (int i = 0; i < 4; ++i) {
        rig.Chara(i).mv.bActive = 1;
        rig.Chara(i).CalcScreenRect();
    }
    cEdCommand cmd = SetTarget(0, 2, 0);
    cmd.params[3] = 1;  // every side
    cmd.params[4] = 1;  // whole range
    cmd.params[5] = 1;  // not itself
    rig.Give(c, cmd);
    rig.Step(c);
    EXPECT_EQ(c.Target(0), &rig.Chara(2));
    cmd.params[3] = 0;
    cmd.params[2] = 2;
    rig.Give(c, cmd);
    rig.Step(c);
    EXPECT_EQ(c.Target(0), &rig.Chara(1));
}

TEST(SetTargetCommand, NearestIsMeasuredFromTheSearchersHitBoxCentre) {
    // The searcher's hit box is a 4-dot strip at the right of its cell (inset 28): its centre
    // lies 30 dots into the cell, 14 right of the cell's centre at 16. One candidate is 90
    // dots to the left, one 100 to the right (their cell centres). From the cell centre the
    // left one is nearer (90 < 100); from the hit-box centre the right one is (86 < 104).
    MoveRig rig;
    rig.Place(5, 5, 1, 1, 1);
    rig.Place(2, 5, 1, 0, 0);
    rig.Place(8, 5, 1, 0, 0);
    rig.Start();
    cChara& c = rig.Chara(0);
    rig.Chara(1).mv.dX += 6;  // 90 dots left of the searcher
    rig.Chara(2).mv.dX += 4;  // 100 dots right
    for (int i = 0; i < 3; ++i) {
        rig.Chara(i).mv.bActive = 1;
        rig.Chara(i).CalcScreenRect();
    }
    ASSERT_EQ(c.CentreScreenX() - rig.Chara(1).CentreScreenX(), 90);
    ASSERT_EQ(rig.Chara(2).CentreScreenX() - c.CentreScreenX(), 100);
    c.mv.nInsetX = 28;
    c.mv.nHitW = 4;
    cEdCommand cmd = SetTarget(0, 2, 0);
    cmd.params[4] = 1;  // whole range
    cmd.params[5] = 1;  // not itself
    rig.Give(c, cmd);
    rig.Step(c);
    EXPECT_EQ(c.Target(0), &rig.Chara(2));
}

}  // namespace

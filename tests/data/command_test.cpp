// Commands: the upgrade rows of old files, parameter sizing, database and palette repairs,
// and damaged commands.
#include <gtest/gtest.h>

#include "behaviour_test_util.h"
#include "data/behaviour/flow.h"
#include "data/shot_kinds.h"
#include "data/stage/palette.h"
#include "data_test_util.h"

using datatest::Bytes;
using datatest::ReadAt;
using datatest::ReadInto;
using datatest::WriteAt;

namespace {

using Params = std::vector<int32_t>;

cEdCommand Make(int set, int kind, Params params) {
    cEdCommand c;
    c.nCmdSet = set;
    c.nKind = kind;
    c.params = std::move(params);
    return c;
}

Params Nines(size_t n, int32_t first) {
    Params p(n, 9);
    p[0] = first;
    return p;
}

// Each row just below its version (applied) and at it (not applied); later rows of the same
// kind apply as they would to such a file.
TEST(Command, UpgradeRowsApplyBelowTheirVersion) {
    struct Case {
        const char* what;
        int32_t version;
        int set, kind;
        Params stored;
        int kindRead;
        Params read;
    } cases[] = {
        {"BGM 166", 165, 0, 35, {7}, 36, {7, 1}},
        {"BGM at 166", 166, 0, 35, {7}, 36, {7, 0}},
        {"status 168",
         167,
         0,
         22,
         {0, 0, 0, 0, 12, 0, 2, 0, 0, 0, 0, 0, 0, 7},
         22,
         {0, 0, 0, 0, 14, 0, 2, 0, 0, 0, 0, 0, 0, 8, 0, 0, 0, 0}},
        {"status at 168",
         168,
         0,
         22,
         {0, 0, 0, 0, 12, 0, 2, 0, 0, 0, 0, 0, 0, 7},
         22,
         {0, 0, 0, 0, 13, 0, 2, 0, 0, 0, 0, 0, 0, 8, 0, 0, 0, 0}},
        {"status at 203",
         203,
         0,
         22,
         {0, 0, 0, 0, 12, 0, 2, 0, 0, 0, 0, 0, 0, 7},
         22,
         {0, 0, 0, 0, 12, 0, 2, 0, 0, 0, 0, 0, 0, 7, 0, 0, 0, 0}},
        {"status 767",
         766,
         0,
         22,
         {0, 0, 0, 2, 0, 0, 2, 0, 0, 0, 0, 0, 3, 0},
         22,
         {0, 0, 0, 5, 0, 0, 2, 0, 0, 0, 0, 0, 6, 0, 0, 0, 0, 0}},
        {"status at 767",
         767,
         0,
         22,
         {0, 0, 0, 2, 0, 0, 2, 0, 0, 0, 0, 0, 3, 0},
         22,
         {0, 0, 0, 2, 0, 0, 2, 0, 0, 0, 0, 0, 3, 0, 0, 0, 0, 0}},
        {"target 189", 188, 0, 21, {5, 6, 7}, 21, {0, 5, 6, 0, 7, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0}},
        {"target at 189",
         189,
         0,
         21,
         {5, 6, 7},
         21,
         {0, 5, 6, 7, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0}},
        {"target at 747",
         747,
         0,
         21,
         {5, 6, 7},
         21,
         {0, 5, 6, 7, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
        {"target at 767",
         767,
         0,
         21,
         {5, 6, 7},
         21,
         {5, 6, 7, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
        {"picture 194",
         193,
         0,
         31,
         {1, 2, 3, 4, 5, 6, 7},
         32,
         {1, 2, 3, 4, 5, 6, 1, 7, 0, 0, 0, 0, 0, 0, 0}},
        {"picture at 194",
         194,
         0,
         31,
         {1, 2, 3, 4, 5, 6, 7},
         32,
         {1, 2, 3, 4, 5, 6, 7, 0, 0, 0, 0, 0, 0, 0, 0}},
        {"picture 545",
         544,
         0,
         31,
         Nines(15, 9),
         32,
         {9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 0, 0, 0, 0}},
        {"picture 547",
         545,
         0,
         31,
         Nines(15, 9),
         32,
         {9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 0, 0, 0}},
        {"picture 723",
         547,
         0,
         31,
         Nines(15, 9),
         32,
         {9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 0}},
        {"picture at 723", 723, 0, 31, Nines(15, 9), 32, Nines(15, 9)},
        {"effect 195", 194, 0, 29, {4, 5}, 30, {4, 0, 5}},
        {"effect at 195", 195, 0, 29, {4, 5}, 30, {4, 5, 0}},
        {"flow operation 203", 202, 0, 16, {1, 2, 3, 4, 5}, 16, {1, 2, 3, 0}},
        {"flow operation 760", 759, 0, 16, {1, 2, 3, 4}, 16, {1, 2, 3, 0}},
        {"flow operation at 760", 760, 0, 16, {1, 2, 3, 4}, 16, {1, 2, 3, 4}},
        {"summons lose parameters", 202, 0, 14, {1, 2}, 14, {}},
        {"status 2 at 210", 209, 0, 23, {0, 6}, 23, {0, 7, 0, 0, 0}},
        {"status 2 system", 209, 0, 23, {2, 6}, 23, {5, 6, 0, 0, 0}},
        {"status 2 at 210", 210, 0, 23, {0, 6}, 23, {0, 6, 0, 0, 0}},
        {"status 2 767", 766, 0, 23, {2, 6}, 23, {5, 6, 0, 0, 0}},
        {"graphic 219", 218, 0, 25, {3, 5}, 26, {3, 6, 0}},
        {"graphic at most 119", 218, 0, 25, {3, 119}, 26, {3, 119, 0}},
        {"graphic at 219", 219, 0, 25, {3, 5}, 26, {3, 5, 0}},
        {"message 545",
         544,
         0,
         19,
         Nines(18, 3),
         19,
         {3, 9, 9, 9, 9, 9, 9, 9, 9, 9, 0, 0, 0, 0, 1, 0, 1, 0}},
        {"message 546",
         545,
         0,
         19,
         Nines(18, 3),
         19,
         {3, 9, 9, 9, 9, 9, 9, 9, 9, 9, 0, 0, 0, 0, 1, 0, 1, 0}},
        {"message 547",
         546,
         0,
         19,
         Nines(18, 3),
         19,
         {3, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 0, 0, 0, 1, 0, 1, 0}},
        {"message 556",
         547,
         0,
         19,
         Nines(18, 3),
         19,
         {3, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 1, 0}},
        {"message 723",
         556,
         0,
         19,
         Nines(18, 3),
         19,
         {3, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 0}},
        {"message at 723", 723, 0, 19, Nines(18, 3), 19, Nines(18, 3)},
        {"message of 540",
         540,
         0,
         19,
         {7, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11},
         19,
         {7, 1, 2, 3, 4, 5, 6, 7, 8, 9, 1, 0, 0, 0, 1, 0, 1, 0}},
        {"short message of 545",
         545,
         0,
         19,
         {0, 5},
         19,
         {0, 5, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 1, 0, 1, 0}},
        {"stage clear 722", 721, 0, 17, {2}, 17, {3, 0, 0, 0, 0, 0, 0, 0, 0}},
        {"stage clear at 722", 722, 0, 17, {2}, 17, {2, 0, 0, 0, 0, 0, 0, 0, 0}},
        {"arrange 726", 700, 0, 37, {30, 2}, 38, {11, 5, 0, 0, 0}},
        {"arrange 727", 726, 0, 37, {11, 14}, 38, {11, 21, 0, 0, 0}},
        {"arrange 734", 730, 0, 37, {30, 2}, 38, {31, 2, 0, 0, 0}},
        {"arrange at 734", 734, 0, 38, {30, 2}, 38, {30, 2, 0, 0, 0}},
        {"screen effect renumbered", 700, 0, 30, {1, 2, 3}, 31, {1, 2, 3}},
        {"kind 23 kept at 734", 700, 0, 23, {0, 1}, 23, {0, 1, 0, 0, 0}},
        {"turn 767", 766, 0, 9, {4}, 9, {10}},
        {"turn at 767", 767, 0, 9, {4}, 9, {4}},
        // Items follow the rows of character kind k + 15.
        {"item take 219", 218, 1, 10, {3, 5}, 11, {3, 6, 0}},
        {"item kind 9 renumbered", 700, 1, 9, {}, 10, {0, 0}},
        {"item kind 8 kept", 700, 1, 8, {0, 1}, 8, {0, 1, 0, 0, 0}},
        {"item message 545",
         544,
         1,
         4,
         Nines(18, 3),
         4,
         {3, 9, 9, 9, 9, 9, 9, 9, 9, 9, 0, 0, 0, 0, 1, 0, 1, 0}},
        {"item arrange 734", 730, 1, 22, {30, 2}, 23, {31, 2, 0, 0, 0}},
        {"item status 168",
         167,
         1,
         7,
         {0, 0, 0, 0, 12},
         7,
         {0, 0, 0, 0, 14, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
        {"item stage clear 722", 721, 1, 2, {2}, 2, {3, 0, 0, 0, 0, 0, 0, 0, 0}},
        {"item target 767", 766, 1, 6, {5, 6}, 6, {0, 5, 6, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
        {"item flow change untouched", 100, 1, 1, {1, 2}, 1, {1, 2}},
        {"arrange at 727", 727, 0, 37, {11, 14}, 38, {11, 14, 0, 0, 0}},
        {"item BGM 166", 165, 1, 20, {7}, 21, {7, 1}},
        {"item BGM at 166", 166, 1, 20, {7}, 21, {7, 0}},
        {"item target 189",
         188,
         1,
         6,
         {5, 6, 7},
         6,
         {0, 5, 6, 0, 7, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0}},
        {"item picture 194",
         193,
         1,
         16,
         {1, 2, 3, 4, 5, 6, 7},
         17,
         {1, 2, 3, 4, 5, 6, 1, 7, 0, 0, 0, 0, 0, 0, 0}},
        {"item effect 195", 194, 1, 15, {4, 5}, 16, {4, 0, 5}},
        {"item effect at 195", 195, 1, 15, {4, 5}, 16, {4, 5, 0}},
        {"item status 2 at 210", 209, 1, 8, {0, 6}, 8, {0, 7, 0, 0, 0}},
        {"item status 2 210", 210, 1, 8, {0, 6}, 8, {0, 6, 0, 0, 0}},
        {"item arrange 726", 700, 1, 22, {30, 2}, 23, {11, 5, 0, 0, 0}},
        {"item arrange at 727", 727, 1, 22, {11, 14}, 23, {11, 14, 0, 0, 0}},
        {"item target at 747",
         747,
         1,
         6,
         {5, 6, 7},
         6,
         {0, 5, 6, 7, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
        {"item status 767",
         766,
         1,
         7,
         {0, 0, 0, 2, 0, 0, 2, 0, 0, 0, 0, 0, 3, 0},
         7,
         {0, 0, 0, 5, 0, 0, 2, 0, 0, 0, 0, 0, 6, 0, 0, 0, 0, 0}},
        {"item status 2 767", 766, 1, 8, {2, 6}, 8, {5, 6, 0, 0, 0}},
        {"item status 2 at 767", 767, 1, 8, {2, 6}, 8, {2, 6, 0, 0, 0}},
        // A damaged kind beyond the old tables is not renumbered (nor wraps round to 0).
        {"kind 255 of an old file", 700, 0, 255, {1}, 255, {}},
        {"item kind 240 of an old file", 700, 1, 240, {1}, 240, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const cEdCommand r = ReadAt(Make(c.set, c.kind, c.stored), c.version);
        EXPECT_EQ(r.nKind, c.kindRead);
        EXPECT_EQ(r.params, c.read);
    }
}

TEST(Command, UpgradesThroughSubRecords) {
    cEdCommand shot = Make(0, CCMD_SHOT, {});
    shot.shot.emplace();
    shot.shot->nGraphic = 5;
    EXPECT_EQ(ReadAt(shot, 219).shot->nGraphic, 6);
    EXPECT_EQ(ReadAt(shot, 220).shot->nGraphic, 5);
    shot.shot->nGraphic = 119;
    EXPECT_EQ(ReadAt(shot, 219).shot->nGraphic, 119);

    cEdCommand move = Make(0, CCMD_CHARGE_MOVE, {});
    move.move.emplace();
    move.move->nAngle = 30;
    move.move->nAngleCopy = 5;
    move.move->bMirrorAngle = 0;
    const cEdCommand old = ReadAt(move, 513);
    EXPECT_EQ(old.move->nAngle, 0);
    EXPECT_EQ(old.move->nAngleCopy, 0);
    EXPECT_EQ(old.move->bMirrorAngle, 1);
    EXPECT_EQ(ReadAt(move, 514).move->nAngle, 30);

    for (int set : {0, 1}) {
        cEdCommand warp = Make(set, set == 0 ? int{CCMD_WARP} : int{ICMD_WARP}, {});
        warp.move.emplace();
        warp.move->nMoveMode = 2;
        EXPECT_EQ(ReadAt(warp, 766).move->nMoveMode, 5) << set;
        EXPECT_EQ(ReadAt(warp, 767).move->nMoveMode, 2) << set;
        warp.move->nMoveMode = 1;
        EXPECT_EQ(ReadAt(warp, 766).move->nMoveMode, 1) << set;
        // Old files had three modes: a damaged 3 would become 6, past the last mode.
        warp.move->nMoveMode = 3;
        EXPECT_EQ(ReadAt(warp, 766).move->nMoveMode, 0) << set;
    }

    // Commands stored without the sub-record their upgrade reads are left alone.
    for (int32_t version : {219, 513, 766}) {
        for (int kind : {CCMD_SHOT, CCMD_CHARGE_MOVE, CCMD_WARP, CCMD_SWORD}) {
            const cEdCommand r = ReadAt(Make(0, kind, {}), version);
            EXPECT_FALSE(r.shot.has_value());
            EXPECT_FALSE(r.move.has_value());
        }
    }
}

TEST(Command, ConditionListsArriveAt764) {
    cEdCommand c = Make(0, CCMD_FLOW_OP, {});
    c.condList.emplace();
    c.condList->nMode = 1;
    c.condList->conds.resize(2);
    const cEdCommand old = ReadAt(c, 763);
    ASSERT_TRUE(old.condList.has_value());  // made empty for the flow operation
    EXPECT_EQ(old.condList->nMode, 0);
    EXPECT_TRUE(old.condList->conds.empty());
    EXPECT_FALSE(ReadAt(Make(0, CCMD_WAIT, {}), 763).condList.has_value());

    c.nKind = CCMD_WAIT;
    const cEdCommand at764 = ReadAt(c, 764);
    ASSERT_TRUE(at764.condList.has_value());
    EXPECT_EQ(at764.condList->nMode, 1);
    EXPECT_TRUE(at764.condList->conds.empty());  // conditions themselves from 766
    EXPECT_EQ(ReadAt(c, 766).condList->conds.size(), 2u);

    // Hand-built version 763 kind-16 command: body, move flag, shot flag, flows, parameters.
    const auto bytes = Bytes()
                           .I32(763)
                           .I32(8)
                           .U8(0)
                           .U8(16)
                           .I16(0)
                           .I16(0)
                           .U8(0)
                           .I16(0)
                           .U8(1)
                           .I16(0)
                           .I32(1)
                           .I32(1)
                           .I32(0)
                           .I32(0)
                           .I32(0)
                           .I32(4)
                           .I32(1)
                           .I32(2)
                           .I32(3)
                           .I32(4)
                           .data;
    cEdCommand h;
    ASSERT_TRUE(ReadInto(bytes, h).Ok());
    EXPECT_EQ(h.params, (Params{1, 2, 3, 4}));
    EXPECT_TRUE(h.condList.has_value());
}

TEST(Command, ParametersFollowTheKind) {
    // "直線移動" carries none: three stored ones are dropped.
    EXPECT_TRUE(ReadAt(Make(0, CCMD_STRAIGHT_MOVE, {1, 2, 3}), 842).params.empty());
    EXPECT_EQ(CmdParamCount(0, CCMD_MESSAGE), 18);
    EXPECT_EQ(CmdParamCount(1, 1), 2);
    EXPECT_EQ(CmdParamCount(1, 4), 18);
    EXPECT_EQ(CmdParamCount(1, 22), 0);
    EXPECT_EQ(CmdParamCount(0, 40), -1);
    EXPECT_EQ(CmdParamCount(1, 25), -1);
    EXPECT_EQ(CmdParamCount(2, 0), -1);
    // A kind or set outside the tables keeps no parameters.
    EXPECT_TRUE(ReadAt(Make(0, 200, {1, 2}), 842).params.empty());
    EXPECT_TRUE(ReadAt(Make(5, 1, {1, 2}), 842).params.empty());
}

TEST(Command, ItemKindsShareTheCountsOfTheirCharacterKinds) {
    const struct {
        int item, chara;
    } pairs[] = {
        {ICMD_STAGE_CLEAR, CCMD_STAGE_CLEAR},
        {ICMD_MESSAGE, CCMD_MESSAGE},
        {ICMD_WARP, CCMD_WARP},
        {ICMD_SET_TARGET, CCMD_SET_TARGET},
        {ICMD_STATUS_OP2, CCMD_STATUS_OP2},
        {ICMD_TAKE_ITEM, CCMD_TAKE_ITEM},
        {ICMD_SHOW_PICTURE, CCMD_SHOW_PICTURE},
        {ICMD_SCREEN_COLOUR, CCMD_SCREEN_COLOUR},
        {ICMD_ARRANGE, CCMD_ARRANGE},
        {ICMD_LOOP, CCMD_LOOP},
    };
    for (const auto& p : pairs) {
        EXPECT_EQ(CharaKindOf(CMDSET_ITEM, p.item), p.chara);
        EXPECT_EQ(CmdParamCount(CMDSET_ITEM, p.item), CmdParamCount(CMDSET_CHARA, p.chara));
    }
    for (int kind = ICMD_STAGE_CLEAR; kind < kItemCmdKindCount; ++kind)
        EXPECT_EQ(CmdParamCount(CMDSET_ITEM, kind), CmdParamCount(CMDSET_CHARA, kind + 15));
    // The movements keep their settings in the move record, not in parameters.
    for (int kind : {CCMD_STRAIGHT_MOVE, CCMD_GROUND_TURN_MOVE, CCMD_CIRCLE_MOVE, CCMD_CHARGE_MOVE,
                     CCMD_HOMING_MOVE, CCMD_OFFSCREEN_AVOID_MOVE, CCMD_CANCEL_MOVE})
        EXPECT_EQ(CmdParamCount(CMDSET_CHARA, kind), 0) << kind;
    EXPECT_EQ(CmdParamCount(CMDSET_CHARA, CCMD_TURN), 1);
    EXPECT_EQ(CmdParamCount(CMDSET_CHARA, CCMD_JUMP), 5);
}

TEST(Command, DatabaseReferencesAreRepairedWhenTheDatabasesAreKnown) {
    DataRefs refs;
    refs.db.bKnown = true;
    refs.db.nAnime = 4;
    refs.db.nSound = 3;
    refs.db.nEffect = 6;
    refs.db.nBmpCharaExc = 1;
    refs.db.nAnimeSet = 2;
    refs.db.nBgm = 0;
    refs.db.nSwordType = 2;
    refs.db.swordFrameTimes = {{3, 4}, {5000, 6000}};
    ReadContext ctx;
    ctx.refs = &refs;
    struct Case {
        const char* what;
        int kind;
        Params stored, read;
    } cases[] = {
        {"effect -1", CCMD_RUN_EFFECT, {-1, 5}, {1, 5, 0, 0, 0, 0, 0, 0}},
        {"effect in range", CCMD_RUN_EFFECT, {5}, {5, 0, 0, 0, 0, 0, 0, 0}},
        {"anime set", CCMD_CHANGE_ANIME_SET, {2}, {0}},
        {"graphic of a one-entry table", CCMD_CHANGE_GRAPHIC, {4, 1, 0}, {4, 0, 0}},
        {"graphic of another kind", CCMD_CHANGE_GRAPHIC, {3, 9, 0}, {3, 9, 0}},
        {"empty BGM table", CCMD_PLAY_BGM, {3, 1}, {0, 1}},
        {"sound", CCMD_PLAY_SOUND, {3}, {1}},
    };
    for (const Case& c : cases) {
        const cEdCommand r = ReadAt(Make(0, c.kind, c.stored), 842, ctx);
        EXPECT_EQ(r.params, c.read) << c.what;
    }
    cEdCommand c = Make(0, CCMD_WAIT, {});
    c.nAnime = 4;
    c.nSound = -1;
    const cEdCommand r = ReadAt(c, 842, ctx);
    EXPECT_EQ(r.nAnime, 0);
    EXPECT_EQ(r.nSound, 0);
    EXPECT_EQ(ReadAt(c, 842).nAnime, 4);  // no databases: left alone

    // Sword time: the frame times summed, capped at 9999 after each addition.
    cEdCommand sword = Make(0, CCMD_SWORD, {});
    sword.shot.emplace();
    sword.shot->nTrajectory = 1;
    EXPECT_EQ(ReadAt(sword, 842, ctx).nTime, 9999);
    sword.shot->nTrajectory = 0;
    EXPECT_EQ(ReadAt(sword, 842, ctx).nTime, 7);
    sword.shot->nTrajectory = 7;  // out of range: type 0
    const cEdCommand repaired = ReadAt(sword, 842, ctx);
    EXPECT_EQ(repaired.shot->nTrajectory, TRAJ_STRAIGHT);
    EXPECT_EQ(repaired.nTime, 7);
    refs.db.nSwordType = 0;  // an empty sword table leaves the time alone
    refs.db.swordFrameTimes.clear();
    sword.nTime = 12;
    EXPECT_EQ(ReadAt(sword, 842, ctx).nTime, 12);
    EXPECT_EQ(ReadAt(Make(0, CCMD_SWORD, {}), 842, ctx).nTime, 0);  // no shot: no repair
}

TEST(Command, PaletteReferencesAreRepaired) {
    const std::vector<cEdBlock> commonBlocks(5), stageBlocks(2);
    const std::vector<cEdChara> commonCharas(6), stageCharas(3);
    const std::vector<cEdItem> commonItems(7), stageItems(4);
    DataRefs refs;
    refs.common = {&commonBlocks, &commonCharas, &commonItems};
    refs.stage = {&stageBlocks, &stageCharas, &stageItems};
    cEdCommand shot = Make(0, CCMD_SHOT, {});
    shot.shot.emplace();
    shot.shot->nItemSource = 2;
    shot.shot->nItemIndex = 4;
    ClampCmdPaletteRefs(shot, refs);
    EXPECT_EQ(shot.shot->nItemSource, 0);
    EXPECT_EQ(shot.shot->nItemIndex, 0);

    cEdCommand summon = Make(0, CCMD_SUMMON_CHARA, {});
    summon.shot.emplace();
    summon.shot->nSummonPalette = 0;
    summon.shot->nSummonIndex = 6;
    ClampCmdPaletteRefs(summon, refs);
    EXPECT_EQ(summon.shot->nSummonIndex, 1);
    summon.shot->nSummonIndex = 5;
    ClampCmdPaletteRefs(summon, refs);
    EXPECT_EQ(summon.shot->nSummonIndex, 5);

    // A one-entry palette has no entry 1 to fall back on.
    const std::vector<cEdChara> oneChara(1);
    DataRefs small = refs;
    small.common.charas = &oneChara;
    summon.shot->nSummonIndex = 3;
    ClampCmdPaletteRefs(summon, small);
    EXPECT_EQ(summon.shot->nSummonIndex, 0);

    cEdCommand take = Make(1, ICMD_TAKE_ITEM, {1, -1});
    take.flows.resize(1);
    take.flows[0].commands.push_back(Make(0, CCMD_TAKE_ITEM, {0, 7}));
    ClampCmdPaletteRefs(take, refs);
    EXPECT_EQ(take.params, (Params{1, 1}));
    EXPECT_EQ(take.flows[0].commands[0].params, (Params{0, 1}));
}

TEST(Command, DamagedCommandsAreRefused) {
    cEdCommand c = Make(0, CCMD_MESSAGE, {});
    const auto good = WriteAt(c, 842);
    // The parameter count is the last int32 before the parameters (none here).
    for (int32_t count : {-1, INT32_MAX, 4097, 2}) {
        auto bytes = good;
        std::memcpy(bytes.data() + bytes.size() - 4, &count, 4);
        cEdCommand r;
        const LoadStatus status = ReadInto(bytes, r);
        EXPECT_EQ(status.result, LoadResult::Damaged) << count;
        EXPECT_NE(status.detail.find("params"), std::string::npos) << status.detail;
    }
    // Truncated at every byte: a clear error, never a crash.
    cEdCommand full = Make(0, CCMD_SHOT, {});
    full.shot.emplace();
    full.move.emplace();
    full.condList.emplace();
    full.condList->conds.resize(1);
    full.flows.resize(1);
    full.strText = "text";
    const auto bytes = WriteAt(full, 842);
    for (size_t n = 4; n < bytes.size(); ++n) {
        cEdCommand r;
        EXPECT_EQ(ReadInto(std::vector<uint8_t>(bytes.begin(), bytes.begin() + n), r).result,
                  LoadResult::Damaged)
            << n;
    }
}

}  // namespace

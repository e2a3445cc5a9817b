// Conditions and condition lists: layouts by version and the upgrades of old files.
#include <gtest/gtest.h>

#include "behaviour_test_util.h"
#include "data/behaviour/cond.h"
#include "data_test_util.h"

using datatest::Bytes;
using datatest::ReadAt;
using datatest::ReadInto;

namespace {

cEdCond MakeCond(int kind, int leftSource, int leftOwner, int leftStatus, int rightKind = 0,
                 int rightOwner = 0, int rightStatus = 0, int compare = 0) {
    cEdCond c;
    c.nKind = kind;
    c.nLeftSource = leftSource;
    c.nLeftOwner = leftOwner;
    c.nLeftStatus = leftStatus;
    c.nRightKind = rightKind;
    c.nRightOwner = rightOwner;
    c.nRightStatus = rightStatus;
    c.nCompare = compare;
    return c;
}

TEST(Cond, UpgradesOfOldFilesApplyBelowTheirVersionOnly) {
    struct Case {
        const char* what;
        int32_t version;
        cEdCond stored;
        int kind, leftSource, leftOwner, leftStatus, rightKind, rightOwner, rightStatus, compare;
    } cases[] = {
        {"kinds 5, 6 inserted", 150, MakeCond(5, 0, 0, 0), 7, 0, 0, 0, 1, 1, 0, 0},
        {"kind 4 stays", 150, MakeCond(4, 1, 0, 0), 4, 1, 0, 0, 0, 0, 0, 0},
        {"kind 5 at 160", 160, MakeCond(5, 0, 0, 0), 5, 0, 0, 0, 0, 0, 0, 0},
        {"status renumbered twice", 160, MakeCond(4, 0, 1, 12), 4, 0, 1, 14, 0, 0, 0, 0},
        {"variable source kept", 160, MakeCond(4, 1, 1, 12), 4, 1, 1, 12, 0, 0, 0, 0},
        {"right status twice", 167, MakeCond(4, 1, 0, 0, 2, 0, 10), 4, 1, 0, 0, 2, 0, 12, 0},
        {"system owner not renumbered", 167, MakeCond(4, 0, 2, 12), 4, 0, 5, 12, 0, 0, 0, 0},
        {"status at 168", 168, MakeCond(4, 0, 1, 12), 4, 0, 1, 13, 0, 0, 0, 0},
        {"status at 203", 203, MakeCond(4, 0, 1, 12), 4, 0, 1, 12, 0, 0, 0, 0},
        {"kind 6 comparison flip", 160, MakeCond(6, 0, 0, 2, 0, 0, 0, 1), 6, 0, 0, 2, 0, 0, 0, 0},
        {"kind 6 at 161", 161, MakeCond(6, 0, 0, 2, 0, 0, 0, 1), 6, 0, 0, 2, 0, 0, 0, 1},
        {"kind 5 state", 209, MakeCond(5, 0, 1, 6), 5, 0, 1, 7, 0, 0, 0, 0},
        {"kind 5 at 210", 210, MakeCond(5, 0, 1, 6), 5, 0, 1, 6, 0, 0, 0, 0},
        {"distance owner", 656, MakeCond(7, 1, 3, 4, 0, 0), 7, 0, 0, 4, 1, 1, 0, 0},
        {"distance display", 744, MakeCond(7, 1, 3, 4, 0, 0), 7, 0, 3, 4, 1, 1, 0, 0},
        {"distance switches", 745, MakeCond(7, 1, 3, 4, 0, 0), 7, 1, 3, 4, 1, 1, 0, 0},
        {"distance at 746", 746, MakeCond(7, 1, 3, 4, 0, 0), 7, 1, 3, 4, 0, 0, 0, 0},
        {"target slots inserted", 700, MakeCond(4, 1, 2, 0, 2, 1, 0), 4, 1, 5, 0, 2, 1, 0, 0},
        {"owners at 767", 767, MakeCond(4, 1, 2, 0, 2, 2, 0), 4, 1, 2, 0, 2, 2, 0, 0},
        {"kind 200 never shifted", 150, MakeCond(200, 0, 0, 0), 200, 0, 0, 0, 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const cEdCond r = ReadAt(c.stored, c.version);
        EXPECT_EQ(r.nKind, c.kind);
        EXPECT_EQ(r.nLeftSource, c.leftSource);
        EXPECT_EQ(r.nLeftOwner, c.leftOwner);
        EXPECT_EQ(r.nLeftStatus, c.leftStatus);
        EXPECT_EQ(r.nRightKind, c.rightKind);
        EXPECT_EQ(r.nRightOwner, c.rightOwner);
        EXPECT_EQ(r.nRightStatus, c.rightStatus);
        EXPECT_EQ(r.nCompare, c.compare);
    }
}

TEST(Cond, OldLayoutsHoldFewerMembers) {
    cEdCond c = MakeCond(1, 0, 0, 0);
    c.nLeftIndex = 9;
    c.bPercent = 1;
    c.nMeasure = 3;
    c.nValue = -4;
    EXPECT_EQ(rec::CountEntries<cEdCond>(42), 6);
    EXPECT_EQ(rec::CountEntries<cEdCond>(43), 7);
    EXPECT_EQ(rec::CountEntries<cEdCond>(110), 17);
    struct Case {
        int32_t version;
        int leftIndex, percent;
    } cases[] = {{42, 0, 0}, {43, 0, 1}, {109, 0, 1}, {110, 9, 1}, {842, 9, 1}};
    for (const Case& k : cases) {
        const cEdCond r = ReadAt(c, k.version);
        EXPECT_EQ(r.nLeftIndex, k.leftIndex) << k.version;
        EXPECT_EQ(r.bPercent, k.percent) << k.version;
        EXPECT_EQ(r.nMeasure, 3) << k.version;
        EXPECT_EQ(r.nValue, -4) << k.version;
    }
}

TEST(Cond, HandBuiltVersion100ConditionDropsItsScratchValues) {
    // kind, value, two int16 nobody reads, comparison, percent, measure.
    const auto bytes =
        Bytes().I32(100).I32(6).U8(2).I32(77).I16(1234).I16(-1).U8(3).U8(1).U8(0).I32(0).data;
    cEdCond r;
    ASSERT_TRUE(ReadInto(bytes, r).Ok());
    EXPECT_EQ(r.nKind, 2);
    EXPECT_EQ(r.nValue, 77);
    EXPECT_EQ(r.nLeftIndex, 0);
    EXPECT_EQ(r.nCompare, 3);
    EXPECT_EQ(r.bPercent, 1);
}

TEST(Cond, ListsHoldTheirConditionsFrom766) {
    cCondList list;
    list.nMode = 1;
    list.bLatch = 1;
    list.conds.push_back(MakeCond(1, 0, 0, 0));
    for (int32_t version : {764, 765}) {
        const cCondList r = ReadAt(list, version);
        EXPECT_EQ(r.nMode, 1);
        EXPECT_EQ(r.bLatch, 1);
        EXPECT_TRUE(r.conds.empty()) << version;
    }
    EXPECT_EQ(ReadAt(list, 766).conds.size(), 1u);
}

TEST(Cond, ValuesOutsideTheirRangesMakeAConditionInvalid) {
    struct Case {
        cEdCond cond;
        bool valid;
    } cases[] = {
        {MakeCond(1, 0, 0, 0, 0, 0, 0, 7), true},
        {MakeCond(1, 0, 0, 0, 0, 0, 0, 8), false},
        {MakeCond(4, 0, 5, 0), true},
        {MakeCond(4, 0, 6, 0), false},
        {MakeCond(4, 0, 0, 0, 4), false},
        {MakeCond(6, 0, 0, 0, 0, 0, 0, 2), false},
        {MakeCond(7, 2, 4, 0), true},
        {MakeCond(7, 3, 0, 0), false},
        {MakeCond(0, 0, 0, 0), false},
        {MakeCond(8, 0, 0, 0), false},
        // Statuses: 0..14 of a character, 0..4 of the system (owner 5).
        {MakeCond(4, 0, 1, 14), true},
        {MakeCond(4, 0, 1, 15), false},
        {MakeCond(4, 0, 5, 4), true},
        {MakeCond(4, 0, 5, 5), false},
        {MakeCond(4, 1, 5, 99), true},
        {MakeCond(4, 0, 0, 0, 2, 5, 5), false},
        {MakeCond(4, 0, 0, 0, 2, 0, 14), true},
        {MakeCond(4, 0, 0, 0, 3, 5, 200), true},
    };
    for (const Case& c : cases) EXPECT_EQ(c.cond.IsValid(), c.valid) << int(c.cond.nKind);
    cEdCond measure = MakeCond(7, 0, 0, 0);
    measure.nMeasure = 7;
    EXPECT_FALSE(measure.IsValid());
}

}  // namespace

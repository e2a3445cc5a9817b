#include "actors/chara_effect.h"

#include <gtest/gtest.h>

#include "data/database/database.h"

namespace {

// Installs a character-effect database of the given entries and prepares the tables.
struct EffectDb {
    explicit EffectDb(std::vector<cDbCharaEffect> entries) : saved(Database.CharaEffect) {
        Database.CharaEffect = std::move(entries);
        Database.MakeWorkCopies();
        InitDbWorkTableA();
    }
    ~EffectDb() {
        Database.CharaEffect = saved;
        Database.MakeWorkCopies();
        InitDbWorkTableA();
    }
    std::vector<cDbCharaEffect> saved;
};

cDbCharaEffect Entry(int kind, int time, int p1, int p2) {
    cDbCharaEffect e;
    e.nKind = kind;
    e.nParam[FX_TIME] = time;
    e.nParam[FX_P2] = p1;
    e.nParam[FX_P3] = p2;
    return e;
}

int StepsToEnd(cCharaEffectInst& fx, int limit = 10000) {
    for (int i = 1; i <= limit; ++i) {
        if (fx.Step()) return i;
    }
    return -1;
}

TEST(CharaEffect, EqualValuesEndByTheRunningSum) {
    EffectDb db({Entry(0, 0, 0, 0), Entry(CEFF_ZOOM, 5, 40, 40), Entry(CEFF_ZOOM, 20, 7, 7)});
    cCharaEffectInst fx;
    fx.Start(1, 0, 0);
    EXPECT_EQ(StepsToEnd(fx), 31);
    fx.Start(2, 0, 0);
    EXPECT_EQ(StepsToEnd(fx), 120);
}

TEST(CharaEffect, ReversedRunsBackAndBothWaysReturns) {
    EffectDb db({Entry(0, 0, 0, 0), Entry(CEFF_BURST, 1, 0, 32)});
    cCharaEffectInst fx;
    fx.Start(1, CEFF_MODE_REVERSED, 0);
    EXPECT_EQ(fx.dCurrent, 32);
    EXPECT_EQ(fx.nEnd, 0);
    const int reversed = StepsToEnd(fx);
    fx.Start(1, CEFF_MODE_NORMAL, 0);
    const int forward = StepsToEnd(fx);
    EXPECT_GT(forward, 5);
    fx.Start(1, CEFF_MODE_BOTH_WAYS, 0);
    EXPECT_EQ(StepsToEnd(fx), forward + reversed);
    fx.Start(1, CEFF_MODE_BOTH_WAYS, 1);
    EXPECT_EQ(StepsToEnd(fx, 500), -1);
}

TEST(CharaEffect, PreparingTwiceGivesOneTableAndLeavesTheDatabase) {
    EffectDb db({Entry(0, 0, 0, 0), Entry(CEFF_BURST, 5, 3, 30)});
    InitDbWorkTableA();
    EXPECT_EQ(CharaEffectReversed[1].nStart, 30);
    EXPECT_EQ(CharaEffectReversed[1].nEnd, 3);
    EXPECT_EQ(Database.CharaEffectWork[1].nParam[FX_P2], 3);
    EXPECT_EQ(CharaEffectForward[1].nStart, 3);
}

TEST(CharaEffect, BlinkRunsForItsTimeAndAZeroTimeEndsAtOnce) {
    EffectDb db({Entry(0, 0, 0, 0), Entry(CEFF_BLINK, 2, 2, 0), Entry(CEFF_BURST, 0, 0, 32)});
    cCharaEffectInst fx;
    fx.Start(1, 0, 0);
    EXPECT_EQ(fx.nEnd, 2);
    EXPECT_GE(StepsToEnd(fx), 12);
    fx.Start(2, 0, 0);
    EXPECT_EQ(StepsToEnd(fx), 1);
    fx.Reset();
    EXPECT_EQ(fx.nEffect, 0);
    EXPECT_EQ(fx.Kind(), 0);
}

}  // namespace

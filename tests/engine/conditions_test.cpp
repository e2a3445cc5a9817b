// Conditions: lists and their modes, variables and multiples, statuses of the character and
// its targets with percentages and stored widths, system values, the random operand and the
// gate of a flow.
#include <climits>

#include "data/user/user_data.h"
#include "engine/conditions.h"
#include "engine/status_op_fields.h"
#include "logic_fixture.h"

namespace {

cEdCond VarCond(int kind, int index, int cmp, int32_t operand) {
    cEdCond c;
    c.nKind = static_cast<uint8_t>(kind);
    c.nLeftIndex = static_cast<int16_t>(index);
    c.nCompare = static_cast<uint8_t>(cmp);
    c.nValue = operand;
    return c;
}

// Kind 4: status `status` of object `object` against a constant.
cEdCond StatusCond(int object, int status, int cmp, int32_t operand, bool percent = false) {
    cEdCond c;
    c.nKind = COND_STATUS;
    c.nLeftSource = 0;
    c.nLeftOwner = static_cast<uint8_t>(object);
    c.nLeftStatus = static_cast<uint8_t>(status);
    c.nCompare = static_cast<uint8_t>(cmp);
    c.nValue = operand;
    c.bPercent = percent ? 1 : 0;
    return c;
}

using ConditionTest = LogicTest;

TEST_F(ConditionTest, MultiplesUseTheMagnitudeAndADivisorOfZero) {
    struct Case {
        int32_t value, operand;
        int cmp;
        bool expected;
    } cases[] = {
        {-6, 4, CMP_MULTIPLE, false},
        {-8, 4, CMP_MULTIPLE, true},
        {-8, 4, CMP_NOT_MULTIPLE, false},
        {-6, 4, CMP_NOT_MULTIPLE, true},
        {7, 0, CMP_MULTIPLE, true},
        {7, 0, CMP_NOT_MULTIPLE, false},
        {INT_MIN, -1, CMP_MULTIPLE, true},
        {INT_MIN, 3, CMP_NOT_MULTIPLE, true},
        {5, 5, 8, false},  // no such comparison
    };
    for (const Case& k : cases) {
        host.commonVars[12] = k.value;
        cEdCond c = VarCond(COND_COMMON_VAR, 12, k.cmp, k.operand);
        EXPECT_EQ(EvalCond(c, &self), k.expected)
            << k.value << " cmp " << k.cmp << " " << k.operand;
    }
}

TEST_F(ConditionTest, VariableKindsReadTheirOwnLists) {
    host.commonVars[3] = 1;
    host.stageVars[3] = 2;
    self.vars[3] = 3;
    for (int kind = COND_COMMON_VAR; kind <= COND_CHARA_VAR; ++kind) {
        cEdCond c = VarCond(kind, 3, CMP_EQUAL, kind);
        EXPECT_TRUE(EvalCond(c, &self)) << kind;
    }
    cEdCond charaVar = VarCond(COND_CHARA_VAR, 3, CMP_EQUAL, 0);
    EXPECT_FALSE(EvalCond(charaVar, nullptr)) << "no subject, no character variables";
    cEdCond none = VarCond(0, 3, CMP_EQUAL, 0);
    EXPECT_FALSE(EvalCond(none, &self));
}

TEST_F(ConditionTest, ListModesAndEmptyLists) {
    std::vector<cEdCond> empty;
    EXPECT_TRUE(EvalCondList(empty, 0, &self));
    EXPECT_FALSE(EvalCondList(empty, 1, &self));
    std::vector<cEdCond> mixed{VarCond(COND_COMMON_VAR, 1, CMP_EQUAL, 0),
                               VarCond(COND_COMMON_VAR, 1, CMP_EQUAL, 5)};
    EXPECT_FALSE(EvalCondList(mixed, 0, &self));
    EXPECT_TRUE(EvalCondList(mixed, 1, &self));
    EXPECT_FALSE(EvalCondList(mixed, 2, &self)) << "an unknown mode never holds";
}

TEST_F(ConditionTest, ListStopsAtTheDecidingCondition) {
    cEdCond random = StatusCond(0, STATUS_HP, CMP_AT_LEAST, 0);
    random.nRightKind = 1;
    random.nRandMin = 1;
    random.nRandMax = 6;
    std::vector<cEdCond> allList{VarCond(COND_COMMON_VAR, 1, CMP_EQUAL, 5), random};
    std::vector<cEdCond> anyList{VarCond(COND_COMMON_VAR, 1, CMP_EQUAL, 0), random};
    const uint32_t before = GameRandState();
    EXPECT_FALSE(EvalCondList(allList, 0, &self));
    EXPECT_TRUE(EvalCondList(anyList, 1, &self));
    EXPECT_EQ(GameRandState(), before) << "the random condition was never reached";
}

TEST_F(ConditionTest, RandomOperandDrawsOnceWithinItsBoundsAndLeavesTheConditionAsStored) {
    // HP at least a random operand from 10 to 60 (bounds in either order): never with 9 HP,
    // always with 60.
    cEdCond c = StatusCond(0, STATUS_HP, CMP_AT_LEAST, 0);
    c.nRightKind = 1;
    c.nRandMin = 60;
    c.nRandMax = 10;
    for (const int hp : {9, 60}) {
        self.ch.nHp = hp;
        for (int i = 0; i < 20; ++i) {
            const uint32_t before = GameRandState();
            EXPECT_EQ(EvalCond(c, &self), hp == 60);
            EXPECT_EQ(RandCallsSince(before), 1);
            // Conditions may be shared by every character of a definition: evaluating one
            // changes nothing in it.
            EXPECT_EQ(c.nValue, 0);
        }
    }
}

TEST_F(ConditionTest, HpAgainstAPercentageOfItsMaximum) {
    self.ch.nMaxHp = 200;
    self.ch.nHp = 30;
    cEdCond c = StatusCond(0, STATUS_HP, CMP_AT_LEAST, 15, true);
    EXPECT_TRUE(EvalCond(c, &self)) << "15 % of 200 is 30";
    self.ch.nHp = 29;
    EXPECT_FALSE(EvalCond(c, &self));
    // Other statuses have no maximum: their percentage is 0.
    self.def.nDefence = 0;
    cEdCond defence = StatusCond(0, STATUS_DEFENCE, CMP_EQUAL, 50, true);
    EXPECT_TRUE(EvalCond(defence, &self));
}

TEST_F(ConditionTest, TargetsSightAndUnknownStatuses) {
    // Slot 2 empty: false whatever the comparison, on either side.
    for (int cmp = 0; cmp < 8; ++cmp) {
        cEdCond left = StatusCond(2, STATUS_HP, cmp, 0);
        EXPECT_FALSE(EvalCond(left, &self)) << cmp;
        cEdCond right = StatusCond(0, STATUS_HP, cmp, 0);
        right.nRightKind = 2;
        right.nRightOwner = 2;
        right.nRightStatus = STATUS_HP;
        EXPECT_FALSE(EvalCond(right, &self)) << cmp;
    }
    self.SetTarget(1, &other);
    other.def.nSightRange = 5;
    // The sight of a computer-operated character on the left is its stored value, compared
    // like any other status: 5 = 5 holds, whoever operates the target.
    cEdCond sight = StatusCond(2, STATUS_SIGHT, CMP_EQUAL, 5);
    EXPECT_TRUE(EvalCond(sight, &self)) << "computer-operated, on the left";
    // As the operand, the sight of a computer-operated object makes the condition false:
    // HP 5 "である" (target 2's sight, 5) fails until the target is player-operated.
    self.ch.nHp = 5;
    cEdCond sightOperand = StatusCond(0, STATUS_HP, CMP_EQUAL, 0);
    sightOperand.nRightKind = 2;  // a status
    sightOperand.nRightOwner = 2;
    sightOperand.nRightStatus = STATUS_SIGHT;
    EXPECT_FALSE(EvalCond(sightOperand, &self)) << "computer-operated, as the operand";
    other.mv.nOperator = 0;
    EXPECT_TRUE(EvalCond(sight, &self));
    EXPECT_TRUE(EvalCond(sightOperand, &self)) << "player-operated, as the operand";
    cEdCond unknown = StatusCond(2, 15, CMP_EQUAL, 12345);
    EXPECT_TRUE(EvalCond(unknown, &self)) << "a status past the table holds";
}

TEST_F(ConditionTest, NarrowStatusesCompareTheirLowBitsSigned) {
    self.def.nZ = 200;  // stored byte, read as -56
    cEdCond c = StatusCond(0, STATUS_Z, CMP_BELOW, 0);
    EXPECT_TRUE(EvalCond(c, &self));
    self.def.nStopEase = 10;
    cEdCond stop = StatusCond(0, STATUS_STOP_EASE, CMP_EQUAL, 65536 + 10);
    EXPECT_TRUE(EvalCond(stop, &self)) << "the operand's low 16 bits";
}

TEST_F(ConditionTest, OperandFromAnotherStatusAVariableOrTheSystem) {
    self.SetTarget(0, &other);
    other.ch.nHp = 7;
    self.ch.nHp = 7;
    cEdCond fromTarget = StatusCond(0, STATUS_HP, CMP_EQUAL, 0);
    fromTarget.nRightKind = 2;
    fromTarget.nRightOwner = 1;
    fromTarget.nRightStatus = STATUS_HP;
    EXPECT_TRUE(EvalCond(fromTarget, &self));
    EXPECT_EQ(fromTarget.nValue, 0) << "evaluating leaves the condition as stored";
    other.ch.nHp = 8;
    EXPECT_FALSE(EvalCond(fromTarget, &self)) << "the operand is read at every evaluation";
    other.ch.nHp = 7;

    host.stageVars[40] = 7;
    cEdCond fromVar = StatusCond(0, STATUS_HP, CMP_EQUAL, 0);
    fromVar.nRightKind = 3;
    fromVar.nRightScope = 1;
    fromVar.nRightIndex = 40;
    EXPECT_TRUE(EvalCond(fromVar, &self));

    host.sys[SYSVAL_TIME] = 120;
    cEdCond fromTime = StatusCond(0, STATUS_HP, CMP_EQUAL, 0);
    fromTime.nRightKind = 2;
    fromTime.nRightOwner = 5;
    fromTime.nRightStatus = SYSVAL_TIME;
    self.ch.nHp = 120;
    EXPECT_TRUE(EvalCond(fromTime, &self));
    host.timeLimitOff = true;
    EXPECT_FALSE(EvalCond(fromTime, &self)) << "no time limit: the time reads 0";
    EXPECT_EQ(fromTime.nValue, 0);
}

TEST_F(ConditionTest, SystemValuesAndUnlimitedLives) {
    host.timeLimitOff = true;
    host.sys[SYSVAL_TIME] = 300;
    cEdCond time = StatusCond(5, SYSVAL_TIME, CMP_EQUAL, 300);
    EXPECT_TRUE(EvalCond(time, &self)) << "the left side reads the counter";

    host.unlimitedLives = true;
    host.sys[SYSVAL_LIVES] = UNLIMITED_LIVES;
    cEdCond lives = StatusCond(5, SYSVAL_LIVES, CMP_EQUAL, 100);
    SystemData.bCompat819 = 0;
    EXPECT_TRUE(EvalCond(lives, &self));
    SystemData.bCompat819 = 1;
    EXPECT_FALSE(EvalCond(lives, &self)) << "older projects: never holds";

    cEdCond livesOperand = StatusCond(0, STATUS_HP, CMP_EQUAL, 0);
    livesOperand.nRightKind = 2;
    livesOperand.nRightOwner = 5;
    livesOperand.nRightStatus = SYSVAL_LIVES;
    // Unlimited lives read 0 as an operand in older projects, else 100.
    self.ch.nHp = 100;
    EXPECT_FALSE(EvalCond(livesOperand, &self));
    self.ch.nHp = 0;
    EXPECT_TRUE(EvalCond(livesOperand, &self));
    SystemData.bCompat819 = 0;
    EXPECT_FALSE(EvalCond(livesOperand, &self));
    self.ch.nHp = 100;
    EXPECT_TRUE(EvalCond(livesOperand, &self));
}

TEST_F(ConditionTest, VariableLeftSideWithPercentComparesWithZero) {
    host.commonVars[5] = 0;
    cEdCond c;
    c.nKind = COND_STATUS;
    c.nLeftSource = 1;
    c.nLeftScope = 0;
    c.nLeftIndex = 5;
    c.nCompare = CMP_EQUAL;
    c.nValue = 80;
    c.bPercent = 1;
    EXPECT_TRUE(EvalCond(c, &self));
    c.nLeftScope = 2;
    EXPECT_FALSE(EvalCond(c, &self)) << "no third scope";
}

TEST_F(ConditionTest, KeepPassedFlowStaysPassedAfterTheVariableChangesBack) {
    for (int latch : {0, 1}) {
        cCharaBase c;
        cEdFlow f = FlowOf({Cmd(CCMD_WAIT)});
        f.conds = {VarCond(COND_COMMON_VAR, 9, CMP_EQUAL, 1)};
        f.bCondLatch = static_cast<uint8_t>(latch);
        SetupFlows(c, cFlowList{f}, 0, -1);
        cFlowInst& inst = c.flow.vFlowInsts[0];
        host.commonVars[9] = 0;
        EXPECT_FALSE(EvalFlowCond(inst, c));
        host.commonVars[9] = 1;
        EXPECT_TRUE(EvalFlowCond(inst, c));
        host.commonVars[9] = 0;
        EXPECT_EQ(EvalFlowCond(inst, c), latch == 1) << latch;
    }
}

TEST_F(ConditionTest, PercentOfRoundsHalfAwayFromZeroAndSaturates) {
    struct Case {
        int32_t a, b, expected;
    } cases[] = {{7, 50, 4},
                 {-7, 50, -4},
                 {200, 15, 30},
                 {1, 49, 0},
                 {-1, 50, -1},
                 {999999, 999999, INT_MAX},
                 {-999999, 999999, INT_MIN}};
    for (const Case& k : cases) EXPECT_EQ(PercentOf(k.a, k.b), k.expected) << k.a << " " << k.b;
    EXPECT_EQ(PercentOf8(200, 50), -28) << "the low 8 bits of a, signed";
    EXPECT_EQ(PercentOf16(65536 + 10, 50), 5);
    int32_t v = 50;
    EXPECT_EQ(ClampInPlace(v, 0, 20), 20);
    EXPECT_EQ(v, 20);
}

}  // namespace

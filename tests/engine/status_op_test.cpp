// The status operation: operators at the range edges, each kind of target, the operand
// sources, the side effects of HP, maxima, sight and stopping, and the executors in the
// command tables.
#include <climits>

#include "actors/actor_math.h"
#include "data/user/user_data.h"
#include "engine/cmd_table.h"
#include "engine/engine_flow_runner.h"
#include "engine/status_op.h"
#include "engine/status_op_fields.h"
#include "logic_fixture.h"

namespace {

// A status operation: `target` as parameters 0..4 would give them, then operator and constant.
struct Op {
    int changesVar = 0, scope = 0, number = 0, object = 0, status = 0;
    int op = STATUS_OP_SET, source = 0, constant = 0;
};

cEdCommand StatusOpCmd(const Op& o) {
    cEdCommand c = Cmd(CCMD_STATUS_OP);
    c.params.resize(18, 0);
    c.params[0] = o.changesVar;
    c.params[1] = o.scope;
    c.params[2] = o.number;
    c.params[3] = o.object;
    c.params[4] = o.status;
    c.params[5] = o.op;
    c.params[6] = o.source;
    c.params[7] = o.constant;
    return c;
}

cEdCommand CommonVarOp(int number, int op, int constant) {
    return StatusOpCmd({1, 0, number, 0, 0, op, 0, constant});
}
cEdCommand SelfStatusOp(int status, int op, int constant) {
    return StatusOpCmd({0, 0, 0, 0, status, op, 0, constant});
}

using StatusOpTest = LogicTest;

TEST_F(StatusOpTest, OperatorsAtTheEdgesOfAVariable) {
    struct Case {
        int32_t start;
        int op;
        int32_t operand, expected;
    } cases[] = {
        {999999, STATUS_OP_MUL, 2, 999999},
        {-999999, STATUS_OP_MUL, 2, -999999},
        {999999, STATUS_OP_MUL, 999999, 999999},
        {999999, STATUS_OP_MUL, 4295, 999999},  // wraps to 28409 in 32 bits
        {-999999, STATUS_OP_MUL, 999999, -999999},
        {999999, STATUS_OP_ADD, INT_MAX, 999999},
        {-999999, STATUS_OP_SUB, INT_MAX, -999999},
        {17, STATUS_OP_DIV, 0, 17},
        {17, STATUS_OP_MOD, 0, 17},
        {-17, STATUS_OP_DIV, 5, -3},
        {-17, STATUS_OP_MOD, 5, -2},
        {-999999, STATUS_OP_DIV, -1, 999999},
        {7, STATUS_OP_PERCENT, 50, 4},
        {-7, STATUS_OP_PERCENT, 50, -4},
        {5, STATUS_OP_SET, 2000000, 999999},
        {5, 7, 3, 5},  // no such operator
    };
    for (const Case& k : cases) {
        host.commonVars[4] = k.start;
        ExecStatusOp(self, CommonVarOp(4, k.op, k.operand));
        EXPECT_EQ(host.commonVars[4], k.expected) << k.start << " op " << k.op << " " << k.operand;
    }
}

TEST_F(StatusOpTest, ApplyReturnsTheValueBeforeTheClamp) {
    int32_t v = 10;
    EXPECT_EQ(ApplyStatusOp(v, 5, STATUS_OP_ADD, 0, 12), 15);
    EXPECT_EQ(v, 12);
    int8_t z = 3;
    EXPECT_EQ(ApplyStatusOpByte(z, 130, STATUS_OP_ADD, 0, 7), 127) << "saturated to the width";
    EXPECT_EQ(z, 7) << "computed wide, not wrapped to -123";
    int16_t s = 30000;
    ApplyStatusOpShort(s, 30000, STATUS_OP_ADD, 0, 200);
    EXPECT_EQ(s, 200);
}

TEST_F(StatusOpTest, HpStopsAtItsMaximumAndFlagsADefeatedTarget) {
    self.ch.nMaxHp = 100;
    self.ch.nHp = 50;
    ExecStatusOp(self, SelfStatusOp(STATUS_HP, STATUS_OP_ADD, 80));
    EXPECT_EQ(self.ch.nHp, 100);
    ExecStatusOp(self, SelfStatusOp(STATUS_HP, STATUS_OP_SUB, 500));
    EXPECT_EQ(self.ch.nHp, 0);
    EXPECT_EQ(host.defeatsNoted, 0) << "the executing character is not swept";

    self.SetTarget(0, &other);
    cEdCommand hit = StatusOpCmd({0, 0, 0, 1, STATUS_HP, STATUS_OP_SUB, 0, 10});
    ExecStatusOp(self, hit);
    EXPECT_EQ(other.ch.nHp, 0);
    EXPECT_EQ(host.defeatsNoted, 1);
}

TEST_F(StatusOpTest, HpModesTakeAPercentageOfTheMaximumOrTheCurrentValue) {
    self.ch.nMaxHp = 200;
    self.ch.nHp = 100;
    cEdCommand ofMax = SelfStatusOp(STATUS_HP, STATUS_OP_SUB, 10);
    ofMax.params[15] = 1;
    ExecStatusOp(self, ofMax);
    EXPECT_EQ(self.ch.nHp, 80);
    cEdCommand ofCurrent = SelfStatusOp(STATUS_HP, STATUS_OP_SUB, 50);
    ofCurrent.params[15] = 2;
    ExecStatusOp(self, ofCurrent);
    EXPECT_EQ(self.ch.nHp, 40);
    cEdCommand unknown = SelfStatusOp(STATUS_HP, STATUS_OP_SET, 1);
    unknown.params[15] = 3;
    ExecStatusOp(self, unknown);
    EXPECT_EQ(self.ch.nHp, 40);
}

TEST_F(StatusOpTest, LoweringTheMaximumLowersTheValue) {
    self.SetTarget(0, &other);
    other.ch.nMaxHp = 100;
    other.ch.nHp = 80;
    ExecStatusOp(self, StatusOpCmd({0, 0, 0, 1, STATUS_MAX_HP, STATUS_OP_SET, 0, 30}));
    EXPECT_EQ(other.ch.nMaxHp, 30);
    EXPECT_EQ(other.ch.nHp, 30);
    EXPECT_EQ(host.defeatsNoted, 0);
    ExecStatusOp(self, StatusOpCmd({0, 0, 0, 1, STATUS_MAX_HP, STATUS_OP_SET, 0, 0}));
    EXPECT_EQ(other.ch.nHp, 0);
    EXPECT_EQ(host.defeatsNoted, 1) << "defeated after the step";
    self.ch.nMaxSp = 50;
    self.ch.nSp = 50;
    ExecStatusOp(self, SelfStatusOp(STATUS_MAX_SP, STATUS_OP_SUB, 20));
    EXPECT_EQ(self.ch.nSp, 30);
}

TEST_F(StatusOpTest, NarrowStatusesAreComputedWideThenClamped) {
    self.def.nZ = 3;
    ExecStatusOp(self, SelfStatusOp(STATUS_Z, STATUS_OP_ADD, 10));
    EXPECT_EQ(self.def.nZ, 7);
    self.def.nZ = 3;
    ExecStatusOp(self, SelfStatusOp(STATUS_Z, STATUS_OP_ADD, 130));
    EXPECT_EQ(self.def.nZ, 7);
    self.def.nBodyImpact = 5;
    ExecStatusOp(self, SelfStatusOp(STATUS_BODY_IMPACT, STATUS_OP_SUB, 100));
    EXPECT_EQ(self.def.nBodyImpact, -20);
    self.def.nEmblem = 100;
    ExecStatusOp(self, SelfStatusOp(STATUS_MARK, STATUS_OP_MUL, 1000));
    EXPECT_EQ(self.def.nEmblem, 119);
    self.def.nBodyPower = 0;
    ExecStatusOp(self, SelfStatusOp(STATUS_BODY_POWER, STATUS_OP_SUB, 5));
    EXPECT_EQ(self.def.nBodyPower, -5) << "the operation lets the power go below 0";
    self.def.nDefence = 0;
    ExecStatusOp(self, SelfStatusOp(STATUS_DEFENCE, STATUS_OP_SUB, 5));
    EXPECT_EQ(self.def.nDefence, 0);
}

TEST_F(StatusOpTest, SightOnlyForPlayerOperatedAndStoppingRefreshesFriction) {
    self.def.nSightRange = 2;
    ExecStatusOp(self, SelfStatusOp(STATUS_SIGHT, STATUS_OP_SET, 5));
    EXPECT_EQ(self.def.nSightRange, 2);
    EXPECT_EQ(host.sightRebuilds, 0);
    self.mv.nOperator = 0;
    ExecStatusOp(self, SelfStatusOp(STATUS_SIGHT, STATUS_OP_SET, 5));
    EXPECT_EQ(self.def.nSightRange, 5);
    EXPECT_EQ(self.ch.nViewRange, 80);
    EXPECT_EQ(host.sightRebuilds, 1);

    self.mv.dFriction = 0;
    ExecStatusOp(self, SelfStatusOp(STATUS_STOP_EASE, STATUS_OP_SET, 150));
    EXPECT_EQ(self.def.nStopEase, 150);
    EXPECT_EQ(self.mv.dFriction, ToAccelPerStep(150));
}

TEST_F(StatusOpTest, MissingOrInvincibleTargetsChangeNothing) {
    self.ch.nHp = 5;
    ExecStatusOp(self, StatusOpCmd({0, 0, 0, 3, STATUS_HP, STATUS_OP_SET, 0, 1}));
    EXPECT_EQ(self.ch.nHp, 5) << "slot 3 is empty: not the character itself";
    self.SetTarget(0, &other);
    other.def.nInvincible = 1;
    other.def.nDefence = 4;
    cEdCommand op = StatusOpCmd({0, 0, 0, 1, STATUS_DEFENCE, STATUS_OP_SET, 0, 9});
    op.params[17] = 1;
    ExecStatusOp(self, op);
    EXPECT_EQ(other.def.nDefence, 4);
    op.params[17] = 0;
    ExecStatusOp(self, op);
    EXPECT_EQ(other.def.nDefence, 9);
}

TEST_F(StatusOpTest, SystemValuesKeepTheirRangesAndUnlimitedLivesStay) {
    host.sys[SYSVAL_TIME] = 990;
    ExecStatusOp(self, StatusOpCmd({0, 0, 0, 5, SYSVAL_TIME, STATUS_OP_ADD, 0, 50}));
    EXPECT_EQ(host.sys[SYSVAL_TIME], 999);
    ExecStatusOp(self, StatusOpCmd({0, 0, 0, 5, SYSVAL_SCROLL_X, STATUS_OP_SET, 0, -900}));
    EXPECT_EQ(host.sys[SYSVAL_SCROLL_X], -480);
    host.sys[SYSVAL_LIVES] = 3;
    ExecStatusOp(self, StatusOpCmd({0, 0, 0, 5, SYSVAL_LIVES, STATUS_OP_ADD, 0, 200}));
    EXPECT_EQ(host.sys[SYSVAL_LIVES], 99);
    host.unlimitedLives = true;
    host.sys[SYSVAL_LIVES] = UNLIMITED_LIVES;
    const int writes = host.sysWrites;
    ExecStatusOp(self, StatusOpCmd({0, 0, 0, 5, SYSVAL_LIVES, STATUS_OP_SET, 0, 1}));
    EXPECT_EQ(host.sys[SYSVAL_LIVES], UNLIMITED_LIVES);
    EXPECT_EQ(host.sysWrites, writes);
    host.sys[SYSVAL_SCORE] = 1000;
    cEdCommand percent = StatusOpCmd({0, 0, 0, 5, SYSVAL_SCORE, STATUS_OP_ADD, 0, 10});
    percent.params[14] = 1;
    ExecStatusOp(self, percent);
    EXPECT_EQ(host.sys[SYSVAL_SCORE], 1100) << "+10 % of the current value";
}

TEST_F(StatusOpTest, OperandSources) {
    // Random: exactly one draw, inclusive bounds in either order.
    cEdCommand random = CommonVarOp(1, STATUS_OP_SET, 0);
    random.params[6] = 1;
    random.params[8] = 6;
    random.params[9] = 1;
    for (int i = 0; i < 20; ++i) {
        const uint32_t before = GameRandState();
        ExecStatusOp(self, random);
        EXPECT_EQ(RandCallsSince(before), 1);
        EXPECT_GE(host.commonVars[1], 1);
        EXPECT_LE(host.commonVars[1], 6);
    }
    // A status of the target; the character variable of an operand status 0 is parameter 11.
    self.SetTarget(1, &other);
    other.vars[4] = 77;
    cEdCommand status = CommonVarOp(2, STATUS_OP_SET, 0);
    status.params[6] = 2;
    status.params[11] = 4;
    status.params[12] = 2;
    status.params[13] = STATUS_VAR;
    ExecStatusOp(self, status);
    EXPECT_EQ(host.commonVars[2], 77);
    // A missing target ends the operation; so does the sight of a computer-operated one.
    host.commonVars[2] = 5;
    status.params[12] = 3;
    ExecStatusOp(self, status);
    EXPECT_EQ(host.commonVars[2], 5);
    status.params[12] = 2;
    status.params[13] = STATUS_SIGHT;
    ExecStatusOp(self, status);
    EXPECT_EQ(host.commonVars[2], 5);
    // A stage variable.
    host.stageVars[1000] = -12;
    cEdCommand var = CommonVarOp(3, STATUS_OP_SET, 0);
    var.params[6] = 3;
    var.params[10] = 1;
    var.params[11] = 1000;
    ExecStatusOp(self, var);
    EXPECT_EQ(host.commonVars[3], -12);
}

TEST_F(StatusOpTest, CharacterVariableAndStageVariableTargets) {
    ExecStatusOp(self, StatusOpCmd({0, 0, 8, 0, STATUS_VAR, STATUS_OP_SET, 0, 2000000}));
    EXPECT_EQ(self.vars[8], 999999);
    ExecStatusOp(self, StatusOpCmd({1, 1, 1000, 0, 0, STATUS_OP_SET, 0, 42}));
    EXPECT_EQ(host.stageVars[1000], 42);
    ExecStatusOp(self, StatusOpCmd({1, 2, 1, 0, 0, STATUS_OP_SET, 0, 42}));
    EXPECT_EQ(host.commonVars[1], 0) << "no third scope";
}

TEST_F(StatusOpTest, KindTwentyTwoRunsInAFlowAndItemKindSevenInAList) {
    cCharaBase c;
    c.ch.nHp = c.ch.nMaxHp = 10;
    SetupFlows(c, cFlowList{FlowOf({CommonVarOp(6, STATUS_OP_ADD, 1)})}, 0, -1);
    StartFlow(c, c.flow.vFlowInsts[0]);
    RunFlowPass(c, 0);
    EXPECT_EQ(host.commonVars[6], 1);

    cEdCommand item = CommonVarOp(6, STATUS_OP_ADD, 10);
    item.nCmdSet = CMDSET_ITEM;
    item.nKind = ICMD_STATUS_OP;
    std::vector<cEdCommand> list{item};
    EXPECT_EQ(RunItemCommands(c, list), 0);
    EXPECT_EQ(host.commonVars[6], 11);
}

}  // namespace

// Arrangement: which parameter a change record reaches, the operators, the ranges and what a
// record that does not fit leaves alone.
#include <gtest/gtest.h>

#include "base/close_request.h"
#include "data/database/database.h"
#include "engine/arrange.h"
#include "engine/cmd_params.h"
#include "platform/text_encoding.h"
#include "test_engine_host.h"

namespace {

cEdCommand Command(int kind, int set = CMDSET_CHARA) {
    cEdCommand c;
    c.nCmdSet = static_cast<uint8_t>(set);
    c.nKind = static_cast<uint8_t>(kind);
    c.params.assign(static_cast<size_t>(std::max(0, CmdParamCount(set, kind))), 0);
    return c;
}

cEdCommand ShotCommand() {
    cEdCommand c = Command(CCMD_SHOT);
    c.shot.emplace();
    return c;
}

// A change of parameter n of `kind` by `op` with common variable 1.
cParamChange Change(int kind, int n, int op, int varKind = ARRVAR_COMMON, int var = 1) {
    return {kind, n, op, varKind, var};
}

class EngineArrange : public ::testing::Test {
protected:
    void SetUp() override { ResetAppCloseRequest(); }
    void TearDown() override { ResetAppCloseRequest(); }
    void Apply(cEdCommand& c, const cParamChange& change, std::vector<int32_t> charaVars = {}) {
        ApplyParamChange(c, change, charaVars);
    }
    TestEngineHost host;
};

enum ShotParam { kGraphic = 0, kForm1 = 2, kCount = 5, kTraj1 = 15, kPower = 27 };

TEST_F(EngineArrange, OperatorsOnShotParametersClampToTheirRanges) {
    struct Case {
        int n, op;
        int32_t before, operand, after;
        const char* what;
    };
    const Case cases[] = {
        {kCount, CALC_SET, 1, 1000, 127, "＝ 1000 on 発射数"},
        {kPower, CALC_MUL, 999999, 4295, 999999, "× whose 32-bit product wraps positive"},
        {kPower, CALC_MUL, 999999, -4295, -999999, "× of opposite signs"},
        {kPower, CALC_MUL, 70000, 70000, 999999, "× far past the top"},
        {kPower, CALC_PERCENT, 5, 50, 3, "X ％ rounds half away from zero"},
        {kPower, CALC_PERCENT, -5, 50, -3, "X ％ of a negative value"},
        {kPower, CALC_MOD, -7, 3, -1, "remainder keeps the sign of the value"},
        {kPower, CALC_DIV, -7, 2, -3, "quotient truncates toward zero"},
        {kPower, CALC_DIV, 5, 0, 5, "÷ 0 leaves the value"},
        {kPower, CALC_MOD, 5, 0, 5, "remainder by 0 leaves the value"},
        {kPower, CALC_ADD, 999990, 20, 999999, "+ past the top"},
        {kPower, CALC_SUB, -999990, 20, -999999, "- past the bottom"},
        {kPower, 7, 12, 5, 12, "an unknown operator leaves the value"},
        {kGraphic, CALC_SET, 5, 0, 1, "graphic starts at 1"},
    };
    for (const Case& c : cases) {
        cEdCommand cmd = ShotCommand();
        cmd.shot->nPower = c.before;
        cmd.shot->nGraphic = static_cast<int16_t>(c.before);
        cmd.shot->nCount = static_cast<uint8_t>(c.before);
        host.commonVars[1] = c.operand;
        Apply(cmd, Change(CCMD_SHOT, c.n, c.op));
        const int32_t got = c.n == kPower     ? cmd.shot->nPower
                            : c.n == kGraphic ? cmd.shot->nGraphic
                                              : cmd.shot->nCount;
        EXPECT_EQ(got, c.after) << c.what;
    }
}

TEST_F(EngineArrange, FormationAndTrajectoryValuesTakeTheirOwnRanges) {
    struct Case {
        int formation, trajectory, n;
        int32_t operand, after;
    };
    const Case cases[] = {
        {2, 0, kForm1, 1000, 180},                            // 拡散: 0..180
        {2, 0, kForm1, -5, 0},        {4, 0, kForm1, 77, 0},  // 爆発 has no specific values
        {9, 0, kForm1, 77, 0},                                // a formation outside the table: 0..0
        {0x85, 0, kForm1, 77, 0},                             // a negative stored byte too
        {3, 0, kForm1 + 1, 0, 1},                             // 落雷 列の数 1..50
        {0, 8, kTraj1 + 2, 400, 359},                         // ウェーブ 開始角度 0..359
        {0, 0, kTraj1, 10, 0},                                // 直進 has none
        {0, 12, kTraj1, 10, 0},                               // a trajectory outside the table
    };
    for (const Case& c : cases) {
        cEdCommand cmd = ShotCommand();
        cmd.shot->nFormation = static_cast<uint8_t>(c.formation);
        cmd.shot->nTrajectory = static_cast<uint8_t>(c.trajectory);
        host.commonVars[1] = c.operand;
        Apply(cmd, Change(CCMD_SHOT, c.n, CALC_SET));
        const int32_t got =
            c.n >= kTraj1 ? cmd.shot->trajValues[c.n - kTraj1] : cmd.shot->formValues[c.n - kForm1];
        EXPECT_EQ(got, c.after) << c.formation << " " << c.trajectory << " " << c.n;
    }
}

TEST_F(EngineArrange, OperandVariables) {
    cEdCommand cmd = ShotCommand();
    host.commonVars[0] = 9;
    host.stageVars[0] = 9;
    Apply(cmd, Change(CCMD_SHOT, kPower, CALC_SET, ARRVAR_COMMON, 0));
    Apply(cmd, Change(CCMD_SHOT, kPower, CALC_SET, ARRVAR_STAGE, 0));
    Apply(cmd, Change(CCMD_SHOT, kPower, CALC_SET, ARRVAR_COMMON, 1001));
    Apply(cmd, Change(CCMD_SHOT, kPower, CALC_SET, 3, 1));
    EXPECT_EQ(cmd.shot->nPower, 0) << "variable 0 and numbers out of bounds drop the change";
    Apply(cmd, Change(CCMD_SHOT, kPower, CALC_SET, ARRVAR_CHARA, 0), {42, 43});
    EXPECT_EQ(cmd.shot->nPower, 42) << "character variable 0 is an operand";
    host.stageVars[1000] = 77;
    Apply(cmd, Change(CCMD_SHOT, kPower, CALC_SET, ARRVAR_STAGE, 1000));
    EXPECT_EQ(cmd.shot->nPower, 77);
    Apply(cmd, Change(CCMD_SHOT, kPower, CALC_SET, ARRVAR_CHARA, 2), {42, 43});
    EXPECT_EQ(cmd.shot->nPower, 77);
}

TEST_F(EngineArrange, RecordsThatDoNotFitChangeNothing) {
    host.commonVars[1] = 50;
    cEdCommand shot = ShotCommand();
    shot.shot->nPower = 5;
    Apply(shot, Change(CCMD_SWORD, 2, CALC_SET));
    EXPECT_EQ(shot.shot->nPower, 5) << "another kind";

    cEdCommand bare = Command(CCMD_SHOT);
    Apply(bare, Change(CCMD_SHOT, kPower, CALC_SET));
    EXPECT_FALSE(bare.shot.has_value()) << "an absent shot record";

    for (int kind : {3, 4, 7}) {
        cEdCommand move = Command(kind);
        move.move.emplace();
        const cEdMove before = *move.move;
        Apply(move, Change(kind, 0, CALC_SET));
        EXPECT_EQ(move.move->nTargetXBlocks, before.nTargetXBlocks) << kind;
    }
    EXPECT_FALSE(IsAppCloseRequested()) << "kinds named but not changeable are no error";

    cEdCommand wait = Command(CCMD_WAIT);
    Apply(wait, Change(CCMD_WAIT, 0, CALC_SET));
    EXPECT_FALSE(IsAppCloseRequested());
}

TEST_F(EngineArrange, ParameterNumberOutsideTheRowIsAGuardedError) {
    cEdCommand shot = ShotCommand();
    shot.shot->nPower = 5;
    host.commonVars[1] = 50;
    Apply(shot, Change(CCMD_SHOT, 29, CALC_SET));
    EXPECT_TRUE(IsAppCloseRequested());
    EXPECT_EQ(shot.shot->nPower, 5);
}

TEST_F(EngineArrange, IntegerParametersAndItemCommands) {
    cEdCommand msg = Command(CCMD_MESSAGE);
    host.commonVars[1] = 2000;
    Apply(msg, Change(CCMD_MESSAGE, 0, CALC_SET));
    EXPECT_EQ(msg.params[13], 999) << "メッセージID is integer 13";

    // An integer parameter stored raw from a file may sit at the limit: the sum is exact.
    cEdCommand target = Command(CCMD_SET_TARGET);
    target.params[13] = INT32_MAX;
    host.commonVars[1] = 1;
    Apply(target, Change(CCMD_SET_TARGET, 2, CALC_ADD));
    EXPECT_EQ(target.params[13], 999999);

    cEdCommand itemStatus = Command(ICMD_STATUS_OP, CMDSET_ITEM);
    host.commonVars[1] = -12;
    Apply(itemStatus, Change(CCMD_STATUS_OP, 1, CALC_SET));
    EXPECT_EQ(itemStatus.params[9], -12);

    cEdCommand itemNone = Command(ICMD_NONE, CMDSET_ITEM);
    itemNone.shot.emplace();
    Apply(itemNone, Change(CCMD_SUMMON_ITEM, 0, CALC_SET));
    EXPECT_EQ(itemNone.shot->nRange, 0) << "item kind 0 is not an item summon";
}

TEST_F(EngineArrange, DedicatedBitmapGraphicBeyondTheDatabaseBecomesOne) {
    const auto saved = Database.Bmp_CharaExc;
    Database.Bmp_CharaExc.assign(2, cDbBmpCharaExc{});
    cEdCommand cmd = Command(CCMD_CHANGE_GRAPHIC);
    cmd.params[0] = 4;
    host.commonVars[1] = 2;
    Apply(cmd, Change(CCMD_CHANGE_GRAPHIC, 0, CALC_SET));
    EXPECT_EQ(cmd.params[1], 1);
    host.commonVars[1] = 1;
    cmd.params[1] = 7;
    Apply(cmd, Change(CCMD_CHANGE_GRAPHIC, 0, CALC_SET));
    EXPECT_EQ(cmd.params[1], 1);
    cmd.params[0] = 0;
    host.commonVars[1] = 50;
    Apply(cmd, Change(CCMD_CHANGE_GRAPHIC, 0, CALC_SET));
    EXPECT_EQ(cmd.params[1], 50) << "other object kinds keep the value";
    Database.Bmp_CharaExc = saved;
}

TEST(EngineCmdParamTable, BuildsFortyRowsOfTheArrangeableParameters) {
    BuildCmdParamTable();
    BuildCmdParamTable();  // building again gives the same table
    ASSERT_EQ(CmdParamTable.size(), 40u);
    const std::pair<int, size_t> sizes[] = {{2, 6},  {5, 6},  {6, 6},  {11, 29}, {12, 4}, {13, 6},
                                            {14, 8}, {15, 7}, {17, 5}, {19, 5},  {20, 6}, {21, 3},
                                            {22, 2}, {24, 1}, {26, 2}, {29, 5},  {32, 6}, {33, 4},
                                            {34, 1}, {3, 0},  {38, 0}};
    for (auto [kind, size] : sizes) EXPECT_EQ(CmdParamTable[kind].size(), size) << kind;
    EXPECT_EQ(CmdParamTable[11][27].label, platform::Utf8ToCp932("威力"));
    EXPECT_EQ(CmdParamTable[11][27].min, -999999);
    EXPECT_EQ(CmdParamTable[14][0].max, 9999);
    EXPECT_EQ(CmdParamTable[15][1].label, platform::Utf8ToCp932("フォーメーション固有1"));
    EXPECT_EQ(CmdParamTable[11][2].max, 2147483647);
}

TEST(EngineCmdParamTable, WideRangesAreAlwaysNarrowedByTheFormationOrTrajectory) {
    // The 16-bit setters never see a value above what the formation and trajectory tables
    // allow, whatever the 0..2147483647 label ranges say.
    for (int f = 0; f < kFormationCount; ++f)
        for (int j = 0; j < kSpecificValues; ++j) EXPECT_LE(FormationRange(f, j).max, 32767);
    EXPECT_EQ(FormationParams().size(), 18u);
    EXPECT_EQ(TrajectoryParams().size(), 30u);
    EXPECT_EQ(TrajectoryParams()[3 * 4 + 1].def, 999);
    EXPECT_EQ(FormationParams()[3 * 2].def, 30);
}

}  // namespace

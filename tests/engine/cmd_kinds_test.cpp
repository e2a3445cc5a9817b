// The kind lists and the command table: names joined with the records' parameter counts.
#include <gtest/gtest.h>

#include "engine/cmd_kinds.h"
#include "engine/cmd_start.h"
#include "engine/cmd_table.h"
#include "engine/exec_flow_stage.h"
#include "engine/exec_nothing.h"
#include "platform/text_encoding.h"

namespace {

TEST(EngineCmdKinds, ListsHaveEveryKindWithTheRecordsParameterCounts) {
    ASSERT_EQ(CharaCmdKinds().size(), 40u);
    ASSERT_EQ(ItemCmdKinds().size(), 25u);
    for (int k = 0; k < kCharaCmdKindCount; ++k)
        EXPECT_EQ(CharaCmdKinds()[k].value, CmdParamCount(CMDSET_CHARA, k));
    for (int k = 0; k < kItemCmdKindCount; ++k)
        EXPECT_EQ(ItemCmdKinds()[k].value, CmdParamCount(CMDSET_ITEM, k));
}

TEST(EngineCmdKinds, NamesAndCountsOfKnownKinds) {
    struct Case {
        int set, kind;
        const char* name;
        int count;
    };
    const Case cases[] = {
        {CMDSET_CHARA, CCMD_NONE, "", 0},
        {CMDSET_ITEM, ICMD_NONE, "", 0},
        {CMDSET_CHARA, CCMD_MESSAGE, "メッセージ", 18},
        {CMDSET_CHARA, CCMD_STATUS_OP, "ステータスの操作", 18},
        {CMDSET_CHARA, CCMD_ARRANGE, "アレンジ", 5},
        {CMDSET_ITEM, ICMD_ARRANGE, "アレンジ", 5},
        {CMDSET_CHARA, CCMD_LOOP, "ループ", 2},
        {CMDSET_ITEM, ICMD_LOOP, "ループ", 2},
        {CMDSET_ITEM, ICMD_CHANGE_FLOW, "フローの変更", 2},
        {CMDSET_CHARA, CCMD_SHOW_PICTURE, "ピクチャーの表示", 15},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CmdKindName(c.set, c.kind), platform::Utf8ToCp932(c.name)) << c.kind;
        EXPECT_EQ(CmdKindParamCount(c.set, c.kind), c.count) << c.kind;
    }
    EXPECT_EQ(CmdKindParamCount(CMDSET_CHARA, kCharaCmdKindCount), -1);
    EXPECT_EQ(CmdKindParamCount(CMDSET_ITEM, -1), -1);
}

TEST(EngineCmdKinds, ItemKindsFromTwoAreTheCharacterKindsFifteenOn) {
    for (int k = ICMD_STAGE_CLEAR; k < kItemCmdKindCount; ++k) {
        EXPECT_EQ(CmdKindName(CMDSET_ITEM, k), CmdKindName(CMDSET_CHARA, k + kItemToCharaKind));
        EXPECT_EQ(kItemCmds[k].charaKind, k + kItemToCharaKind);
    }
}

TEST(EngineCmdTable, StoredKindIsSignedAndKindsOutsideTheTableAreNoCommand) {
    EXPECT_EQ(SignedKind(200), -56);
    EXPECT_EQ(FindCharaCmd(-56), nullptr);
    EXPECT_EQ(FindCharaCmd(kCharaCmdKindCount), nullptr);
    EXPECT_EQ(FindItemCmd(kItemCmdKindCount), nullptr);
    ASSERT_NE(FindCharaCmd(CCMD_LOOP), nullptr);
    EXPECT_EQ(FindCharaCmd(CCMD_LOOP)->kind, CCMD_LOOP);
}

TEST(EngineCmdTable, ArrangeKindMapsItemKindsWithATwinOnly) {
    cEdCommand cmd;
    cmd.nCmdSet = CMDSET_ITEM;
    const std::pair<int, int> cases[] = {{ICMD_NONE, -1},
                                         {ICMD_CHANGE_FLOW, -1},
                                         {ICMD_STAGE_CLEAR, CCMD_STAGE_CLEAR},
                                         {ICMD_STATUS_OP, CCMD_STATUS_OP},
                                         {ICMD_ARRANGE, CCMD_ARRANGE},
                                         {ICMD_LOOP, -1}};
    for (auto [item, chara] : cases) {
        cmd.nKind = static_cast<uint8_t>(item);
        EXPECT_EQ(ArrangeKindOf(cmd), chara) << item;
    }
    cmd.nCmdSet = CMDSET_CHARA;
    cmd.nKind = CCMD_SHOT;
    EXPECT_EQ(ArrangeKindOf(cmd), CCMD_SHOT);
    cmd.nKind = 0xF0;
    EXPECT_EQ(ArrangeKindOf(cmd), -1);
}

}  // namespace

namespace {

TEST(EngineCmdTable, StartAndExecuteTablesAreViewsOfTheRows) {
    const std::pair<int, CmdStartFn> starts[] = {{CCMD_STRAIGHT_MOVE, StartMoveCmd},
                                                 {CCMD_GROUND_TURN_MOVE, StartMoveCmd},
                                                 {CCMD_CIRCLE_MOVE, StartCircleCmd},
                                                 {CCMD_CHARGE_MOVE, StartMoveCmd},
                                                 {CCMD_HOMING_MOVE, StartHomingCmd},
                                                 {CCMD_OFFSCREEN_AVOID_MOVE, StartMoveCmd},
                                                 {CCMD_JUMP, StartJumpCmd},
                                                 {CCMD_WAIT, nullptr},
                                                 {CCMD_SHOT, nullptr},
                                                 {CCMD_LOOP, nullptr},
                                                 {kCharaCmdKindCount, nullptr},
                                                 {-1, nullptr}};
    for (auto [kind, start] : starts) EXPECT_EQ(CharaCmdStartTable[kind], start) << kind;
    EXPECT_EQ(CharaCmdStartTable.size(), 40);
    EXPECT_EQ(CharaCmdExecTable[CCMD_ARRANGE], ExecArrange);
    EXPECT_EQ(CharaCmdExecTable[CCMD_NONE], ExecNothing);
    EXPECT_EQ(CharaCmdExecTable[CCMD_WAIT], ExecNothing);
    EXPECT_EQ(CharaCmdExecTable[kCharaCmdKindCount], nullptr);
    EXPECT_EQ(ItemCmdExecTable[ICMD_ARRANGE], ExecItemArrange);
    EXPECT_EQ(ItemCmdExecTable[kItemCmdKindCount], nullptr);
    EXPECT_EQ(ItemCmdExecTable.size(), 25);
}

}  // namespace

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
    for (int k = 0; k < 40; ++k)
        EXPECT_EQ(CharaCmdKinds()[k].value, CmdParamCount(CMDSET_CHARA, k));
    for (int k = 0; k < 25; ++k) EXPECT_EQ(ItemCmdKinds()[k].value, CmdParamCount(CMDSET_ITEM, k));
}

TEST(EngineCmdKinds, NamesAndCountsOfKnownKinds) {
    struct Case {
        int set, kind;
        const char* name;
        int count;
    };
    const Case cases[] = {
        {CMDSET_CHARA, 0, "", 0},
        {CMDSET_ITEM, 0, "", 0},
        {CMDSET_CHARA, 19, "メッセージ", 18},
        {CMDSET_CHARA, 22, "ステータスの操作", 18},
        {CMDSET_CHARA, 38, "アレンジ", 5},
        {CMDSET_ITEM, 23, "アレンジ", 5},
        {CMDSET_CHARA, 39, "ループ", 2},
        {CMDSET_ITEM, 24, "ループ", 2},
        {CMDSET_ITEM, 1, "フローの変更", 2},
        {CMDSET_CHARA, 32, "ピクチャーの表示", 15},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CmdKindName(c.set, c.kind), platform::Utf8ToCp932(c.name)) << c.kind;
        EXPECT_EQ(CmdKindParamCount(c.set, c.kind), c.count) << c.kind;
    }
    EXPECT_EQ(CmdKindParamCount(CMDSET_CHARA, 40), -1);
    EXPECT_EQ(CmdKindParamCount(CMDSET_ITEM, -1), -1);
}

TEST(EngineCmdKinds, ItemKindsFromTwoAreTheCharacterKindsFifteenOn) {
    for (int k = 2; k < 25; ++k) {
        EXPECT_EQ(CmdKindName(CMDSET_ITEM, k), CmdKindName(CMDSET_CHARA, k + 15));
        EXPECT_EQ(kItemCmds[k].charaKind, k + 15);
    }
}

TEST(EngineCmdTable, StoredKindIsSignedAndKindsOutsideTheTableAreNoCommand) {
    EXPECT_EQ(SignedKind(200), -56);
    EXPECT_EQ(FindCharaCmd(-56), nullptr);
    EXPECT_EQ(FindCharaCmd(40), nullptr);
    EXPECT_EQ(FindItemCmd(25), nullptr);
    ASSERT_NE(FindCharaCmd(39), nullptr);
    EXPECT_EQ(FindCharaCmd(39)->kind, 39);
}

TEST(EngineCmdTable, ArrangeKindMapsItemKindsWithATwinOnly) {
    cEdCommand cmd;
    cmd.nCmdSet = CMDSET_ITEM;
    const std::pair<int, int> cases[] = {{0, -1}, {1, -1}, {2, 17}, {7, 22}, {23, 38}, {24, -1}};
    for (auto [item, chara] : cases) {
        cmd.nKind = static_cast<uint8_t>(item);
        EXPECT_EQ(ArrangeKindOf(cmd), chara) << item;
    }
    cmd.nCmdSet = CMDSET_CHARA;
    cmd.nKind = 11;
    EXPECT_EQ(ArrangeKindOf(cmd), 11);
    cmd.nKind = 0xF0;
    EXPECT_EQ(ArrangeKindOf(cmd), -1);
}

}  // namespace

namespace {

TEST(EngineCmdTable, StartAndExecuteTablesAreViewsOfTheRows) {
    const std::pair<int, CmdStartFn> starts[] = {
        {2, StartMoveCmd},   {3, StartMoveCmd}, {4, StartCircleCmd}, {5, StartMoveCmd},
        {6, StartHomingCmd}, {7, StartMoveCmd}, {10, StartJumpCmd},  {1, nullptr},
        {11, nullptr},       {39, nullptr},     {40, nullptr},       {-1, nullptr}};
    for (auto [kind, start] : starts) EXPECT_EQ(CharaCmdStartTable[kind], start) << kind;
    EXPECT_EQ(CharaCmdStartTable.size(), 40);
    EXPECT_EQ(CharaCmdExecTable[38], ExecArrange);
    EXPECT_EQ(CharaCmdExecTable[0], ExecNothing);
    EXPECT_EQ(CharaCmdExecTable[1], ExecNothing);
    EXPECT_EQ(CharaCmdExecTable[40], nullptr);
    EXPECT_EQ(ItemCmdExecTable[23], ExecItemArrange);
    EXPECT_EQ(ItemCmdExecTable[25], nullptr);
    EXPECT_EQ(ItemCmdExecTable.size(), 25);
}

}  // namespace

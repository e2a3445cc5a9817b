#include "engine/cmd_table.h"

#include "engine/cmd_arrange_rows.h"
#include "engine/cmd_start.h"
#include "engine/code/exec_code.h"
#include "engine/exec_attack.h"
#include "engine/exec_by_record.h"
#include "engine/exec_chara_cmds.h"
#include "engine/exec_effect.h"
#include "engine/exec_flow_op.h"
#include "engine/exec_flow_stage.h"
#include "engine/exec_item.h"
#include "engine/exec_message.h"
#include "engine/exec_move.h"
#include "engine/exec_nothing.h"
#include "engine/exec_picture.h"
#include "engine/exec_sound_wait.h"
#include "engine/exec_stage_clear.h"
#include "engine/exec_status2.h"
#include "engine/exec_vanish.h"
#include "engine/exec_warp_target.h"
#include "engine/status_op.h"

namespace {

using namespace arrange_rows;
constexpr std::span<const ParamField> kNone{};

}  // namespace

extern constexpr CharaCmdRow kCharaCmds[kCharaCmdKindCount] = {
    {0, "", nullptr, ExecNothing, kNone, false},
    {1, "ウエイト", nullptr, ExecNothing, kNone, false},
    {2, "直線移動", StartMoveCmd, ExecStraightMove, kMoveTarget, false},
    {3, "地上折り返し移動", StartMoveCmd, ExecGroundTurnMove, kNone, true},
    {4, "円移動", StartCircleCmd, ExecCircleMove, kNone, true},
    {5, "突撃移動", StartMoveCmd, ExecChargeMove, kMoveTarget, false},
    {6, "誘導移動", StartHomingCmd, ExecHomingMove, kHoming, false},
    {7, "画面外回避移動", StartMoveCmd, ExecAvoidEdgeMove, kNone, true},
    {8, "移動の無効化", nullptr, ExecCancelMove, kNone, false},
    {9, "向き変更", nullptr, ExecTurn, kNone, false},
    {10, "ジャンプ", StartJumpCmd, ExecJump, kNone, false},
    {11, "ショット", nullptr, ExecShot, kShot, false},
    {12, "ソード", nullptr, ExecSword, kSword, false},
    {13, "ブロック召喚", nullptr, ExecSummonBlock, kSummonBlock, false},
    {14, "キャラ召喚", nullptr, ExecSummonChara, kSummonChara, false},
    {15, "アイテム召喚", nullptr, ExecSummonItem, kSummonItem, false},
    {16, "フローの操作", nullptr, ExecFlowOp, kNone, false},
    {17, "ステージクリア", nullptr, ExecStageClearCmd, kStageClear, false},
    {18, "ゲームウエイト", nullptr, ExecByRecord<ExecGameWait>, kNone, false},
    {19, "メッセージ", nullptr, ExecMessage, kMessage, false},
    {20, "ワープ", nullptr, ExecWarp, kWarp, false},
    {21, "ターゲットの設定", nullptr, ExecSetTarget, kSetTarget, false},
    {22, "ステータスの操作", nullptr, ExecStatusOpCmd, kStatusOp, false},
    {23, "ステータスの操作2", nullptr, ExecByRecord<ExecStatusOp2>, kNone, false},
    {24, "消滅", nullptr, ExecByRecord<ExecVanish>, kVanish, false},
    {25, "アイテムの取得", nullptr, ExecByRecord<ExecGetItem>, kNone, false},
    {26, "グラフィックの変更", nullptr, ExecByRecord<ExecChangeGraphic>, kChangeGraphic, false},
    {27, "基本アニメセットの変更", nullptr, ExecByRecord<ExecChangeAnimeSet>, kNone, false},
    {28, "アニメの実行", nullptr, ExecByRecord<ExecAnime>, kNone, false},
    {29, "エフェクトの実行", nullptr, ExecByRecord<ExecEffect>, kEffect, false},
    {30, "キャラエフェクトの実行", nullptr, ExecByRecord<ExecCharaEffect>, kNone, false},
    {31, "画面エフェクトの実行", nullptr, ExecByRecord<ExecScreenEffect>, kNone, false},
    {32, "ピクチャーの表示", nullptr, ExecByRecord<ExecShowPicture>, kPicture, false},
    {33, "画面の色を変更", nullptr, ExecByRecord<ExecScreenColor>, kScreenColour, false},
    {34, "背景の変更", nullptr, ExecByRecord<ExecBackground>, kBackground, false},
    {35, "効果音の再生", nullptr, ExecByRecord<ExecPlaySe>, kNone, false},
    {36, "BGMの再生", nullptr, ExecByRecord<ExecPlayBgm>, kNone, false},
    {37, "コードの実行", nullptr, ExecRunCode, kNone, false},
    {38, "アレンジ", nullptr, ExecArrange, kNone, false},
    // Loops are expanded when flows are set up and never run.
    {39, "ループ", nullptr, ExecNothing, kNone, false},
};

extern constexpr ItemCmdRow kItemCmds[kItemCmdKindCount] = {
    {0, "", ExecItemNothing, -1},        {1, "フローの変更", ItemExecFlowChange, -1},
// Item kind k from 2 on is the character kind k + 15 with the same label.
#define QV_ITEM_ROW(k, exec) \
    { k, kCharaCmds[k + kItemToCharaKind].label, exec, k + kItemToCharaKind }
    QV_ITEM_ROW(2, ExecStageClear),      QV_ITEM_ROW(3, ExecGameWait),
    QV_ITEM_ROW(4, ExecItemMessage),     QV_ITEM_ROW(5, ExecItemWarp),
    QV_ITEM_ROW(6, ExecItemTarget),      QV_ITEM_ROW(7, ExecItemStatusOp),
    QV_ITEM_ROW(8, ExecStatusOp2),       QV_ITEM_ROW(9, ExecVanish),
    QV_ITEM_ROW(10, ExecGetItem),        QV_ITEM_ROW(11, ExecChangeGraphic),
    QV_ITEM_ROW(12, ExecChangeAnimeSet), QV_ITEM_ROW(13, ExecAnime),
    QV_ITEM_ROW(14, ExecEffect),         QV_ITEM_ROW(15, ExecCharaEffect),
    QV_ITEM_ROW(16, ExecScreenEffect),   QV_ITEM_ROW(17, ExecShowPicture),
    QV_ITEM_ROW(18, ExecScreenColor),    QV_ITEM_ROW(19, ExecBackground),
    QV_ITEM_ROW(20, ExecPlaySe),         QV_ITEM_ROW(21, ExecPlayBgm),
    QV_ITEM_ROW(22, ExecItemRunCode),    QV_ITEM_ROW(23, ExecItemArrange),
    QV_ITEM_ROW(24, ExecItemNothing),
#undef QV_ITEM_ROW
};

namespace {

constexpr bool RowsInKindOrder() {
    for (int k = 0; k < kCharaCmdKindCount; ++k)
        if (kCharaCmds[k].kind != k || kCharaCmds[k].exec == nullptr) return false;
    for (int k = 0; k < kItemCmdKindCount; ++k)
        if (kItemCmds[k].kind != k || kItemCmds[k].exec == nullptr) return false;
    return true;
}
static_assert(RowsInKindOrder(), "one row per kind, in kind order, each with an executor");

// Every integer parameter an arrangement names exists in commands of that kind, and every
// range is a range.
constexpr bool ArrangeFieldsFit() {
    for (const CharaCmdRow& row : kCharaCmds) {
        for (const ParamField& field : row.arrange) {
            if (field.min > field.max) return false;
            if (field.source == ParamField::kInt &&
                (field.intIndex < 0 || field.intIndex >= CmdParamCount(CMDSET_CHARA, row.kind)))
                return false;
        }
        if (row.arrangeNamedOnly && !row.arrange.empty()) return false;
    }
    return true;
}
static_assert(ArrangeFieldsFit(), "arrangement rows name only parameters their kind carries");

constexpr bool ItemRowsMatchCharaRows() {
    for (int k = 2; k < kItemCmdKindCount; ++k) {
        if (kItemCmds[k].charaKind != k + kItemToCharaKind) return false;
        if (CmdParamCount(CMDSET_ITEM, k) != CmdParamCount(CMDSET_CHARA, k + kItemToCharaKind))
            return false;
    }
    return true;
}
static_assert(ItemRowsMatchCharaRows(), "item kind k from 2 on is character kind k + 15");

}  // namespace

const CharaCmdRow* FindCharaCmd(int kind) {
    if (kind < 0 || kind >= kCharaCmdKindCount) return nullptr;
    return &kCharaCmds[kind];
}

const ItemCmdRow* FindItemCmd(int kind) {
    if (kind < 0 || kind >= kItemCmdKindCount) return nullptr;
    return &kItemCmds[kind];
}

int ArrangeKindOf(const cEdCommand& cmd) {
    const int kind = SignedKind(cmd.nKind);
    if (cmd.nCmdSet == CMDSET_CHARA) return FindCharaCmd(kind) ? kind : -1;
    if (cmd.nCmdSet != CMDSET_ITEM) return -1;
    // Item kinds 0 and 1 have no character twin, and loops never run; mapping them by + 15
    // would let a change aimed at a summon or flow operation reach them.
    if (kind < 2 || kind >= kItemCmdKindCount - 1) return -1;
    return kind + kItemToCharaKind;
}

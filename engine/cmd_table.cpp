#include "engine/cmd_table.h"

#include "actors/flow_state.h"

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

// A homing move whose aim finds no way to meet a scrolling target leaves its facing request
// as the last step (of this run or an earlier one) made it.
constexpr int32_t cCmdInst::*kHomingCarries = &cCmdInst::nFacingReq;

}  // namespace

extern constexpr CharaCmdRow kCharaCmds[kCharaCmdKindCount] = {
    {CCMD_NONE, "", nullptr, ExecNothing, kNone, false},
    {CCMD_WAIT, "ウエイト", nullptr, ExecNothing, kNone, false},
    {CCMD_STRAIGHT_MOVE, "直線移動", StartMoveCmd, ExecStraightMove, kMoveTarget, false},
    {CCMD_GROUND_TURN_MOVE, "地上折り返し移動", StartMoveCmd, ExecGroundTurnMove, kNone, true},
    {CCMD_CIRCLE_MOVE, "円移動", StartCircleCmd, ExecCircleMove, kNone, true},
    {CCMD_CHARGE_MOVE, "突撃移動", StartMoveCmd, ExecChargeMove, kMoveTarget, false},
    {CCMD_HOMING_MOVE, "誘導移動", StartHomingCmd, ExecHomingMove, kHoming, false, kHomingCarries},
    {CCMD_OFFSCREEN_AVOID_MOVE, "画面外回避移動", StartMoveCmd, ExecAvoidEdgeMove, kNone, true},
    {CCMD_CANCEL_MOVE, "移動の無効化", nullptr, ExecCancelMove, kNone, false},
    {CCMD_TURN, "向き変更", nullptr, ExecTurn, kNone, false},
    {CCMD_JUMP, "ジャンプ", StartJumpCmd, ExecJump, kNone, false},
    {CCMD_SHOT, "ショット", nullptr, ExecShot, kShot, false},
    {CCMD_SWORD, "ソード", nullptr, ExecSword, kSword, false},
    {CCMD_SUMMON_BLOCK, "ブロック召喚", nullptr, ExecSummonBlock, kSummonBlock, false},
    {CCMD_SUMMON_CHARA, "キャラ召喚", nullptr, ExecSummonChara, kSummonChara, false},
    {CCMD_SUMMON_ITEM, "アイテム召喚", nullptr, ExecSummonItem, kSummonItem, false},
    {CCMD_FLOW_OP, "フローの操作", nullptr, ExecFlowOp, kNone, false},
    {CCMD_STAGE_CLEAR, "ステージクリア", nullptr, ExecStageClearCmd, kStageClear, false},
    {CCMD_GAME_WAIT, "ゲームウエイト", nullptr, ExecByRecord<ExecGameWait>, kNone, false},
    {CCMD_MESSAGE, "メッセージ", nullptr, ExecMessage, kMessage, false},
    {CCMD_WARP, "ワープ", nullptr, ExecWarp, kWarp, false},
    {CCMD_SET_TARGET, "ターゲットの設定", nullptr, ExecSetTarget, kSetTarget, false},
    {CCMD_STATUS_OP, "ステータスの操作", nullptr, ExecStatusOpCmd, kStatusOp, false},
    {CCMD_STATUS_OP2, "ステータスの操作2", nullptr, ExecByRecord<ExecStatusOp2>, kNone, false},
    {CCMD_VANISH, "消滅", nullptr, ExecByRecord<ExecVanish>, kVanish, false},
    {CCMD_TAKE_ITEM, "アイテムの取得", nullptr, ExecByRecord<ExecGetItem>, kNone, false},
    {CCMD_CHANGE_GRAPHIC, "グラフィックの変更", nullptr, ExecByRecord<ExecChangeGraphic>,
     kChangeGraphic, false},
    {CCMD_CHANGE_ANIME_SET, "基本アニメセットの変更", nullptr, ExecByRecord<ExecChangeAnimeSet>,
     kNone, false},
    {CCMD_RUN_ANIME, "アニメの実行", nullptr, ExecByRecord<ExecAnime>, kNone, false},
    {CCMD_RUN_EFFECT, "エフェクトの実行", nullptr, ExecByRecord<ExecEffect>, kEffect, false},
    {CCMD_RUN_CHARA_EFFECT, "キャラエフェクトの実行", nullptr, ExecByRecord<ExecCharaEffect>, kNone,
     false},
    {CCMD_RUN_SCR_EFFECT, "画面エフェクトの実行", nullptr, ExecByRecord<ExecScreenEffect>, kNone,
     false},
    {CCMD_SHOW_PICTURE, "ピクチャーの表示", nullptr, ExecByRecord<ExecShowPicture>, kPicture,
     false},
    {CCMD_SCREEN_COLOUR, "画面の色を変更", nullptr, ExecByRecord<ExecScreenColor>, kScreenColour,
     false},
    {CCMD_CHANGE_BACKGROUND, "背景の変更", nullptr, ExecByRecord<ExecBackground>, kBackground,
     false},
    {CCMD_PLAY_SOUND, "効果音の再生", nullptr, ExecByRecord<ExecPlaySe>, kNone, false},
    {CCMD_PLAY_BGM, "BGMの再生", nullptr, ExecByRecord<ExecPlayBgm>, kNone, false},
    {CCMD_RUN_CODE, "コードの実行", nullptr, ExecRunCode, kNone, false},
    {CCMD_ARRANGE, "アレンジ", nullptr, ExecArrange, kNone, false},
    // Loops are expanded when flows are set up and never run.
    {CCMD_LOOP, "ループ", nullptr, ExecNothing, kNone, false},
};

namespace {

// An item kind from 2 on: the character kind 15 places further, with its label.
constexpr ItemCmdRow Twin(ItemCmdKind kind, ItemCmdExecFn exec) {
    const int charaKind = kind + kItemToCharaKind;
    return {kind, kCharaCmds[charaKind].label, exec, charaKind};
}

}  // namespace

extern constexpr ItemCmdRow kItemCmds[kItemCmdKindCount] = {
    {ICMD_NONE, "", ExecItemNothing, -1},
    {ICMD_CHANGE_FLOW, "フローの変更", ItemExecFlowChange, -1},
    Twin(ICMD_STAGE_CLEAR, ExecStageClear),
    Twin(ICMD_GAME_WAIT, ItemByRecord<ExecGameWait>),
    Twin(ICMD_MESSAGE, ExecItemMessage),
    Twin(ICMD_WARP, ExecItemWarp),
    Twin(ICMD_SET_TARGET, ExecItemTarget),
    Twin(ICMD_STATUS_OP, ExecItemStatusOp),
    Twin(ICMD_STATUS_OP2, ItemByRecord<ExecStatusOp2>),
    Twin(ICMD_VANISH, ItemByRecord<ExecVanish>),
    Twin(ICMD_TAKE_ITEM, ItemByRecord<ExecGetItem>),
    Twin(ICMD_CHANGE_GRAPHIC, ItemByRecord<ExecChangeGraphic>),
    Twin(ICMD_CHANGE_ANIME_SET, ItemByRecord<ExecChangeAnimeSet>),
    Twin(ICMD_RUN_ANIME, ItemByRecord<ExecAnime>),
    Twin(ICMD_RUN_EFFECT, ItemByRecord<ExecEffect>),
    Twin(ICMD_RUN_CHARA_EFFECT, ItemByRecord<ExecCharaEffect>),
    Twin(ICMD_RUN_SCR_EFFECT, ItemByRecord<ExecScreenEffect>),
    Twin(ICMD_SHOW_PICTURE, ItemByRecord<ExecShowPicture>),
    Twin(ICMD_SCREEN_COLOUR, ItemByRecord<ExecScreenColor>),
    Twin(ICMD_CHANGE_BACKGROUND, ItemByRecord<ExecBackground>),
    Twin(ICMD_PLAY_SOUND, ItemByRecord<ExecPlaySe>),
    Twin(ICMD_PLAY_BGM, ItemByRecord<ExecPlayBgm>),
    Twin(ICMD_RUN_CODE, ExecItemRunCode),
    Twin(ICMD_ARRANGE, ExecItemArrange),
    // An item's loops are expanded like a character's and never run either.
    Twin(ICMD_LOOP, ExecItemNothing),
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
    for (int k = ICMD_STAGE_CLEAR; k < kItemCmdKindCount; ++k) {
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
    if (kind < ICMD_STAGE_CLEAR || kind >= ICMD_LOOP) return -1;
    return kind + kItemToCharaKind;
}

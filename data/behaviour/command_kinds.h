#pragma once
// The command kinds of the two command sets and how many integer parameters each carries. One
// table for the records and the behaviour engine.
#include <cstdint>

enum CmdSet : uint8_t { CMDSET_CHARA = 0, CMDSET_ITEM = 1 };

// Character command kinds, by the number stored in a command record.
enum CharaCmdKind : uint8_t {
    CCMD_NONE = 0,
    CCMD_WAIT = 1,                  // "ウエイト"
    CCMD_STRAIGHT_MOVE = 2,         // "直線移動"
    CCMD_GROUND_TURN_MOVE = 3,      // "地上折り返し移動"
    CCMD_CIRCLE_MOVE = 4,           // "円移動"
    CCMD_CHARGE_MOVE = 5,           // "突撃移動"
    CCMD_HOMING_MOVE = 6,           // "誘導移動"
    CCMD_OFFSCREEN_AVOID_MOVE = 7,  // "画面外回避移動"
    CCMD_CANCEL_MOVE = 8,           // "移動の無効化"
    CCMD_TURN = 9,                  // "向き変更"
    CCMD_JUMP = 10,                 // "ジャンプ"
    CCMD_SHOT = 11,                 // "ショット"
    CCMD_SWORD = 12,                // "ソード"
    CCMD_SUMMON_BLOCK = 13,         // "ブロック召喚"
    CCMD_SUMMON_CHARA = 14,         // "キャラ召喚"
    CCMD_SUMMON_ITEM = 15,          // "アイテム召喚"
    CCMD_FLOW_OP = 16,              // "フローの操作"
    CCMD_STAGE_CLEAR = 17,          // "ステージクリア"
    CCMD_GAME_WAIT = 18,            // "ゲームウエイト"
    CCMD_MESSAGE = 19,              // "メッセージ"
    CCMD_WARP = 20,                 // "ワープ"
    CCMD_SET_TARGET = 21,           // "ターゲットの設定"
    CCMD_STATUS_OP = 22,            // "ステータスの操作"
    CCMD_STATUS_OP2 = 23,           // "ステータスの操作2"
    CCMD_VANISH = 24,               // "消滅"
    CCMD_TAKE_ITEM = 25,            // "アイテムの取得"
    CCMD_CHANGE_GRAPHIC = 26,       // "グラフィックの変更"
    CCMD_CHANGE_ANIME_SET = 27,     // "基本アニメセットの変更"
    CCMD_RUN_ANIME = 28,            // "アニメの実行"
    CCMD_RUN_EFFECT = 29,           // "エフェクトの実行"
    CCMD_RUN_CHARA_EFFECT = 30,     // "キャラエフェクトの実行"
    CCMD_RUN_SCR_EFFECT = 31,       // "画面エフェクトの実行"
    CCMD_SHOW_PICTURE = 32,         // "ピクチャーの表示"
    CCMD_SCREEN_COLOUR = 33,        // "画面の色を変更"
    CCMD_CHANGE_BACKGROUND = 34,    // "背景の変更"
    CCMD_PLAY_SOUND = 35,           // "効果音の再生"
    CCMD_PLAY_BGM = 36,             // "BGMの再生"
    CCMD_RUN_CODE = 37,             // "コードの実行"
    CCMD_ARRANGE = 38,              // "アレンジ"
    CCMD_LOOP = 39,                 // "ループ"
    CCMD_KIND_COUNT
};

// Item command kinds. From 2 on each is the character kind 15 places further, with the same
// name and parameters; only "フローの変更" is the items' own.
enum ItemCmdKind : uint8_t {
    ICMD_NONE = 0,
    ICMD_CHANGE_FLOW = 1,  // "フローの変更"
    ICMD_STAGE_CLEAR = 2,
    ICMD_GAME_WAIT = 3,
    ICMD_MESSAGE = 4,
    ICMD_WARP = 5,
    ICMD_SET_TARGET = 6,
    ICMD_STATUS_OP = 7,
    ICMD_STATUS_OP2 = 8,
    ICMD_VANISH = 9,
    ICMD_TAKE_ITEM = 10,
    ICMD_CHANGE_GRAPHIC = 11,
    ICMD_CHANGE_ANIME_SET = 12,
    ICMD_RUN_ANIME = 13,
    ICMD_RUN_EFFECT = 14,
    ICMD_RUN_CHARA_EFFECT = 15,
    ICMD_RUN_SCR_EFFECT = 16,
    ICMD_SHOW_PICTURE = 17,
    ICMD_SCREEN_COLOUR = 18,
    ICMD_CHANGE_BACKGROUND = 19,
    ICMD_PLAY_SOUND = 20,
    ICMD_PLAY_BGM = 21,
    ICMD_RUN_CODE = 22,
    ICMD_ARRANGE = 23,
    ICMD_LOOP = 24,
    ICMD_KIND_COUNT
};

inline constexpr int kCharaCmdKindCount = CCMD_KIND_COUNT;  // 40
inline constexpr int kItemCmdKindCount = ICMD_KIND_COUNT;   // 25
// Item kind k from 2 on is character kind k + 15.
inline constexpr int kItemToCharaKind = 15;
static_assert(kCharaCmdKindCount == 40 && kItemCmdKindCount == 25);
static_assert(ICMD_STAGE_CLEAR + kItemToCharaKind == CCMD_STAGE_CLEAR);
static_assert(ICMD_LOOP + kItemToCharaKind == CCMD_LOOP);

namespace cmdkinds_detail {
inline constexpr int8_t kCharaParamCounts[kCharaCmdKindCount] = {
    0,  0, 0, 0, 0, 0, 0, 0, 0,  // none, wait and the movements
    1,                           // 9 向き変更
    5,                           // 10 ジャンプ
    0,  0, 0, 0, 0,              // shot, sword and the summons keep their settings elsewhere
    4,                           // 16 フローの操作
    9,                           // 17 ステージクリア
    1,                           // 18 ゲームウエイト
    18,                          // 19 メッセージ
    0,                           // 20 ワープ
    16,                          // 21 ターゲットの設定
    18,                          // 22 ステータスの操作
    5,                           // 23 ステータスの操作2
    3,                           // 24 消滅
    2,                           // 25 アイテムの取得
    3,                           // 26 グラフィックの変更
    1,                           // 27 基本アニメセットの変更
    1,                           // 28 アニメの実行
    8,                           // 29 エフェクトの実行
    3,                           // 30 キャラエフェクトの実行
    3,                           // 31 画面エフェクトの実行
    15,                          // 32 ピクチャーの表示
    8,                           // 33 画面の色を変更
    2,                           // 34 背景の変更
    1,                           // 35 効果音の再生
    2,                           // 36 BGMの再生
    0,                           // 37 コードの実行
    5,                           // 38 アレンジ
    2,                           // 39 ループ
};
}  // namespace cmdkinds_detail

// Parameter count of a kind; -1 for a set or kind outside the tables.
constexpr int CmdParamCount(int cmdSet, int kind) {
    using cmdkinds_detail::kCharaParamCounts;
    if (cmdSet == CMDSET_CHARA)
        return (kind >= 0 && kind < kCharaCmdKindCount) ? kCharaParamCounts[kind] : -1;
    if (cmdSet == CMDSET_ITEM) {
        if (kind == ICMD_NONE) return 0;
        if (kind == ICMD_CHANGE_FLOW) return 2;
        if (kind >= ICMD_STAGE_CLEAR && kind < kItemCmdKindCount)
            return kCharaParamCounts[kind + kItemToCharaKind];
        return -1;
    }
    return -1;
}
static_assert(CmdParamCount(CMDSET_CHARA, CCMD_MESSAGE) == 18);
static_assert(CmdParamCount(CMDSET_ITEM, ICMD_MESSAGE) == 18);

// The character kind whose rules an item kind follows (k + 15), or the kind itself for the
// character set.
constexpr int CharaKindOf(int cmdSet, int kind) {
    return cmdSet == CMDSET_ITEM ? kind + kItemToCharaKind : kind;
}

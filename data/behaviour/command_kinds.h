#pragma once
// The command kinds of the two command sets and how many integer parameters each carries. One
// table for the records and the behaviour engine.
#include <cstdint>

enum CmdSet : uint8_t { CMDSET_CHARA = 0, CMDSET_ITEM = 1 };

inline constexpr int kCharaCmdKindCount = 40;  // CharaCmdKind 0..39
inline constexpr int kItemCmdKindCount = 25;   // ItemCmdKind 0..24
// Item kind k from 2 on is character kind k + 15.
inline constexpr int kItemToCharaKind = 15;

// Character command kinds whose numbers the records' repairs and upgrades name.
enum CharaCmdKind : uint8_t {
    CCMD_NONE = 0,
    CCMD_WAIT = 1,
    CCMD_STRAIGHT_MOVE = 5,
    CCMD_TURN = 9,
    CCMD_JUMP = 10,
    CCMD_SHOT = 11,
    CCMD_SWORD = 12,
    CCMD_SUMMON_BLOCK = 13,
    CCMD_SUMMON_CHARA = 14,
    CCMD_SUMMON_ITEM = 15,
    CCMD_FLOW_OP = 16,
    CCMD_STAGE_CLEAR = 17,
    CCMD_GAME_WAIT = 18,
    CCMD_MESSAGE = 19,
    CCMD_WARP = 20,
    CCMD_SET_TARGET = 21,
    CCMD_STATUS_OP = 22,
    CCMD_STATUS_OP2 = 23,
    CCMD_VANISH = 24,
    CCMD_TAKE_ITEM = 25,
    CCMD_CHANGE_GRAPHIC = 26,
    CCMD_CHANGE_ANIME_SET = 27,
    CCMD_RUN_ANIME = 28,
    CCMD_RUN_EFFECT = 29,
    CCMD_RUN_CHARA_EFFECT = 30,
    CCMD_RUN_SCR_EFFECT = 31,
    CCMD_SHOW_PICTURE = 32,
    CCMD_SCREEN_COLOUR = 33,
    CCMD_CHANGE_BACKGROUND = 34,
    CCMD_PLAY_SOUND = 35,
    CCMD_PLAY_BGM = 36,
    CCMD_RUN_CODE = 37,
    CCMD_ARRANGE = 38,
    CCMD_LOOP = 39,
};
enum ItemCmdKind : uint8_t { ICMD_NONE = 0, ICMD_CHANGE_FLOW = 1, ICMD_TAKE_ITEM = 10 };

// Integer parameters of each character kind; item kind k from 2 on has those of k + 15.
inline constexpr int8_t kCharaCmdParamCounts[kCharaCmdKindCount] = {
    0, 0,  0,  0, 0, 0, 0, 0, 0, 1, 5, 0, 0,  0, 0, 0, 4, 9, 1, 18,
    0, 16, 18, 5, 3, 2, 3, 1, 1, 8, 3, 3, 15, 8, 2, 1, 2, 0, 5, 2,
};
inline constexpr int8_t kItemChangeFlowParamCount = 2;  // フローの変更

// Parameter count of a kind; -1 for a set or kind outside the tables.
constexpr int CmdParamCount(int cmdSet, int kind) {
    if (cmdSet == CMDSET_CHARA)
        return (kind >= 0 && kind < kCharaCmdKindCount) ? kCharaCmdParamCounts[kind] : -1;
    if (cmdSet == CMDSET_ITEM) {
        if (kind == ICMD_NONE) return 0;
        if (kind == ICMD_CHANGE_FLOW) return kItemChangeFlowParamCount;
        if (kind >= 2 && kind < kItemCmdKindCount)
            return kCharaCmdParamCounts[kind + kItemToCharaKind];
    }
    return -1;
}
// The character kind whose rules an item kind follows (k + 15), or the kind itself for the
// character set.
inline int CharaKindOf(int cmdSet, int kind) {
    return cmdSet == CMDSET_ITEM ? kind + kItemToCharaKind : kind;
}

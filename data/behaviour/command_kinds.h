#pragma once
// The command kinds of the two command sets and how many integer parameters each carries. One
// table for the records and the behaviour engine.
#include <array>
#include <cstdint>

enum CmdSet : uint8_t { CMDSET_CHARA = 0, CMDSET_ITEM = 1 };

// Character command kinds, by the number stored in a command record. Each kind's label is
// written once, in its row of the engine's command table.
enum CharaCmdKind : uint8_t {
    CCMD_NONE = 0,
    CCMD_WAIT = 1,
    CCMD_STRAIGHT_MOVE = 2,
    CCMD_GROUND_TURN_MOVE = 3,
    CCMD_CIRCLE_MOVE = 4,
    CCMD_CHARGE_MOVE = 5,
    CCMD_HOMING_MOVE = 6,
    CCMD_OFFSCREEN_AVOID_MOVE = 7,
    CCMD_CANCEL_MOVE = 8,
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
    CCMD_KIND_COUNT
};

// Item kind k from 2 on is character kind k + 15.
inline constexpr int kItemToCharaKind = 15;

// Item command kinds. From 2 on each is the character kind 15 places further, with the same
// name and parameters; only the flow change is the items' own.
enum ItemCmdKind : uint8_t {
    ICMD_NONE = 0,
    ICMD_CHANGE_FLOW = 1,
    ICMD_STAGE_CLEAR = CCMD_STAGE_CLEAR - kItemToCharaKind,
    ICMD_GAME_WAIT = CCMD_GAME_WAIT - kItemToCharaKind,
    ICMD_MESSAGE = CCMD_MESSAGE - kItemToCharaKind,
    ICMD_WARP = CCMD_WARP - kItemToCharaKind,
    ICMD_SET_TARGET = CCMD_SET_TARGET - kItemToCharaKind,
    ICMD_STATUS_OP = CCMD_STATUS_OP - kItemToCharaKind,
    ICMD_STATUS_OP2 = CCMD_STATUS_OP2 - kItemToCharaKind,
    ICMD_VANISH = CCMD_VANISH - kItemToCharaKind,
    ICMD_TAKE_ITEM = CCMD_TAKE_ITEM - kItemToCharaKind,
    ICMD_CHANGE_GRAPHIC = CCMD_CHANGE_GRAPHIC - kItemToCharaKind,
    ICMD_CHANGE_ANIME_SET = CCMD_CHANGE_ANIME_SET - kItemToCharaKind,
    ICMD_RUN_ANIME = CCMD_RUN_ANIME - kItemToCharaKind,
    ICMD_RUN_EFFECT = CCMD_RUN_EFFECT - kItemToCharaKind,
    ICMD_RUN_CHARA_EFFECT = CCMD_RUN_CHARA_EFFECT - kItemToCharaKind,
    ICMD_RUN_SCR_EFFECT = CCMD_RUN_SCR_EFFECT - kItemToCharaKind,
    ICMD_SHOW_PICTURE = CCMD_SHOW_PICTURE - kItemToCharaKind,
    ICMD_SCREEN_COLOUR = CCMD_SCREEN_COLOUR - kItemToCharaKind,
    ICMD_CHANGE_BACKGROUND = CCMD_CHANGE_BACKGROUND - kItemToCharaKind,
    ICMD_PLAY_SOUND = CCMD_PLAY_SOUND - kItemToCharaKind,
    ICMD_PLAY_BGM = CCMD_PLAY_BGM - kItemToCharaKind,
    ICMD_RUN_CODE = CCMD_RUN_CODE - kItemToCharaKind,
    ICMD_ARRANGE = CCMD_ARRANGE - kItemToCharaKind,
    ICMD_LOOP = CCMD_LOOP - kItemToCharaKind,
    ICMD_KIND_COUNT
};

inline constexpr int kCharaCmdKindCount = CCMD_KIND_COUNT;  // 40
inline constexpr int kItemCmdKindCount = ICMD_KIND_COUNT;   // 25
static_assert(kCharaCmdKindCount == 40 && kItemCmdKindCount == 25);
static_assert(ICMD_STAGE_CLEAR + kItemToCharaKind == CCMD_STAGE_CLEAR);
static_assert(ICMD_LOOP + kItemToCharaKind == CCMD_LOOP);

namespace cmdkinds_detail {
struct KindParamCount {
    CharaCmdKind kind;
    int8_t count;
};
// The kinds that carry integer parameters. Every other kind carries none: the movements keep
// their settings in their move record, shot, sword and the summons in their shot record.
inline constexpr KindParamCount kParamCountRows[] = {
    {CCMD_TURN, 1},
    {CCMD_JUMP, 5},
    {CCMD_FLOW_OP, 4},
    {CCMD_STAGE_CLEAR, 9},
    {CCMD_GAME_WAIT, 1},
    {CCMD_MESSAGE, 18},
    {CCMD_SET_TARGET, 16},
    {CCMD_STATUS_OP, 18},
    {CCMD_STATUS_OP2, 5},
    {CCMD_VANISH, 3},
    {CCMD_TAKE_ITEM, 2},
    {CCMD_CHANGE_GRAPHIC, 3},
    {CCMD_CHANGE_ANIME_SET, 1},
    {CCMD_RUN_ANIME, 1},
    {CCMD_RUN_EFFECT, 8},
    {CCMD_RUN_CHARA_EFFECT, 3},
    {CCMD_RUN_SCR_EFFECT, 3},
    {CCMD_SHOW_PICTURE, 15},
    {CCMD_SCREEN_COLOUR, 8},
    {CCMD_CHANGE_BACKGROUND, 2},
    {CCMD_PLAY_SOUND, 1},
    {CCMD_PLAY_BGM, 2},
    {CCMD_ARRANGE, 5},
    {CCMD_LOOP, 2},
};
constexpr std::array<int8_t, kCharaCmdKindCount> ParamCountsByKind() {
    std::array<int8_t, kCharaCmdKindCount> counts{};
    for (const KindParamCount& row : kParamCountRows) counts[row.kind] = row.count;
    return counts;
}
inline constexpr std::array<int8_t, kCharaCmdKindCount> kCharaParamCounts = ParamCountsByKind();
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

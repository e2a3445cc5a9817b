#pragma once
// The 23 trigger kinds a flow stores (cEdFlow::nTrigger): what makes a flow start. Every part
// of the player names a trigger by these names; the labels are in engine/vocabulary.h.
#include <cstdint>

enum FlowTriggerKind : int32_t {
    TRIG_ALWAYS = 0,            // 常時
    TRIG_DAMAGED = 1,           // ダメージを受けた時
    TRIG_KNOCKED = 2,           // 衝撃を受けた時
    TRIG_DIED = 3,              // 死亡した時
    TRIG_HIT_CHARA = 4,         // キャラに当たった時
    TRIG_HIT_BLOCK_CHARA = 5,   // ブロックキャラに当たった時
    TRIG_ON_BLOCK_CHARA = 6,    // ブロックキャラに乗っている時
    TRIG_HIT_BY_SHOT = 7,       // ショットに当たった時
    TRIG_HIT_ITEM = 8,          // アイテムに当たった時
    TRIG_HIT_BLOCK = 9,         // ブロックに当たった時
    TRIG_BLOCK_SIDES = 10,      // 自分の左右にブロックが当たった時
    TRIG_BLOCK_LEFT = 11,       // 自分の左にブロックが当たった時
    TRIG_BLOCK_RIGHT = 12,      // 自分の右にブロックが当たった時
    TRIG_BLOCK_UP_DOWN = 13,    // 自分の上下にブロックが当たった時
    TRIG_BLOCK_ABOVE = 14,      // 自分の上にブロックが当たった時
    TRIG_BLOCK_BELOW = 15,      // 自分の下にブロックが当たった時
    TRIG_RIDDEN_BY_HERO = 16,   // 主人公に乗られている時
    TRIG_RIDDEN_BY_CHARA = 17,  // キャラに乗られている時
    TRIG_DAMAGED_OTHER = 18,    // アタックでダメージを与えた時
    TRIG_KNOCKED_OTHER = 19,    // アタックで衝撃を与えた時
    TRIG_ATTACK_HIT = 20,       // アタックを当てた時
    TRIG_STAGE_START = 21,      // ステージ開始前
    TRIG_FLOW_OP_ONLY = 22,     // フローの操作でのみ開始
};
inline constexpr int kFlowTriggerKindCount = 23;

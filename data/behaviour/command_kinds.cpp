#include "data/behaviour/command_kinds.h"

namespace {

constexpr int8_t kCharaParamCounts[kCharaCmdKindCount] = {
    0,  0, 0, 0, 0, 0, 0, 0, 0,  // 0..8
    1,                           // 9 向き変更
    5,                           // 10 ジャンプ
    0,  0, 0, 0, 0,              // 11..15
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

}  // namespace

int CmdParamCount(int cmdSet, int kind) {
    if (cmdSet == CMDSET_CHARA) {
        return (kind >= 0 && kind < kCharaCmdKindCount) ? kCharaParamCounts[kind] : -1;
    }
    if (cmdSet == CMDSET_ITEM) {
        if (kind == ICMD_NONE) return 0;
        if (kind == ICMD_CHANGE_FLOW) return 2;
        if (kind >= 2 && kind < kItemCmdKindCount)
            return kCharaParamCounts[kind + kItemToCharaKind];
        return -1;
    }
    return -1;
}

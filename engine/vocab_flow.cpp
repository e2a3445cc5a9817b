#include "engine/vocab_labels.h"

LabelList LettersAfter(const char* first, char firstLetter) {
    LabelList labels{platform::Utf8ToCp932(first)};
    for (int i = 0; i < 26; ++i)
        labels.push_back(std::string(1, static_cast<char>(firstLetter + i)));
    labels.emplace_back();
    return labels;
}

QV_LABELS(FlowTriggerNames, "常時", "ダメージを受けた時", "衝撃を受けた時", "死亡した時",
          "キャラに当たった時", "ブロックキャラに当たった時", "ブロックキャラに乗っている時",
          "ショットに当たった時", "アイテムに当たった時", "ブロックに当たった時",
          "自分の左右にブロックが当たった時", "自分の左にブロックが当たった時",
          "自分の右にブロックが当たった時", "自分の上下にブロックが当たった時",
          "自分の上にブロックが当たった時", "自分の下にブロックが当たった時",
          "主人公に乗られている時", "キャラに乗られている時", "アタックでダメージを与えた時",
          "アタックで衝撃を与えた時", "アタックを当てた時", "ステージ開始前",
          "なし（フローの操作コマンドで実行）")

const LabelList& FlowIdNames() {
    static const LabelList labels = LettersAfter("-", 'A');
    return labels;
}
const LabelList& FlowIdChoiceNames() {
    static const LabelList labels = LettersAfter("全て", 'A');
    return labels;
}
const LabelList& FlowGroupNames() {
    static const LabelList labels = LettersAfter("-", 'a');
    return labels;
}
const LabelList& FlowChangeIdNames() {
    static const LabelList labels = LettersAfter("全て削除", 'A');
    return labels;
}

QV_LABELS(FlowOpNames, "開始", "終了", "一時停止", "再開", "削除", "永久停止")
QV_LABELS(FlowScopeNames, "このフロー", "このフロー以外全て", "指定IDのフロー")
QV_LABELS(FlowOpTargetNames, "自分", "ターゲット1", "ターゲット2", "ターゲット3", "ターゲット4")
QV_LABELS(KeyModeNames, "全てのキーが真なら成立", "1つ以上のキーが真なら成立",
          "1つだけキーが真なら成立")
QV_LABELS(KeyStateNames, "--", "押", "離")
QV_LABELS(FlowChangeModeNames, "追加", "変更", "削除")

#include "engine/vocab_labels.h"

namespace {

struct StatusRow {
    const char* label;
    int32_t valueMin, valueMax, operandMin, operandMax, percentOfMax, secondFlag;
};

// The authoring side's ranges; status operations and conditions clamp with their own.
constexpr StatusRow kCharaStatusRows[kCharaStatusCount] = {
    {"キャラ変数", -999999, 999999, -999999, 999999, 0, 1},
    {"HP", 0, 999999, -999999, 999999, 1, 1},
    {"SP", 0, 999999, -999999, 999999, 1, 1},
    {"最大HP", 0, 999999, -999999, 999999, 0, 1},
    {"最大SP", 0, 999999, -999999, 999999, 0, 1},
    {"キャラID", 0, 99, -99, 99, 0, 0},
    {"Z座標", 0, 8, -8, 8, 0, 0},
    {"マーク番号", 0, 119, -121, 119, 0, 0},
    {"視界範囲(hbl)", 0, 40, -40, 40, 0, 1},
    {"体当たりの威力", -999999, 999999, -999999, 999999, 0, 1},
    {"体当たりの衝撃", -20, 20, -20, 20, 0, 1},
    {"防御力", 0, 999999, -999999, 999999, 0, 1},
    {"衝撃耐性", 0, 20, -20, 20, 0, 1},
    {"止まりやすさ", 0, 200, -200, 200, 0, 1},
    {"倒したら獲得するスコア", -999999, 999999, -999999, 999999, 0, 1},
};

constexpr StatusRow kSystemStatusRows[kSystemValueCount] = {
    {"時間", 0, 999, -999, 999, 0, 1},
    {"横スクロール速度", -480, 480, -480, 480, 0, 1},
    {"縦スクロール速度", -480, 480, -480, 480, 0, 1},
    {"スコア", 0, 999999, -999999, 999999, 0, 1},
    {"残り人数", 0, 99, -99, 99, 0, 1},
};

std::vector<cParamDesc> DescView(const StatusRow* rows, int count) {
    std::vector<cParamDesc> descs;
    for (int i = 0; i < count; ++i) {
        const StatusRow& r = rows[i];
        descs.push_back({platform::Utf8ToCp932(r.label), r.valueMin, r.valueMax, r.operandMin,
                         r.operandMax, 0, r.percentOfMax, r.secondFlag});
    }
    return descs;
}

}  // namespace

const std::vector<cParamDesc>& CharaStatusDescs() {
    static const std::vector<cParamDesc> descs = DescView(kCharaStatusRows, kCharaStatusCount);
    return descs;
}

const std::vector<cParamDesc>& SystemStatusDescs() {
    static const std::vector<cParamDesc> descs = DescView(kSystemStatusRows, kSystemValueCount);
    return descs;
}

const std::vector<cChoiceParam>& Status2Params() {
    static const std::vector<cChoiceParam> params = [] {
        using platform::Cp932Labels;
        using platform::Utf8ToCp932;
        // "巨大化" v reads "×" and v squared: the area ratio of a size factor v.
        LabelList sizes{Utf8ToCp932("しない")};
        for (int v = 2; v <= 10; ++v) sizes.push_back(Utf8ToCp932("×") + std::to_string(v * v));
        sizes.emplace_back();
        return std::vector<cChoiceParam>{
            {Utf8ToCp932("消滅"), 0, 0, Cp932Labels({"ON"}), 0},
            {Utf8ToCp932("透明"), 0, 1, Cp932Labels({"OFF", "ON"}), 0},
            {Utf8ToCp932("向き固定"), 0, 1, Cp932Labels({"OFF", "ON"}), 0},
            {Utf8ToCp932("飛行"), 0, 3,
             Cp932Labels({"OFF", "ON (ブロックをすり抜ける)", "ON (ブロックに当たる)",
                          "ON (ブロックに当たると即死)"}),
             0},
            {Utf8ToCp932("無敵"), 0, 2,
             Cp932Labels({"OFF", "ON (ショットが当たる)", "ON (ショットがすり抜ける)"}), 0},
            {Utf8ToCp932("巨大化"), 1, 10, sizes, 1},
            {Utf8ToCp932("オートスクロールとシンクロ"), 0, 1, Cp932Labels({"OFF", "ON"}), 0},
        };
    }();
    return params;
}

QV_LABELS(SelfTargetNames, "自分", "ターゲット1", "ターゲット2", "ターゲット3", "ターゲット4")
QV_LABELS(SelfTargetSystemNames, "自分", "ターゲット1", "ターゲット2", "ターゲット3", "ターゲット4",
          "システム")
QV_LABELS(HeroTargetNames, "主人公", "ターゲット1", "ターゲット2", "ターゲット3", "ターゲット4")
QV_LABELS(HeroTargetSystemNames, "主人公", "ターゲット1", "ターゲット2", "ターゲット3",
          "ターゲット4", "システム")
QV_LABELS(StatusOrVarNames, "ステータス", "変数")
QV_LABELS(OperandKindNames, "定数", "乱数", "ステータス", "変数")
QV_LABELS(VarScopeNames, "コモン変数", "ステージ変数")
QV_LABELS(CalcModeNames, "通常の計算", "最大値に対する％で指定", "現在値に対する％で指定")
QV_LABELS(OnOnlyNames, "ON")
QV_LABELS(StateTestNames, "左向き", "右向き", "ブロックに乗っている(ブロックキャラも含む)",
          "画面内にいる", "存在している")
QV_LABELS(VarKindNames, "コモン変数", "ステージ変数", "キャラ変数")
QV_LABELS(CondVarNames, "1 キャラ変数-1", "2 キャラ変数-2", "3 キャラ変数-3", "4 キャラ変数-4",
          "5 キャラ変数-5", "6 キャラ変数-6", "7 キャラ変数-7", "8 キャラ変数-8")
QV_LABELS(CalcOpNames, "＝", "＋", "－", "×", "÷", "÷ X の余り", "X ％")
QV_LABELS(CompareNames, "である", "でない", "以上", "以下", "より上", "より下", "の倍数である",
          "の倍数でない")
QV_LABELS(IfNames, "なら", "でないなら")

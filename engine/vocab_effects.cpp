#include "data/database/db_records.h"
#include "engine/cmd_params.h"
#include "engine/vocab_labels.h"

namespace {

constexpr ParamRangeRow kE{"", 0, 0, 0};
constexpr ParamRangeRow Time(int16_t def) {
    return {"実行時間(1/10s)", 1, 9999, def};
}
constexpr int16_t Def(int32_t v) {
    return static_cast<int16_t>(v);
}

// Row 5 x kind + parameter.
constexpr ParamRangeRow kCharaEffectRows[CHARA_EFFECT_KIND_COUNT * FX_PARAM_COUNT] = {
    kE,
    kE,
    kE,
    kE,
    kE,  // 0
    Time(5),
    {"開始位置(dot)", 0, 999, 0},
    {"終了位置(dot)", 0, 999, 32},
    kE,
    kE,  // 1 破裂
    Time(5),
    {"開始位置(dot)", 0, 999, 0},
    {"終了位置(dot)", 0, 999, 32},
    {"分割数", 2, 16, 4},
    kE,  // 2 分割（横）
    Time(5),
    {"開始位置(dot)", 0, 999, 0},
    {"終了位置(dot)", 0, 999, 32},
    {"分割数", 2, 16, 4},
    kE,  // 3 分割（縦）
    Time(5),
    {"開始幅(dot)", 0, 999, 0},
    {"終了幅(dot)", 0, 999, 32},
    {"波の数", 2, 16, 2},
    {"波の粗さ(dot)", 1, 4, Def(kCharaWaveRoughnessDefault)},  // 4 波（横）
    Time(5),
    {"開始幅(dot)", 0, 999, 0},
    {"終了幅(dot)", 0, 999, 32},
    {"波の数", 2, 16, 2},
    {"波の粗さ(dot)", 1, 4, Def(kCharaWaveRoughnessDefault)},  // 5 波（縦）
    Time(10),
    {"点滅間隔(1/60s)", 1, 9999, 2},
    kE,
    kE,
    kE,  // 6 点滅
    Time(10),
    {"開始角度", 0, 9999, 0},
    {"終了角度", 0, 9999, 1440},
    kE,
    kE,  // 7 回転A
    Time(10),
    {"開始角度", 0, 9999, 0},
    {"終了角度", 0, 9999, 1440},
    kE,
    kE,  // 8 回転B
    Time(10),
    {"開始位置(dot)", 0, 9999, 0},
    {"終了位置(dot)", 0, 9999, 256},
    kE,
    kE,  // 9
    Time(5),
    {"開始半径(dot)", 0, 32, 32},
    {"終了半径(dot)", 0, 32, 0},
    {"円の粗さ(dot)", 1, 4, Def(kCharaCircleRoughnessDefault)},
    kE,  // 10 円
    Time(10),
    {"開始幅(dot)", 0, 320, 32},
    {"終了幅(dot)", 0, 320, 64},
    kE,
    kE,  // 11 拡大
    Time(10),
    {"開始距離", 0, 100, 100},
    {"終了距離", 0, 100, 5},
    {"ズレX(dot)", -16, 16, 0},
    {"ズレY(dot)", -16, 16, 0},  // 12 レンズ
    Time(10),
    {"開始合成度", 1, 4, 1},
    {"終了合成度", 1, 4, 1},
    {"色", 16, 207, 16},
    kE,  // 13
    Time(10),
    {"点滅間隔(1/60s)", 1, 9999, 9999},
    kE,
    kE,
    kE,  // 14 半透明
    Time(10),
    {"開始強度", 1, 16, 1},
    {"終了強度", 1, 16, 8},
    kE,
    kE,  // 15 モザイク
    Time(10),
    {"開始強度", 1, 4, 1},
    {"終了強度", 1, 4, 4},
    kE,
    kE,  // 16 ぼかし
};

constexpr ParamRangeRow kScrEffectRows[SCR_EFFECT_KIND_COUNT * FX_PARAM_COUNT] = {
    kE,
    kE,
    kE,
    kE,
    kE,  // 0
    Time(10),
    {"開始座標X(dot)", -640, 640, 0},
    {"開始座標Y(dot)", -480, 480, 0},
    {"終了座標X(dot)", -640, 640, 640},
    {"終了座標Y(dot)", -480, 480, 0},  // 1 移動
    Time(10),
    {"振動幅(dot)", 1, 640, 4},
    {"振動回数", 1, 9999, 4},
    kE,
    kE,  // 2 振動（横）
    Time(10),
    {"振動幅(dot)", 1, 480, 4},
    {"振動回数", 1, 9999, 4},
    kE,
    kE,  // 3 振動（縦）
    Time(10),
    {"開始位置(dot)", 0, 640, 0},
    {"終了位置(dot)", 0, 640, 640},
    {"分割数", 2, 240, 15},
    kE,  // 4 分割（横）
    Time(10),
    {"開始位置(dot)", 0, 480, 0},
    {"終了位置(dot)", 0, 480, 480},
    {"分割数", 2, 320, 20},
    kE,  // 5 分割（縦）
    Time(10),
    {"開始幅(dot)", 0, 640, 0},
    {"終了幅(dot)", 0, 640, 640},
    {"波の数", 2, 240, 4},
    {"波の粗さ(dot)", 1, 48, Def(kScrWaveHRoughnessDefault)},  // 6 波（横）
    Time(10),
    {"開始幅(dot)", 0, 480, 0},
    {"終了幅(dot)", 0, 480, 480},
    {"波の数", 2, 320, 4},
    {"波の粗さ(dot)", 1, 64, Def(kScrWaveVRoughnessDefault)},  // 7 波（縦）
    Time(10),
    {"点滅間隔(1/60s)", 1, 9999, 10},
    kE,
    kE,
    kE,  // 8 点滅
    Time(10),
    {"開始角度", 0, 9999, 0},
    {"終了角度", 0, 9999, 1440},
    kE,
    kE,  // 9 回転
    Time(10),
    {"開始半径(dot)", 0, 640, 640},
    {"終了半径(dot)", 0, 640, 0},
    {"円の粗さ(dot)", 1, 48, Def(kScrCircleRoughnessDefault)},
    kE,  // 10 円
    Time(10),
    {"開始幅(dot)", 0, 6400, 640},
    {"終了幅(dot)", 0, 6400, 1280},
    kE,
    kE,  // 11 拡大
    Time(10),
    {"開始距離", 0, 1500, 1500},
    {"終了距離", 0, 1500, 5},
    {"ズレX(dot)", -320, 320, 0},
    {"ズレY(dot)", -240, 240, 0},  // 12 レンズ
    Time(10),
    {"開始強度", 1, 240, 1},
    {"終了強度", 1, 240, 60},
    kE,
    kE,  // 13 モザイク
};

std::vector<cParamRange> RangeView(const ParamRangeRow* rows, size_t count) {
    std::vector<cParamRange> view;
    for (size_t i = 0; i < count; ++i)
        view.push_back(
            {platform::Utf8ToCp932(rows[i].label), rows[i].min, rows[i].max, rows[i].def});
    return view;
}

}  // namespace

const std::vector<cParamRange>& CharaEffectParams() {
    static const std::vector<cParamRange> view =
        RangeView(kCharaEffectRows, std::size(kCharaEffectRows));
    return view;
}

const std::vector<cParamRange>& ScrEffectParams() {
    static const std::vector<cParamRange> view =
        RangeView(kScrEffectRows, std::size(kScrEffectRows));
    return view;
}

QV_LABELS(CharaEffectKindNames, "破裂", "分割（横）", "分割（縦）", "波（横）", "波（縦）", "点滅",
          "回転A", "回転B", "回転（奥）", "円", "拡大", "レンズ", "色変化", "半透明", "モザイク",
          "ぼかし")
QV_LABELS(ScrEffectKindNames, "移動", "振動（横）", "振動（縦）", "分割（横）", "分割（縦）",
          "波（横）", "波（縦）", "点滅", "回転", "円", "拡大", "レンズ", "モザイク")

#define QV_NOTE_PLAIN "Direct3D有効時：\nDirect3D無効時："
#define QV_NOTE_SLOWISH "Direct3D有効時：やや遅い\nDirect3D無効時：やや遅い"
#define QV_NOTE_FAST "Direct3D有効時：速い\nDirect3D無効時：速い"

QV_LABELS(
    CharaEffectSpeedNotes, QV_NOTE_PLAIN, QV_NOTE_PLAIN, QV_NOTE_PLAIN, QV_NOTE_SLOWISH,
    QV_NOTE_SLOWISH, QV_NOTE_FAST,
    "Direct3D有効時：回転Aと回転Bは同じ\nDirect3D無効時：巨大キャラには実行速度重視",
    "Direct3D有効時：回転Aと回転Bは同じ\nDirect3D無効時：やや遅い。巨大キャラには描画精度重視",
    QV_NOTE_PLAIN, QV_NOTE_SLOWISH, QV_NOTE_PLAIN, "Direct3D有効時：遅過ぎ\nDirect3D無効時：遅い",
    "Direct3D有効時：\nDirect3D無効時：画面が8bit色→精度悪い、16bit色以上→やや遅い",
    "Direct3D有効時：\nDirect3D無効時：画面が8bit色→精度悪い、16bit色以上→遅過ぎ",
    "Direct3D有効時：遅い\nDirect3D無効時：画面が16bit色以上だと遅い",
    "Direct3D有効時：遅い\nDirect3D無効時：画面が16bit色以上でのみ有効。遅い")
QV_LABELS(ScrEffectSpeedNotes, QV_NOTE_PLAIN, QV_NOTE_PLAIN, QV_NOTE_PLAIN, QV_NOTE_PLAIN,
          QV_NOTE_PLAIN, QV_NOTE_SLOWISH, QV_NOTE_SLOWISH, QV_NOTE_FAST,
          "Direct3D有効時：\nDirect3D無効時：遅い", QV_NOTE_SLOWISH,
          "Direct3D有効時：\nDirect3D無効時：やや遅い",
          "Direct3D有効時：遅過ぎ\nDirect3D無効時：遅過ぎ",
          "Direct3D有効時：遅過ぎ\nDirect3D無効時：画面が16bit色以上だと遅過ぎ")

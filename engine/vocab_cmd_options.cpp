#include "engine/vocab_labels.h"

QV_LABELS(StageClearModeNames, "次のステージへ", "番号で指定", "パスで指定", "ワールドクリア")
QV_LABELS(ClearFacingNames, "左向き", "右向き", "ステージクリア時の向きと同じ")
QV_LABELS(MessagePosNames, "画面中央に表示", "自分の上に表示", "自分の下に表示", "自分の中心に表示",
          "主人公の上に表示", "主人公の下に表示", "主人公の中心に表示", "画面座標で指定",
          "ステージ座標で指定")
QV_LABELS(DisplayTimeNames, "進行キーが押されるまで表示", "ステージ終了まで表示", "時間で指定")
QV_LABELS(DisplayTimeNames2, "進行キーが押されるまで表示", "ステージ終了まで表示", "時間で指定")
QV_LABELS(TargetPickNames, "主人公", "自分", "最も近いキャラ", "キャラ（キャラIDで指定）",
          "親キャラ（自分を召喚したキャラ）", "子キャラ（最後に召喚したキャラ）",
          "子キャラ（条件付き。後で召喚したキャラ優先)", "ターゲット1", "ターゲット2",
          "ターゲット3", "ターゲット4")
QV_LABELS(SearchRangeNames, "全範囲（画面内のキャラ優先）", "全範囲", "画面内")
QV_LABELS(NoTargetNames, "ターゲット無し", "ターゲットを変更しない")
QV_LABELS(VanishObjectNames, "キャラ", "ショット", "子以下のキャラ", "子のショット",
          "子以下のキャラと子以下のショット", "子以下のキャラと孫以下のショット")
QV_LABELS(ScreenRangeNames, "画面内", "全範囲")
QV_LABELS(EffectPosNames, "画面中央に表示", "キャラの中心に表示", "主人公の中心に表示",
          "画面座標で指定", "ステージ座標で指定")
QV_LABELS(ShowHideNames, "表示", "非表示", "反転(表示⇔非表示)")
QV_LABELS(EffectRunModeNames, "通常実行", "反転実行", "往復実行")
QV_LABELS(ItemTakeModeNames, "1回だけ取れる", "何回でも取れる", "取れない")

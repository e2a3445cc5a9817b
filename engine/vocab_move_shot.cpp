#include "engine/vocab_labels.h"

QV_LABELS(MoveSpecNames, "方向で指定", "目標座標で指定")
QV_LABELS(MoveTargetSpecNames, "方向と距離で指定", "ターゲット1からの方向と距離で指定",
          "ターゲット2からの方向と距離で指定", "ターゲット3からの方向と距離で指定",
          "ターゲット4からの方向と距離で指定", "目標座標で指定")
QV_LABELS(MoveDirNames, "前", "後", "左", "右", "前Y", "後Y", "上", "下", "左上", "左下", "右上",
          "右下", "入力方向")
QV_LABELS(CoordBaseNames, "配置位置からの相対座標", "相対座標", "絶対座標", "画面座標")
QV_LABELS(CoordBase3Names, "相対座標", "絶対座標", "画面座標")
QV_LABELS(TargetNumberNames, "ターゲット1", "ターゲット2", "ターゲット3", "ターゲット4")
QV_LABELS(TurnDirNames, "右回り", "左回り", "左向きなら右回り、右向きなら左回り",
          "左向きなら左回り、右向きなら右回り")
QV_LABELS(MoveAnimeNames, "移動アニメ", "静止アニメ", "その他")
QV_LABELS(FacingChoiceNames, "左を向く", "右を向く", "ターゲット1がいる方を向く",
          "ターゲット1がいる方の逆を向く", "ターゲット2がいる方を向く",
          "ターゲット2がいる方の逆を向く", "ターゲット3がいる方を向く",
          "ターゲット3がいる方の逆を向く", "ターゲット4がいる方を向く",
          "ターゲット4がいる方の逆を向く", "最後にブロックが当たった方を向く",
          "最後にブロックが当たった方の逆を向く")
QV_LABELS(MoveGivenNames, "時間と速度を指定", "時間と距離を指定", "速度と距離を指定")
QV_LABELS(TimeOrSpeedNames, "時間を指定", "速度を指定")
QV_LABELS(JumpHeightModeNames, "高さがキーで調節できない", "高さがキーで調節できる(主人公のみ有効)",
          "慣性移動速度に応じて高さを決定(主人公のみ有効)")
QV_LABELS(UnitNames, "(hbl)で指定", "(dot)で指定")
QV_LABELS(ShotFormationNames, "直進A", "直進B", "拡散", "落雷", "爆発", "包囲")
QV_LABELS(ShotAimNames, "ターゲット", "主人公", "自分")
QV_LABELS(ShotTrajectoryNames, "直進", "主人公を狙う", "近いキャラを狙う", "ターゲットを狙う",
          "主人公へ誘導", "近いキャラへ誘導（対象死亡時、誘導を無効化）", "ターゲットへ誘導",
          "近いキャラへ誘導（対象死亡時、対象を変更）", "ウェーブ", "落下")
QV_LABELS(BlockSummonModeNames, "ブロックを召喚", "ブロックを消す",
          "ブロックがなければ召喚、ブロックがあれば消す")
QV_LABELS(PaletteNames, "コモンパレット", "ステージパレット")
QV_LABELS(CommonPaletteNames, "コモンパレット")
QV_LABELS(SideChoiceNames, "パレットの設定に準ずる", "使用者と同じ", "番号で指定")

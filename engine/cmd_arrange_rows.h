#pragma once
// The parameters an arrange command may change, per character command kind, in the order the
// arrange command numbers them. Included by the command table only.
#include "engine/param_field.h"

namespace arrange_rows {

using M = cEdMove;
using S = cEdShot;

// 直線移動 and 突撃移動.
inline constexpr ParamField kMoveTarget[] = {
    MoveField<&M::nTargetXBlocks>("目標X(bl)", -640, 640),
    MoveField<&M::nTargetXDots>("目標X(dot)", -640, 640),
    MoveField<&M::nTargetYBlocks>("目標Y(bl)", -640, 640),
    MoveField<&M::nTargetYDots>("目標Y(dot)", -640, 640),
    MoveField<&M::nAngle>("角度", -7200, 7200),
    MoveField<&M::nAngleCopy>("分身値による増加角度", -7200, 7200),
};

inline constexpr ParamField kHoming[] = {
    MoveField<&M::nHoming>("誘導性能の悪さ", 0, 10),
    MoveField<&M::nHomingCopy>("分身値による増加誘導性能の悪さ", 0, 10),
    MoveField<&M::nTargetXBlocks>("目標X(bl)", -640, 640),
    MoveField<&M::nTargetXDots>("目標X(dot)", -640, 640),
    MoveField<&M::nTargetYBlocks>("目標Y(bl)", -640, 640),
    MoveField<&M::nTargetYDots>("目標Y(dot)", -640, 640),
};

inline constexpr ParamField kShot[] = {
    ShotField<&S::nGraphic>("グラフィック", 1, 120),
    ShotField<&S::nZ>("Z座標", 0, 7),
    FormField<0>("フォーメーション固有1"),
    FormField<1>("フォーメーション固有2"),
    FormField<2>("フォーメーション固有3"),
    ShotField<&S::nCount>("発射数", 1, 127),
    ShotField<&S::nCopies>("発射数に対する分身数", 0, 20),
    ShotField<&S::nAngleOffset>("角度のズレ", -7200, 7200),
    ShotField<&S::nAngleOffsetCopy>("分身値による角度のズレ", -7200, 7200),
    ShotField<&S::nSpread>("分散角度", 0, 180),
    ShotField<&S::nOffsetX>("発射位置のズレX(dot)", -640, 640),
    ShotField<&S::nOffsetXCopy>("分身値による発射位置のズレX(dot)", -640, 640),
    ShotField<&S::nOffsetY>("発射位置のズレY(dot)", -640, 640),
    ShotField<&S::nOffsetYCopy>("分身値による発射位置のズレY(dot)", -640, 640),
    ShotField<&S::nSide>("勢力", 0, 7),
    TrajField<0>("移動タイプ固有1"),
    TrajField<1>("移動タイプ固有2"),
    TrajField<2>("移動タイプ固有3"),
    ShotField<&S::nSpeed>("速度", -200, 200),
    ShotField<&S::nSpeedCopy>("分身値による増加速度", -200, 200),
    ShotField<&S::nAccel>("加速度", -200, 200),
    ShotField<&S::nAccelCopy>("分身値による増加加速度", -200, 200),
    ShotField<&S::nRange>("飛距離(hbl)", 0, 64),
    ShotField<&S::nRangeCopy>("分身値による増加飛距離", -40, 40),
    ShotField<&S::nLife>("存在時間(1/10s)", 1, 999),
    ShotField<&S::nLifeCopy>("分身値よる増加存在時間", -99, 99),
    ShotField<&S::nVanish>("消滅値", 1, 9),
    ShotField<&S::nPower>("威力", -999999, 999999),
    ShotField<&S::nImpact>("衝撃", -20, 20),
};

inline constexpr ParamField kSword[] = {
    ShotField<&S::nSide>("勢力", 0, 7),
    ShotField<&S::nZ>("Z座標", 0, 7),
    ShotField<&S::nPower>("威力", -999999, 999999),
    ShotField<&S::nImpact>("衝撃", -20, 20),
};

inline constexpr ParamField kSummonBlock[] = {
    FormField<0>("フォーメーション固有1"),
    FormField<1>("フォーメーション固有2"),
    FormField<2>("フォーメーション固有3"),
    ShotField<&S::nCount>("数", 1, 127),
    ShotField<&S::nOffsetX>("召喚位置のズレX(dot)", -640, 640),
    ShotField<&S::nOffsetY>("召喚位置のズレY(dot)", -640, 640),
};

// Summons keep their lifetime in the flight-distance field.
inline constexpr ParamField kSummonChara[] = {
    ShotField<&S::nRange>("存在時間(1/10s)", 1, 9999),
    ShotField<&S::nSide>("勢力", 0, 7),
    FormField<0>("フォーメーション固有1"),
    FormField<1>("フォーメーション固有2"),
    FormField<2>("フォーメーション固有3"),
    ShotField<&S::nCount>("数", 1, 127),
    ShotField<&S::nOffsetX>("召喚位置のズレX(dot)", -640, 640),
    ShotField<&S::nOffsetY>("召喚位置のズレY(dot)", -640, 640),
};

inline constexpr ParamField kSummonItem[] = {
    ShotField<&S::nRange>("存在時間(1/10s)", 1, 9999),
    FormField<0>("フォーメーション固有1"),
    FormField<1>("フォーメーション固有2"),
    FormField<2>("フォーメーション固有3"),
    ShotField<&S::nCount>("数", 1, 127),
    ShotField<&S::nOffsetX>("召喚位置のズレX(dot)", -640, 640),
    ShotField<&S::nOffsetY>("召喚位置のズレY(dot)", -640, 640),
};

inline constexpr ParamField kStageClear[] = {
    IntField<1>("次のステージの番号", 1, 99),
    IntField<6>("次のステージの初期位置X(bl)", 0, 999),
    IntField<7>("次のステージの初期位置Y(bl)", 0, 999),
    IntField<3>("クリア後のワールドマップの位置X", 0, 999),
    IntField<4>("クリア後のワールドマップの位置Y", 0, 999),
};

inline constexpr ParamField kMessage[] = {
    IntField<13>("メッセージID", 0, 999),
    IntField<1>("座標X(bl)", 0, 20),
    IntField<2>("座標Y(bl)", 0, 15),
    IntField<3>("表示位置のズレX(dot)", -999, 999),
    IntField<4>("表示位置のズレY(dot)", -999, 999),
};

inline constexpr ParamField kWarp[] = {
    MoveField<&M::nEndAngle>("距離(hbl)", 0, 64),
    MoveField<&M::nEndAngleCopy>("分身値による増加距離(hbl)", -40, 40),
    MoveField<&M::nTargetXBlocks>("目標X(bl)", -640, 640),
    MoveField<&M::nTargetYBlocks>("目標Y(bl)", -640, 640),
    MoveField<&M::nTargetXDots>("目標Xのズレ(dot)", -640, 640),
    MoveField<&M::nTargetYDots>("目標Yのズレ(dot)", -640, 640),
};

inline constexpr ParamField kSetTarget[] = {
    IntField<2>("対象勢力", 0, 7),
    IntField<10>("対象キャラID", 0, 99),
    IntField<13>("キャラ変数と比較する数値", -999999, 999999),
};

inline constexpr ParamField kStatusOp[] = {
    IntField<8>("乱数の最小値", -999999, 999999),
    IntField<9>("乱数の最大値", -999999, 999999),
};

inline constexpr ParamField kVanish[] = {IntField<1>("対象勢力", 0, 7)};

inline constexpr ParamField kChangeGraphic[] = {
    IntField<1>("グラフィック", 1, 119),
    IntField<2>("ズレ", -999, 999),
};

inline constexpr ParamField kEffect[] = {
    IntField<2>("座標X(bl)", 0, 511),
    IntField<3>("座標Y(bl)", 0, 511),
    IntField<4>("表示位置のズレX(dot)", -999, 999),
    IntField<5>("表示位置のズレY(dot)", -999, 999),
    IntField<6>("表示倍率(%)", 1, 1000),
};

inline constexpr ParamField kPicture[] = {
    IntField<13>("ピクチャーID", 0, 999),
    IntField<2>("座標X(bl)", 0, 511),
    IntField<3>("座標Y(bl)", 0, 511),
    IntField<4>("表示位置のズレX(dot)", -999, 999),
    IntField<5>("表示位置のズレY(dot)", -999, 999),
    IntField<7>("表示倍率(%)", 1, 1000),
};

inline constexpr ParamField kScreenColour[] = {
    IntField<0>("R", 0, 255),
    IntField<1>("G", 0, 255),
    IntField<2>("B", 0, 255),
    IntField<3>("%", 0, 100),
};

inline constexpr ParamField kBackground[] = {IntField<0>("背景番号", 1, 8)};

}  // namespace arrange_rows

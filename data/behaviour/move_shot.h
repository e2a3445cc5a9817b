#pragma once
// Movement and shot parameters of a command, and the direction codes they share.
#include <array>
#include <cstdint>

#include "data/record/save_object.h"

// Direction codes of shots, summons and movements.
enum DirCode : uint8_t {
    DIR_FRONT = 0,        // 前
    DIR_BACK = 1,         // 後
    DIR_LEFT = 2,         // 左
    DIR_RIGHT = 3,        // 右
    DIR_FRONT_Y = 4,      // 前Y
    DIR_BACK_Y = 5,       // 後Y
    DIR_UP = 6,           // 上
    DIR_DOWN = 7,         // 下
    DIR_UP_LEFT = 8,      // 左上
    DIR_DOWN_LEFT = 9,    // 左下
    DIR_UP_RIGHT = 10,    // 右上
    DIR_DOWN_RIGHT = 11,  // 右下
    DIR_INPUT = 12,       // 入力方向
};
inline constexpr int kDirCodeCount = 13;

// The facing-relative codes 0, 1, 4 and 5 resolved against a facing (non-zero: right); the
// input code 12 and every other code stand.
int ResolveDirCode(int code, int facing);
// The angle in degrees of a resolved code 2, 3, 6..11 (0 points left, 90 up); -1 for others.
int DirCodeAngle(int code);
// An input direction captured by a running flow (0..9) as a direction code. `rulesVersion` is
// the data version whose rules hold (a replay's own while it plays back): replays of 777 and
// earlier turn input 9 into code 0, those of 778 and 779 into the facing code.
int ToDirCode(int input, int choiceFlag, int facing, int rulesVersion = DATA_VERSION);

// The movement modes of a warp: by direction and distance, from target 1 to 4 (modes 1..4), or
// to coordinates.
enum WarpMode : uint8_t { WARP_BY_DIRECTION = 0, WARP_FROM_TARGET_LAST = 4, WARP_TO_POINT = 5 };

struct cEdMove : cSaveObject<cEdMove> {
    uint8_t nMoveMode = 0;     // 直線移動: 0 by angle, 1 to a point; ワープ: 0..5
    uint8_t nDirection = 0;    // DirCode
    int16_t nAngle = 0;        // degrees
    int16_t nAngleCopy = 0;    // per copy index
    uint8_t bMirrorAngle = 1;  // facing right: 360 - angle (from 158)
    uint8_t bUseX = 1;
    uint8_t bUseY = 1;
    int16_t nTargetXBlocks = 0;
    int16_t nTargetYBlocks = 0;
    int16_t nTargetXDots = 0;
    int16_t nTargetYDots = 0;
    uint8_t nCoordRef = 0;  // what the target position is measured from
    uint8_t bStepsToTarget = 1;
    uint8_t bHoldX = 0;
    uint8_t bHoldY = 0;
    uint8_t bMirrorTargetX = 1;
    uint8_t bMirrorTargetY = 0;
    uint8_t bReverseWithFacing = 1;
    uint8_t bStopOnArrival = 0;
    uint8_t bKeepFacing = 0;  // from 162
    uint8_t nSpeedRule = 0;   // speed or time rule
    int16_t nSpeed = 10;      // tenths of a dot per frame
    int16_t nSpeedCopy = 0;
    int16_t nEndAngle = 0;  // end angle or distance
    int16_t nEndAngleCopy = 0;
    uint8_t bDistanceDots = 0;  // from 159
    int16_t nHoming = 0;        // homing weakness; 円移動: radius in half blocks
    int16_t nHomingCopy = 0;
    uint8_t bAccelOn = 0;
    int16_t nAccel = 0;
    double dBraking = 1.0;
    uint8_t nAnimeMode = 0;   // 0 移動アニメ, 1 静止アニメ, 2 その他 (from 162)
    uint8_t nTargetSlot = 0;  // 0..3 (from 767)

    static constexpr auto Layout() {
        using M = cEdMove;
        using rec::Num;
        using rec::Since;
        return std::tuple{Num("moveMode", &M::nMoveMode),
                          Num("direction", &M::nDirection),
                          Num("angle", &M::nAngle),
                          Num("angleCopy", &M::nAngleCopy),
                          Num("mirrorAngle", &M::bMirrorAngle, Since(158)),
                          Num("useX", &M::bUseX),
                          Num("useY", &M::bUseY),
                          Num("targetXBlocks", &M::nTargetXBlocks),
                          Num("targetYBlocks", &M::nTargetYBlocks),
                          Num("targetXDots", &M::nTargetXDots),
                          Num("targetYDots", &M::nTargetYDots),
                          Num("coordRef", &M::nCoordRef),
                          Num("stepsToTarget", &M::bStepsToTarget),
                          Num("holdX", &M::bHoldX),
                          Num("holdY", &M::bHoldY),
                          Num("mirrorTargetX", &M::bMirrorTargetX),
                          Num("mirrorTargetY", &M::bMirrorTargetY),
                          Num("reverseWithFacing", &M::bReverseWithFacing),
                          Num("stopOnArrival", &M::bStopOnArrival),
                          Num("keepFacing", &M::bKeepFacing, Since(162)),
                          Num("speedRule", &M::nSpeedRule),
                          Num("speed", &M::nSpeed),
                          Num("speedCopy", &M::nSpeedCopy),
                          Num("endAngle", &M::nEndAngle),
                          Num("endAngleCopy", &M::nEndAngleCopy),
                          Num("distanceDots", &M::bDistanceDots, Since(159)),
                          Num("homing", &M::nHoming),
                          Num("homingCopy", &M::nHomingCopy),
                          Num("accelOn", &M::bAccelOn),
                          Num("accel", &M::nAccel),
                          Num("braking", &M::dBraking),
                          Num("animeMode", &M::nAnimeMode, Since(162)),
                          Num("targetSlot", &M::nTargetSlot, Since(767))};
    }
    void AfterRead(const ReadContext& ctx);
    // Values the engine indexes with, from a file: one out of its range becomes 0.
    void KeepInRange(const ReadContext& ctx);
};

struct cEdShot : cSaveObject<cEdShot> {
    uint8_t nCount = 0;                   // 発射数 / 数
    uint8_t nFormation = 0;               // 0 直進A .. 5 包囲
    std::array<int16_t, 3> formValues{};  // フォーメーション固有1..3
    uint8_t nPlaceRef = 0;                // 0 aim target, 1 hero, 2 shooter (from 671)
    uint8_t nDirection = 0;               // DirCode
    uint8_t bAim = 0;
    uint8_t nAimSlot = 0;  // 0..3 (from 767)
    int16_t nAngleOffset = 0;
    int16_t nAngleOffsetCopy = 0;
    uint8_t bMirrorAngle = 1;  // from 158
    int16_t nSpread = 0;
    uint8_t bRotatePlacement = 0;
    uint8_t nCopies = 0;  // 発射数に対する分身数
    int16_t nOffsetX = 0;
    int16_t nOffsetXCopy = 0;
    int16_t nOffsetY = 0;
    int16_t nOffsetYCopy = 0;
    uint8_t bMirrorX = 1;
    uint8_t bMirrorY = 0;
    int16_t nGraphic = 0;  // 0..119
    uint8_t nZ = 0;        // 0..7
    uint8_t bHidden = 0;
    uint8_t bShooterSide = 1;
    uint8_t nSide = 0;  // 0..7
    uint8_t nSettingS9 = 0;
    int8_t nSize = 1;  // size multiplier 1..10
    uint8_t nSettingS10 = 0;
    uint8_t nTrajectory = 0;              // 0..9; sword commands: the sword type
    std::array<int16_t, 3> trajValues{};  // 移動タイプ固有1..3
    uint8_t nAttackSlot = 0;              // 0..3 (from 767)
    uint8_t bAutoScrollSync = 0;          // from 211
    int16_t nSpeed = 0;
    int16_t nSpeedCopy = 0;
    uint8_t bAccelOn = 0;    // from 213
    int16_t nAccel = 0;      // from 213
    int16_t nAccelCopy = 0;  // from 213
    uint8_t bRangeOn = 0;
    int16_t nRange = 0;
    int16_t nRangeCopy = 0;
    uint8_t bStopAtRange = 0;
    uint8_t bLifeOn = 0;
    int16_t nLife = 0;
    int16_t nLifeCopy = 0;
    uint8_t bPassBlocks = 0;
    uint8_t bPierceChars = 0;
    uint8_t bPierceBlockChars = 0;  // from 636
    uint8_t bCancellable = 0;
    uint8_t nVanish = 0;
    int32_t nPower = 0;
    int16_t nSettingS15 = 0;
    int8_t nImpact = 0;
    int16_t nHitEffect = 0;   // Effect entry
    uint8_t nItemSource = 0;  // 0 none, 1 common palette, 2 stage palette
    int16_t nItemIndex = 0;
    uint8_t nBlockSummonMode = 0;
    uint8_t nSummonPalette = 0;  // 0 common, 1 stage
    int16_t nSummonIndex = 0;
    uint8_t nSummonedSide = 0;  // 0 own, 1 summoner's, 2 this record's side
    uint8_t bClearOfHero = 0;
    uint8_t bClearOfChars = 0;  // from 197
    uint8_t bNoScore = 0;
    uint8_t bReversedFacing = 0;
    uint8_t bHitReport = 0;      // from 762
    uint8_t nHitReportFlow = 0;  // from 762

    static constexpr auto Layout() {
        using S = cEdShot;
        using rec::Num;
        using rec::Since;
        // The stored order differs from the declaration order in three places.
        return std::tuple{Num("count", &S::nCount),
                          Num("formation", &S::nFormation),
                          Num("formValues", &S::formValues),
                          Num("placeRef", &S::nPlaceRef, Since(671)),
                          Num("direction", &S::nDirection),
                          Num("aim", &S::bAim),
                          Num("aimSlot", &S::nAimSlot, Since(767)),
                          Num("angleOffset", &S::nAngleOffset),
                          Num("angleOffsetCopy", &S::nAngleOffsetCopy),
                          Num("mirrorAngle", &S::bMirrorAngle, Since(158)),
                          Num("spread", &S::nSpread),
                          Num("rotatePlacement", &S::bRotatePlacement),
                          Num("copies", &S::nCopies),
                          Num("offsetX", &S::nOffsetX),
                          Num("offsetXCopy", &S::nOffsetXCopy),
                          Num("offsetY", &S::nOffsetY),
                          Num("offsetYCopy", &S::nOffsetYCopy),
                          Num("mirrorX", &S::bMirrorX),
                          Num("mirrorY", &S::bMirrorY),
                          Num("graphic", &S::nGraphic),
                          Num("z", &S::nZ),
                          Num("hidden", &S::bHidden),
                          Num("shooterSide", &S::bShooterSide),
                          Num("side", &S::nSide),
                          Num("settingS9", &S::nSettingS9),
                          Num("size", &S::nSize),
                          Num("settingS10", &S::nSettingS10),
                          Num("trajectory", &S::nTrajectory),
                          Num("trajValues", &S::trajValues),
                          Num("attackSlot", &S::nAttackSlot, Since(767)),
                          Num("autoScrollSync", &S::bAutoScrollSync, Since(211)),
                          Num("speed", &S::nSpeed),
                          Num("speedCopy", &S::nSpeedCopy),
                          Num("accelOn", &S::bAccelOn, Since(213)),
                          Num("accel", &S::nAccel, Since(213)),
                          Num("accelCopy", &S::nAccelCopy, Since(213)),
                          Num("range", &S::nRange),
                          Num("rangeOn", &S::bRangeOn),
                          Num("rangeCopy", &S::nRangeCopy),
                          Num("stopAtRange", &S::bStopAtRange),
                          Num("lifeOn", &S::bLifeOn),
                          Num("life", &S::nLife),
                          Num("lifeCopy", &S::nLifeCopy),
                          Num("passBlocks", &S::bPassBlocks),
                          Num("pierceChars", &S::bPierceChars),
                          Num("pierceBlockChars", &S::bPierceBlockChars, Since(636)),
                          Num("cancellable", &S::bCancellable),
                          Num("vanish", &S::nVanish),
                          Num("power", &S::nPower),
                          Num("settingS15", &S::nSettingS15),
                          Num("impact", &S::nImpact),
                          Num("hitEffect", &S::nHitEffect),
                          Num("itemSource", &S::nItemSource),
                          Num("itemIndex", &S::nItemIndex),
                          Num("blockSummonMode", &S::nBlockSummonMode),
                          Num("clearOfHero", &S::bClearOfHero),
                          Num("clearOfChars", &S::bClearOfChars, Since(197)),
                          Num("summonPalette", &S::nSummonPalette),
                          Num("summonIndex", &S::nSummonIndex),
                          Num("summonedSide", &S::nSummonedSide),
                          Num("noScore", &S::bNoScore),
                          Num("reversedFacing", &S::bReversedFacing),
                          Num("hitReport", &S::bHitReport, Since(762)),
                          Num("hitReportFlow", &S::nHitReportFlow, Since(762))};
    }
    void AfterRead(const ReadContext& ctx);
    void BeforeWrite(const WriteContext& ctx) { Clamp(ctx.Refs().db); }
    // Values the engine indexes with, from a file: one out of its range becomes 0 (counts,
    // copies and size are capped).
    void KeepInRange(const ReadContext& ctx);

    // Size multiplier 0 or less becomes 1; a hit effect outside the Effect database becomes 0.
    void Clamp(const DbCounts& db);
    // The spawn offset of volley copy i: i x per copy + offset, negated when facing right (1)
    // with the axis's mirror flag set.
    double GetOffsetX(int i, int facing) const;
    double GetOffsetY(int i, int facing) const;
};

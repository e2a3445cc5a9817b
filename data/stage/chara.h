#pragma once
// The character definition: palette character, placed character, hero definition.
#include <cstdint>
#include <vector>

#include "data/behaviour/flow_list.h"
#include "data/stage/definition.h"

inline constexpr size_t kCharaInheritGroups = 37;

struct cEdChara : cEdDefHeader, cSaveObject<cEdChara> {
    int32_t nSpare = 0;  // stored after the cell, read nowhere
    int8_t nFacing = 0;  // 0 left, 1 right
    int8_t nCopies = 0;  // additional characters of one placement
    int16_t nCopyXStart = 0;
    int16_t nCopyXStep = 0;
    int16_t nCopyYStart = 0;
    int16_t nCopyYStep = 0;
    uint8_t bCopyXMirror = 0;
    uint8_t bCopyYMirror = 0;
    int16_t nGraphic = 0;
    int8_t nGraphicKind = 1;
    int16_t nPatternBase = 0;
    int16_t nAnimeSet = 0;
    uint8_t nZ = 3;  // 0..8
    uint8_t bTransparent = 0;
    int16_t nCharaEffect = 0;
    int8_t nEffectDir = 0;  // from 196
    uint8_t bEffectRepeat = 1;
    int16_t nDeathEffect = 0;
    int8_t nDeathEffectDir = 0;  // from 196
    uint8_t bEmblem = 0;
    int16_t nEmblem = 0;    // 0..119
    uint8_t nOperator = 1;  // 0 player, 1 computer
    uint8_t nPlayer = 0;
    uint8_t nSide = 1;     // 0..7
    uint8_t nCharaId = 0;  // 0..99
    uint8_t nFlight = 0;   // 0..3
    uint8_t bFacingLock = 1;
    uint8_t nInvincible = 0;      // 0..2
    uint8_t nInvincibleShow = 0;  // from 285
    uint8_t bBlockChara = 0;
    int8_t nSize = 1;             // 1..10
    uint8_t bAutoScrollSync = 0;  // from 210
    uint8_t nSightShape = 0;      // 0..4
    uint8_t nSightRange = 0;      // 0..40 half blocks
    int32_t nMaxHp = 10;
    int32_t nMaxSp = 0;
    int16_t nStopEase = 10;  // 止まりやすさ 0..200
    int8_t nHitRange = 0;    // 0..3 (from 201)
    int32_t nBodyPower = 0;
    int8_t nBodyImpact = 0;
    int16_t nHitEffect = 0;
    int32_t nDefence = 0;  // from 168
    int8_t nImpactResist = 0;
    int32_t nScore = 0;
    uint8_t nSettingB0 = 1;
    uint8_t bGroupFlagOnActive = 0;
    int16_t nGroupNumber = 0;
    uint8_t nActiveRange = 0;  // 0..3
    uint8_t nAppearRule = 0;   // 0..2
    cFlowList flows;           // shared with the definitions it was copied from until changed

    cEdChara() { inheritFlags.assign(kCharaInheritGroups, 0); }

    static constexpr auto Layout() {
        using C = cEdChara;
        using H = cEdDefHeader;
        using rec::Num;
        using rec::Since;
        return std::tuple_cat(H::LeadFields(),
                              std::tuple{
                                  Num("facing", &C::nFacing),
                                  Num("copies", &C::nCopies),
                                  Num("copyXStart", &C::nCopyXStart),
                                  Num("copyXStep", &C::nCopyXStep),
                                  Num("copyYStart", &C::nCopyYStart),
                                  Num("copyYStep", &C::nCopyYStep),
                                  Num("copyXMirror", &C::bCopyXMirror),
                                  Num("copyYMirror", &C::bCopyYMirror),
                                  Num("graphic", &C::nGraphic),
                                  Num("graphicKind", &C::nGraphicKind),
                                  Num("patternBase", &C::nPatternBase),
                                  Num("animeSet", &C::nAnimeSet),
                                  Num("z", &C::nZ),
                                  Num("transparent", &C::bTransparent),
                                  Num("charaEffect", &C::nCharaEffect),
                                  Num("effectDir", &C::nEffectDir, Since(196)),
                                  Num("effectRepeat", &C::bEffectRepeat),
                                  Num("deathEffect", &C::nDeathEffect),
                                  Num("deathEffectDir", &C::nDeathEffectDir, Since(196)),
                                  Num("emblemShown", &C::bEmblem),
                                  Num("emblem", &C::nEmblem),
                                  Num("operator", &C::nOperator),
                                  Num("player", &C::nPlayer),
                                  Num("side", &C::nSide),
                                  Num("charaId", &C::nCharaId),
                                  Num("flight", &C::nFlight),
                                  Num("facingLock", &C::bFacingLock),
                                  Num("invincible", &C::nInvincible),
                                  Num("invincibleShow", &C::nInvincibleShow, Since(285)),
                                  Num("blockChara", &C::bBlockChara),
                                  Num("size", &C::nSize),
                                  Num("autoScrollSync", &C::bAutoScrollSync, Since(210)),
                                  Num("sightShape", &C::nSightShape),
                                  Num("sightRange", &C::nSightRange),
                                  Num("maxHp", &C::nMaxHp),
                                  Num("maxSp", &C::nMaxSp),
                                  Num("stopEase", &C::nStopEase),
                                  Num("hitRange", &C::nHitRange, Since(201)),
                                  Num("bodyPower", &C::nBodyPower),
                                  Num("bodyImpact", &C::nBodyImpact),
                                  Num("hitEffect", &C::nHitEffect),
                                  Num("defence", &C::nDefence, Since(168)),
                                  Num("impactResist", &C::nImpactResist),
                                  Num("score", &C::nScore),
                                  Num("settingB0", &C::nSettingB0),
                                  Num("groupFlagOnActive", &C::bGroupFlagOnActive),
                                  Num("groupNumber", &C::nGroupNumber),
                                  Num("activeRange", &C::nActiveRange),
                                  Num("appearRule", &C::nAppearRule),
                                  rec::Raw("cellX", &H::nCellX),
                                  rec::Raw("cellY", &H::nCellY),
                                  rec::Raw("spare", &C::nSpare),
                              },
                              H::FlagsAndConds(), std::tuple{rec::List("flows", &C::flows)});
    }
    void AfterRead(const ReadContext& ctx);
    void BeforeWrite(const WriteContext& ctx) { Validate(ctx.Refs()); }

    // A new definition's values; the conditions and flows stay.
    void Init();
    void ApplyInherit(const DataRefs& refs);
    // References repaired against the palettes and databases, empty flows removed.
    void Validate(const DataRefs& refs);
    // The palette references inside the flows' commands.
    void ValidateFlows(const DataRefs& refs);
    // The offset of copy i: i x step + start, negated when facing right (1) with the axis's
    // mirror flag set.
    double GetOffsetX(int i, int facing) const;
    double GetOffsetY(int i, int facing) const;
};

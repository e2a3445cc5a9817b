#include "data/stage/chara.h"

#include <algorithm>

namespace {

using CharaGroup = void (*)(cEdChara&, const cEdChara&);
#define QV_GROUP(...) [](cEdChara& d, const cEdChara& s) { __VA_ARGS__; }
const CharaGroup kCharaGroups[kCharaInheritGroups] = {
    QV_GROUP(d.strName = s.strName),
    QV_GROUP(d.nOperator = s.nOperator; d.nPlayer = s.nPlayer),
    QV_GROUP(d.nSide = s.nSide),
    QV_GROUP(d.nCharaId = s.nCharaId),
    QV_GROUP(d.conds = s.conds; d.nCondMode = s.nCondMode; d.bCondLatch = s.bCondLatch),
    QV_GROUP(d.nFacing = s.nFacing),
    QV_GROUP(d.nCopies = s.nCopies),
    QV_GROUP(d.nCopyXStart = s.nCopyXStart; d.nCopyXStep = s.nCopyXStep;
             d.bCopyXMirror = s.bCopyXMirror),
    QV_GROUP(d.nCopyYStart = s.nCopyYStart; d.nCopyYStep = s.nCopyYStep;
             d.bCopyYMirror = s.bCopyYMirror),
    QV_GROUP(d.nGraphicKind = s.nGraphicKind; d.nGraphic = s.nGraphic;
             d.nPatternBase = s.nPatternBase),
    QV_GROUP(d.nAnimeSet = s.nAnimeSet),
    QV_GROUP(d.nZ = s.nZ),
    QV_GROUP(d.bTransparent = s.bTransparent),
    QV_GROUP(d.nCharaEffect = s.nCharaEffect; d.nEffectDir = s.nEffectDir;
             d.bEffectRepeat = s.bEffectRepeat),
    QV_GROUP(d.nDeathEffect = s.nDeathEffect; d.nDeathEffectDir = s.nDeathEffectDir),
    QV_GROUP(d.bEmblem = s.bEmblem; d.nEmblem = s.nEmblem),
    QV_GROUP(d.bFacingLock = s.bFacingLock),
    QV_GROUP(d.nFlight = s.nFlight),
    QV_GROUP(d.nInvincible = s.nInvincible; d.nInvincibleShow = s.nInvincibleShow),
    QV_GROUP(d.bBlockChara = s.bBlockChara),
    QV_GROUP(d.nSize = s.nSize),
    QV_GROUP(d.bAutoScrollSync = s.bAutoScrollSync),
    QV_GROUP(d.nSightShape = s.nSightShape; d.nSightRange = s.nSightRange),
    QV_GROUP(d.nMaxHp = s.nMaxHp),
    QV_GROUP(d.nMaxSp = s.nMaxSp),
    QV_GROUP(d.nHitRange = s.nHitRange),
    QV_GROUP(d.nBodyPower = s.nBodyPower),
    QV_GROUP(d.nBodyImpact = s.nBodyImpact),
    QV_GROUP(d.nHitEffect = s.nHitEffect),
    QV_GROUP(d.nDefence = s.nDefence),
    QV_GROUP(d.nImpactResist = s.nImpactResist),
    QV_GROUP(d.nStopEase = s.nStopEase),
    QV_GROUP(d.nActiveRange = s.nActiveRange; d.nAppearRule = s.nAppearRule),
    QV_GROUP(d.nGroupNumber = s.nGroupNumber; d.bGroupFlagOnActive = s.bGroupFlagOnActive),
    QV_GROUP(d.nScore = s.nScore),
    QV_GROUP(d.nSettingB0 = s.nSettingB0),
    // The flows are replaced by a deep copy; a list left empty gets one new flow.
    QV_GROUP(d.flows = s.flows; if (d.flows.empty()) d.flows.emplace_back()),
};
#undef QV_GROUP

bool IsEmptyFlow(const cEdFlow& f) {
    return f.nFlowId == 0 && f.nTrigger == 0 && f.nGroup == 0 && f.conds.empty() &&
           f.keySteps.empty() && f.commands.empty();
}

// Repairs every command of the flows (`all` on each flow); flows other definitions share are
// copied only when one of their commands needs the repair (`own`).
void RepairFlows(cFlowList& flows, OwnRepair own, void (cEdFlow::*all)(const DataRefs&),
                 const DataRefs& refs) {
    if (flows.empty() || (flows.Shared() && !FlowsNeedRepair(flows, own, refs))) return;
    for (cEdFlow& flow : flows.Edit()) (flow.*all)(refs);
}

}  // namespace

void cEdChara::Init() {
    nSpare = 0;
    Clear();
    inheritFlags.assign(kCharaInheritGroups, 0);
    nGraphicKind = 1;
    nZ = 3;
    bEffectRepeat = 1;
    nOperator = 1;
    nSide = 1;
    bFacingLock = 1;
    nSize = 1;
    nMaxHp = 10;
    nStopEase = 10;
    nSettingB0 = 1;
    nGraphic = 0;
    nDefence = 0;
}

void cEdChara::AfterRead(const ReadContext& ctx) {
    if (!ctx.bKeepTestFlows && !flows.empty()) PurgeFlaggedFlows(flows.Edit());
    const int32_t v = ctx.version;
    if (v < DATA_VERSION) {
        // Groups added later come in with their inherit flag set.
        if (v < 168) {
            nDefence = 0;
            inheritFlags.resize(kCharaInheritGroups, 0);
            ShiftBytesUp(inheritFlags, 27);
            inheritFlags[27] = 1;
        }
        if (v < 196) {
            nEffectDir = 0;
            nDeathEffectDir = 0;
        }
        if (v < 201) {
            nHitRange = 0;
            inheritFlags.resize(kCharaInheritGroups, 0);
            ShiftBytesUp(inheritFlags, 24);
            inheritFlags[24] = 1;
        }
        if (v < 206 && nHitRange >= 2) ++nHitRange;
        if (v < 210) {
            bAutoScrollSync = 0;
            inheritFlags.resize(kCharaInheritGroups, 0);
            ShiftBytesUp(inheritFlags, 21);
            inheritFlags[21] = 1;
        }
        if (v < 219 && nGraphicKind == 3) {
            nGraphic = static_cast<int16_t>(std::min(nGraphic + 1, 119));
        }
        if (v < 285) nInvincibleShow = 1;
    }
    CutInheritFlags(inheritFlags, kCharaInheritGroups, ctx);
    const DefRepairs repair{"character", ctx};
    repair.KeepInRange(nGraphicKind, 0, 4, "graphic kind");
    repair.KeepInRange(nZ, 0, 8, "Z order");
    repair.KeepInRange(nEmblem, 0, kEmblemCount - 1, "emblem");
    repair.KeepInRange(nPlayer, 0, 0, "player number");
    repair.KeepInRange(nSide, 0, 7, "side");
    repair.KeepInRange(nCharaId, 0, 99, "ID");
    repair.KeepInRange(nFlight, 0, 3, "flight mode");
    repair.KeepInRange(nInvincible, 0, 2, "invincibility");
    repair.KeepInRange(nSightShape, 0, 4, "sight shape");
    repair.KeepInRange(nSightRange, 0, 40, "sight range");
    repair.KeepInRange(nHitRange, 0, 3, "hit range");
    repair.KeepInRange(nActiveRange, 0, 3, "activation range");
    repair.KeepInRange(nAppearRule, 0, 2, "appearance rule");
    repair.KeepInRange(nCopies, 0, 127, "copies");
    repair.KeepAtMost(nSize, 10, "size");
    ApplyInherit(ctx.Refs());
    Validate(ctx.Refs());
}

void cEdChara::ApplyInherit(const DataRefs& refs) {
    if (const cEdChara* src = InheritSourceEntry(*this, refs.common.charas, refs.stage.charas)) {
        CopyInheritedGroups(*this, *src, kCharaGroups);
    }
}

void cEdChara::Validate(const DataRefs& refs) {
    ClampInheritRef(*this, CountCharas(refs.common), CountCharas(refs.stage));
    const DbCounts& db = refs.db;
    if (db.bKnown) {
        if (nGraphicKind == 4 && !IndexInRange(nGraphic, db.nBmpCharaExc)) {
            // 1 is the first dedicated bitmap; with one entry or none it is out of range too.
            nGraphic = db.nBmpCharaExc > 1 ? 1 : 0;
        }
        if (!IndexInRange(nAnimeSet, db.nAnimeSet)) nAnimeSet = 0;
        if (!IndexInRange(nCharaEffect, db.nCharaEffect)) nCharaEffect = 0;
        if (!IndexInRange(nDeathEffect, db.nCharaEffect)) nDeathEffect = 0;
        if (!IndexInRange(nHitEffect, db.nEffect)) nHitEffect = 0;
    }
    if (nSize <= 0) nSize = 1;
    if (nOperator == 0) {
        bBlockChara = 0;
        nCopies = 0;
    }
    RepairFlows(flows, ClampOwnParams, &cEdFlow::ClampCmds, refs);
    if (std::any_of(flows.cbegin(), flows.cend(), IsEmptyFlow))
        std::erase_if(flows.Edit(), IsEmptyFlow);
}

void cEdChara::ValidateFlows(const DataRefs& refs) {
    RepairFlows(flows, ClampOwnPaletteRefs, &cEdFlow::ClampCmdRefs, refs);
}

double cEdChara::GetOffsetX(int i, int facing) const {
    const double offset = static_cast<double>(i) * nCopyXStep + nCopyXStart;
    return (facing == 1 && bCopyXMirror) ? -offset : offset;
}

double cEdChara::GetOffsetY(int i, int facing) const {
    const double offset = static_cast<double>(i) * nCopyYStep + nCopyYStart;
    return (facing == 1 && bCopyYMirror) ? -offset : offset;
}

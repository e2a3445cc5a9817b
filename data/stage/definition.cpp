#include "data/stage/definition.h"

#include <algorithm>
#include <utility>

namespace {

BlockCondEvaluator g_condEvaluator = nullptr;
BlockIconDrawer g_iconDrawer = nullptr;

using BlockGroup = void (*)(cEdBlock&, const cEdBlock&);
const BlockGroup kBlockGroups[kBlockInheritGroups] = {
    [](cEdBlock& d, const cEdBlock& s) { d.strName = s.strName; },
    [](cEdBlock& d, const cEdBlock& s) {
        d.conds = s.conds;
        d.nCondMode = s.nCondMode;
        d.bCondLatch = s.bCondLatch;
    },
    [](cEdBlock& d, const cEdBlock& s) {
        d.nGraphicKind = s.nGraphicKind;
        d.nGraphic = s.nGraphic;
        d.nPatternBase = s.nPatternBase;
    },
    [](cEdBlock& d, const cEdBlock& s) { d.nLayer = s.nLayer; },
    [](cEdBlock& d, const cEdBlock& s) { d.bHidden = s.bHidden; },
    [](cEdBlock& d, const cEdBlock& s) {
        d.bEmblem = s.bEmblem;
        d.nEmblem = s.nEmblem;
    },
    [](cEdBlock& d, const cEdBlock& s) { d.nHit = s.nHit; },
    [](cEdBlock& d, const cEdBlock& s) { d.nPassSide = s.nPassSide; },
    [](cEdBlock& d, const cEdBlock& s) {
        d.nEffect = s.nEffect;
        d.nEffectValue = s.nEffectValue;
    },
    [](cEdBlock& d, const cEdBlock& s) {
        d.nItemSource = s.nItemSource;
        d.nItemIndex = s.nItemIndex;
    },
    [](cEdBlock& d, const cEdBlock& s) { d.bBlockFlag = s.bBlockFlag; },
};

}  // namespace

void CutInheritFlags(std::vector<uint8_t>& flags, size_t groups, const ReadContext& ctx) {
    if (flags.size() > groups) {
        ctx.NoteRepair("%zu inherit flags where %zu groups exist", flags.size(), groups);
        flags.resize(groups);
    }
}

void ClampInheritRef(cEdDefHeader& def, int32_t commonCount, int32_t stageCount) {
    if ((def.nInheritSource == INHERIT_COMMON && OutsideKnown(def.nInheritIndex, commonCount)) ||
        (def.nInheritSource == INHERIT_STAGE && OutsideKnown(def.nInheritIndex, stageCount))) {
        def.nInheritSource = INHERIT_NONE;
        def.nInheritIndex = 0;
    }
}

void cEdBlock::AfterRead(const ReadContext& ctx) {
    if (ctx.version < 219 && nGraphicKind == 3) {
        nGraphic = static_cast<int16_t>(std::min(nGraphic + 1, 119));
    }
    CutInheritFlags(inheritFlags, kBlockInheritGroups, ctx);
    const DefRepairs repair{"block", ctx};
    repair.KeepInRange(nGraphicKind, 0, 4, "graphic kind");
    repair.KeepInRange(nEmblem, 0, kEmblemCount - 1, "emblem");
    ApplyInherit(ctx.Refs());
    ClampPaletteRef(ctx.Refs());
}

void cEdBlock::SetDefault() {
    Clear();
    nHit = HIT_SOLID;
    inheritFlags.assign(kBlockInheritGroups, 0);
    nPassSide = -1;
    nGraphic = 0;
    nCellX = 0;
    nCellY = 0;
}

void cEdBlock::ApplyInherit(const DataRefs& refs) {
    if (const cEdBlock* src = InheritSourceEntry(*this, refs.common.blocks, refs.stage.blocks)) {
        CopyInheritedGroups(*this, *src, kBlockGroups);
    }
}

void cEdBlock::ClampPaletteRef(const DataRefs& refs) {
    ClampInheritRef(*this, CountBlocks(refs.common), CountBlocks(refs.stage));
    if (nGraphic == 0) {
        nHit = HIT_NONE;
        bBlockFlag = 0;
    }
}

void cEdBlock::ClampItemPaletteRef(const DataRefs& refs) {
    if ((nItemSource == 1 && OutsideKnown(nItemIndex, CountItems(refs.common))) ||
        (nItemSource == 2 && OutsideKnown(nItemIndex, CountItems(refs.stage)))) {
        nItemSource = 0;
        nItemIndex = 0;
    }
}

int8_t cEdBlock::GetHit(int side, bool conditionsHold) const {
    if (!conds.empty() && !conditionsHold) return 0;
    if (nPassSide == side) return 0;
    return static_cast<int8_t>(nHit);
}

int8_t cEdBlock::GetHit(int side) const {
    const bool hold = conds.empty() || !g_condEvaluator || g_condEvaluator(*this);
    return GetHit(side, hold);
}

void cEdBlock::DrawIcon(void* surface, int x, int y) const {
    if (g_iconDrawer) g_iconDrawer(*this, surface, x, y);
}

BlockCondEvaluator SetBlockCondEvaluator(BlockCondEvaluator evaluator) {
    return std::exchange(g_condEvaluator, evaluator);
}
BlockIconDrawer SetBlockIconDrawer(BlockIconDrawer drawer) {
    return std::exchange(g_iconDrawer, drawer);
}

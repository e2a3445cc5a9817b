#include "data/stage/item.h"

#include <algorithm>

namespace {

using ItemGroup = void (*)(cEdItem&, const cEdItem&);
#define QV_GROUP(...) [](cEdItem& d, const cEdItem& s) { __VA_ARGS__; }
const ItemGroup kItemGroups[kItemInheritGroups] = {
    QV_GROUP(d.strName = s.strName),
    QV_GROUP(d.conds = s.conds; d.nCondMode = s.nCondMode; d.bCondLatch = s.bCondLatch),
    QV_GROUP(d.nSettingI1 = s.nSettingI1),
    QV_GROUP(d.nSettingI2 = s.nSettingI2),
    QV_GROUP(d.nGraphicKind = s.nGraphicKind; d.nGraphic = s.nGraphic;
             d.nPatternBase = s.nPatternBase),
    QV_GROUP(d.nZ = s.nZ),
    QV_GROUP(d.bTransparent = s.bTransparent),
    QV_GROUP(d.bEmblem = s.bEmblem; d.nEmblem = s.nEmblem),
    QV_GROUP(d.nSize = s.nSize),
    QV_GROUP(d.nTakeRule = s.nTakeRule),
    QV_GROUP(d.bPickupShow = s.bPickupShow),
    QV_GROUP(d.nSound = s.nSound),
    QV_GROUP(d.commands = s.commands),
};
#undef QV_GROUP

}  // namespace

void cEdItem::Init() {
    Clear();
    inheritFlags.assign(kItemInheritGroups, 0);
    nGraphicKind = 2;
    nGraphic = 0;
    bPickupShow = 1;
    nSize = 1;
    nZ = 6;
}

void cEdItem::AfterRead(const ReadContext& ctx) {
    if (ctx.version < 219 && nGraphicKind == 3) {
        nGraphic = static_cast<int16_t>(std::min(nGraphic + 1, 119));
    }
    CutInheritFlags(inheritFlags, kItemInheritGroups, ctx);
    const DefRepairs repair{"item", ctx};
    repair.KeepInRange(nGraphicKind, 0, 4, "graphic kind");
    repair.KeepInRange(nZ, 0, 8, "Z order");
    repair.KeepInRange(nEmblem, 0, kEmblemCount - 1, "emblem");
    repair.KeepInRange(nTakeRule, 0, 2, "take rule");
    repair.KeepAtMost(nSize, 10, "size");
    ApplyInherit(ctx.Refs());
    Clamp(ctx.Refs());
}

void cEdItem::ApplyInherit(const DataRefs& refs) {
    if (const cEdItem* src = InheritSourceEntry(*this, refs.common.items, refs.stage.items)) {
        CopyInheritedGroups(*this, *src, kItemGroups);
    }
}

namespace {

// Repairs every command (`all` on each); commands other definitions share are copied only
// when one of them needs the repair (`own`).
void RepairCommands(cCommandList& commands, OwnRepair own,
                    void (*all)(cEdCommand&, const DataRefs&), const DataRefs& refs) {
    if (commands.empty() || (commands.Shared() && !CommandsNeedRepair(commands, own, refs))) return;
    for (cEdCommand& command : commands.Edit()) all(command, refs);
}

}  // namespace

void cEdItem::Clamp(const DataRefs& refs) {
    ClampInheritRef(*this, CountItems(refs.common), CountItems(refs.stage));
    if (nSize <= 0) nSize = 1;
    if (refs.db.bKnown && !IndexInRange(nSound, refs.db.nSound)) nSound = 0;
    RepairCommands(commands, ClampOwnParams, ClampCmdParams, refs);
}

void cEdItem::ClampCmdRefs(const DataRefs& refs) {
    RepairCommands(commands, ClampOwnPaletteRefs, ClampCmdPaletteRefs, refs);
}

const cEdItem* GetPaletteItem(int source, int index, const DataRefs& refs) {
    const std::vector<cEdItem>* list = source == 1   ? refs.common.items
                                       : source == 2 ? refs.stage.items
                                                     : nullptr;
    if (!list || index < 0 || static_cast<size_t>(index) >= list->size()) return nullptr;
    return &(*list)[static_cast<size_t>(index)];
}

const cEdItem* GetPaletteItem(int source, int index) {
    return GetPaletteItem(source, index, GlobalDataRefs());
}

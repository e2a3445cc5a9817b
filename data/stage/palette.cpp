#include "data/stage/palette.h"

#include "base/report_log.h"
#include "data/stage/definition_loops.h"

int32_t PaletteView::NumBlocks() const {
    return static_cast<int32_t>(blocks->size());
}
int32_t PaletteView::NumCharas() const {
    return static_cast<int32_t>(charas->size());
}
int32_t PaletteView::NumItems() const {
    return static_cast<int32_t>(items->size());
}

DataRefs cEdPalette::RefsAsCommon(const DataRefs& outer) const {
    DataRefs refs = outer;
    refs.common = View();
    return refs;
}

void ResetPaletteEntryZero(std::vector<cEdBlock>& blocks, std::vector<cEdChara>& charas,
                           std::vector<cEdItem>& items) {
    if (!blocks.empty()) blocks[0].SetDefault();
    if (!charas.empty()) charas[0].Init();
    if (!items.empty()) items[0].Init();
}

void FillPaletteLists(std::vector<cEdBlock>& blocks, std::vector<cEdChara>& charas,
                      std::vector<cEdItem>& items) {
    if (blocks.size() < 2) blocks.resize(2);
    if (charas.size() < 2) charas.resize(2);
    if (items.size() < 2) items.resize(2);
}

void cEdPalette::AfterRead(const ReadContext& ctx) {
    ResetPaletteEntryZero(blocks, charas, items);
    // Palette entries never inherit once loaded.
    for (cEdBlock& b : blocks) std::fill(b.inheritFlags.begin(), b.inheritFlags.end(), 0);
    for (cEdChara& c : charas) std::fill(c.inheritFlags.begin(), c.inheritFlags.end(), 0);
    for (cEdItem& i : items) std::fill(i.inheritFlags.begin(), i.inheritFlags.end(), 0);
    Validate(ctx.Refs());
    int64_t loopSteps = kMaxFileLoopSteps;
    BoundDefinitionLoops(charas, items, "palette", ctx, loopSteps);
}

void cEdPalette::BeforeWrite(const WriteContext& ctx) {
    Validate(RefsAsCommon(ctx.Refs()));
}

void cEdPalette::Validate(const DataRefs& refs) {
    FillPaletteLists(blocks, charas, items);
    // The lists may have grown: the references name this palette's current lists.
    DataRefs current = refs;
    current.common = View();
    for (cEdBlock& b : blocks) {
        b.ClampPaletteRef(current);
        b.ClampItemPaletteRef(current);
    }
    for (cEdChara& c : charas) {
        c.Validate(current);
        c.ValidateFlows(current);
    }
    for (cEdItem& i : items) {
        i.Clamp(current);
        i.ClampCmdRefs(current);
    }
}

namespace {

// The common palette gives its lists to the process-wide references as it is made: records
// refer to its definitions by number.
struct ReferencedCommonPalette {
    cEdPalette palette;
    ReferencedCommonPalette() { GlobalDataRefs().common = palette.View(); }
};

}  // namespace

cEdPalette& CommonPalette() {
    static ReferencedCommonPalette common;
    return common.palette;
}

bool LoadCommonPalette(const std::string& path) {
    TakeLoopsCut();
    LoadStatus status;
    if (!CommonPalette().LoadFromFile(path, &status)) {
        if (!status.detail.empty()) WriteReport("%s", status.detail.c_str());
        return false;
    }
    if (const LoopsCut cut = TakeLoopsCut(); cut.count > 0) ShowLoopsCutBox(path, cut.bound);
    return true;
}

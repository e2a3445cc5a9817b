#include "data/stage/stage.h"

#include <algorithm>

#include "data/stage/definition_loops.h"
#include "data/stage/palette.h"

std::array<cEdScreenOut, 5> cStageData::DefaultScreenOut() {
    std::array<cEdScreenOut, 5> rules{};
    rules[3].Set({1, 1, 1, 1}, {0, 0, 0, 0});
    rules[4].Set({1, 1, 1, 1}, {10, 10, 10, 10});
    return rules;
}

void SetSpeedLevel(cStageData& stage, int level) {
    level = std::clamp(level, 1, kMaxHitLevel);
    stage.nHitLevel = level;
    const bool fast = level >= 11 && level <= 19;
    const int f = fast ? level - 10 : level;
    stage.StepsPerFrame = f;
    stage.StepsPerFrameReal = f;
    stage.StepsPerTenth = 6 * f;
    stage.StepsPerFrameSquared = static_cast<double>(f) * f;
    stage.SpeedLimitPerFrame = fast ? 60.0 : 6.0 * f;
    stage.EightFrameSteps = 8 * f;
    stage.MaxSpeedPerStep = stage.SpeedLimitPerFrame / f;
    stage.GravityPerStep = stage.StageGravity / (static_cast<double>(f) * f);
}

namespace {

// Far beyond any box a stage draws, and small enough to scale and offset in 32 bits.
constexpr int32_t kMaxGeometryValue = 1 << 20;

// A placed definition may sit in the stage or its margin cells; beyond them it would index
// outside the play map.
template <class D>
void DropOutsideMap(std::vector<D>& list, const cStageData& s, const char* what,
                    const ReadContext& ctx) {
    const auto outside = [&](const D& d) {
        return d.nCellX < -kStageMargin || d.nCellX >= s.nWidth + kStageMargin ||
               d.nCellY < -kStageMargin || d.nCellY >= s.nHeight + kStageMargin;
    };
    const size_t before = list.size();
    list.erase(std::remove_if(list.begin(), list.end(), outside), list.end());
    if (list.size() != before) {
        ctx.NoteRepair("%zu placed %s outside the map dropped", before - list.size(), what);
    }
}

}  // namespace

void cStageData::AfterRead(const ReadContext& ctx) {
    if (nWidth < 1 || nHeight < 1 || nWidth > kMaxStageSide || nHeight > kMaxStageSide ||
        int64_t{nWidth + 2 * kStageMargin} * (nHeight + 2 * kStageMargin) > kMaxStageCells) {
        ctx.Fail("stage size %d x %d", nWidth, nHeight);
    }
    ResetPaletteEntryZero(paletteBlocks, paletteCharas, paletteItems);
    const int32_t v = ctx.version;
    if (v < DATA_VERSION) {
        if (v < 155) {
            geometry[6] = geometry[4];
            geometry[7] = geometry[5];
            geometry[30] = geometry[28];
            geometry[31] = geometry[29];
            geometry[14] = geometry[15] = geometry[36] = geometry[37] = 0;
        }
        if (v < 166) nBgmOption = 1;
        if (v < 181) {
            genres.resize(kGenreCount, 0);
            genres[3] = genres[4] = 0;
        }
        if (v < 183) nPlayOption5 = 1;
        if (v < 184) nPlayOption6 = 0;
        if (v < 199) bKeepSameBgm = 0;
        if (v < 200) {
            // Not the defaults of new stages in entries 21, 26, 28 and 36.
            const std::pair<int, int32_t> values[] = {
                {1, 16}, {2, 24},  {3, 16},  {4, 16},  {13, 1},  {14, 0}, {17, 0},
                {21, 5}, {25, 16}, {26, 30}, {27, 16}, {28, 30}, {35, 1}, {36, 1}};
            for (const auto& [entry, value] : values) geometry[entry - 1] = value;
        }
        if (v < 225) nStartBanner2 = 0;
        if (v < 754) varNames.resize(kStageVarNames);
    }
    // Box sizes and offsets are dots: far values would wrap the actors' arithmetic.
    for (int32_t& value : geometry) {
        if (value >= -kMaxGeometryValue && value <= kMaxGeometryValue) continue;
        ctx.NoteRepair("actor geometry value %d", value);
        value = std::clamp(value, -kMaxGeometryValue, kMaxGeometryValue);
    }
    // The front end reads the five genre flags whatever the file held.
    if (genres.size() < kGenreCount) genres.resize(kGenreCount, 0);
    DropOutsideMap(blocks, *this, "blocks", ctx);
    DropOutsideMap(charas, *this, "characters", ctx);
    DropOutsideMap(items, *this, "items", ctx);
    if (nHitLevel < 1 || nHitLevel > kMaxHitLevel) ctx.NoteRepair("hit-judge level %d", nHitLevel);
    if (nFps < 1) {
        ctx.NoteRepair("frame rate %d", nFps);
        nFps = 60;
    }
    for (cEdBackground& b : backgrounds) {
        if (b.nFillColour < 0 || b.nFillColour > 255) {
            ctx.NoteRepair("background fill colour %d", b.nFillColour);
            b.nFillColour = 0;
        }
    }
    Normalize(ctx.Refs());
    int64_t loopSteps = kMaxFileLoopSteps;
    BoundDefinitionLoops(paletteCharas, paletteItems, "palette", ctx, loopSteps);
    BoundDefinitionLoops(charas, items, "placed", ctx, loopSteps);
}

void cStageData::BeforeWrite(const WriteContext& ctx) {
    Normalize(RefsAsStage(ctx.Refs()));
}

void cStageData::Normalize(const DataRefs& outer) {
    // The limits stay inside the stage (a stage narrower than the screen starts at 0).
    nScrollLeft = std::max(0, std::min(nScrollLeft, nWidth - 20));
    nScrollRight = std::max(0, std::min(nScrollRight, nWidth - 1));
    nScrollTop = std::max(0, std::min(nScrollTop, nHeight - 15));
    nScrollBottom = std::max(0, std::min(nScrollBottom, nHeight - 1));
    SetSpeedLevel(*this, nHitLevel);
    if (nFps < 1) nFps = 60;
    if (outer.db.bKnown && !IndexInRange(nBgm, outer.db.nBgm)) nBgm = 0;
    FillPaletteLists(paletteBlocks, paletteCharas, paletteItems);
    const DataRefs refs = RefsAsStage(outer);
    for (auto* list : {&paletteBlocks, &blocks}) {
        for (cEdBlock& b : *list) {
            b.ClampPaletteRef(refs);
            b.ClampItemPaletteRef(refs);
        }
    }
    for (auto* list : {&paletteCharas, &charas}) {
        for (cEdChara& c : *list) {
            c.Validate(refs);
            c.ValidateFlows(refs);
        }
    }
    for (auto* list : {&paletteItems, &items}) {
        for (cEdItem& i : *list) {
            i.Clamp(refs);
            i.ClampCmdRefs(refs);
        }
    }
}

int cStageData::FindHero() const {
    for (size_t i = 0; i < charas.size(); ++i) {
        if (charas[i].nGraphic != 0 && charas[i].nOperator == 0) return static_cast<int>(i);
    }
    return -1;
}

void cStageData::FillPlayCopy(cStageData& copy) const {
    copy.CopyFrom(*this);
    copy.backgrounds = backgrounds;
    copy.varNames = varNames;
    copy.screenOut = screenOut;
    copy.genres = genres;
    copy.paletteBlocks.clear();
    copy.paletteCharas.clear();
    copy.paletteItems.clear();
    copy.blocks.clear();
    copy.charas.clear();
    copy.items.clear();
}

cStageData cStageData::WithHeaderOf(const cStageData& header) const {
    cStageData out;
    out.CopyFrom(header);
    out.genres = header.genres;
    out.screenOut = header.screenOut;
    out.backgrounds = header.backgrounds;
    out.varNames = header.varNames;
    out.paletteBlocks = paletteBlocks;
    out.paletteCharas = paletteCharas;
    out.paletteItems = paletteItems;
    out.blocks = blocks;
    out.charas = charas;
    out.items = items;
    return out;
}

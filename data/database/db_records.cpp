#include "data/database/db_records.h"

#include <algorithm>

namespace {

// Files before 153 could leave anything in the spare field.
constexpr int32_t kSpareClearedBelow = 153;
// Files up to 510 had no roughness parameter; they get its default.
constexpr int32_t kRoughnessAddedAfter = 510;

}  // namespace

void cDbBmpCharaExc::AfterRead(const ReadContext& ctx) {
    if (ctx.version < kSpareClearedBelow) nSpare = 0;
    // A cell of no size cuts nothing; one block is the smallest cell there is.
    if (nCellSize < 1) nCellSize = 1;
}

int32_t cDbBmpCharaExc::CellDots() const {
    if (bLarge == 0) return 32;
    return std::clamp(nCellSize, 1, 64) * 32;
}

void cDbSwordType::SetDefaults() {
    Clear();
    Frames.assign(1, cDbSwordFrame{});
    Frames[0].nDuration = 1;
}

void cDbSwordType::AfterRead(const ReadContext& ctx) {
    if (ctx.version < kSpareClearedBelow) nSpare = 0;
    // A slash takes its size from frame 0; a sword type without frames gets the frame a new
    // sword type has, so a slash with it ends after one short frame instead of failing.
    if (Frames.empty()) {
        Frames.assign(1, cDbSwordFrame{});
        Frames[0].nDuration = 1;
    }
    for (cDbSwordFrame& frame : Frames) {
        frame.nWidth = std::max(frame.nWidth, 0);
        frame.nHeight = std::max(frame.nHeight, 0);
    }
}

void cDbEffect::SetDefaults() {
    Clear();
    nCellWidth = 32;
    nCellHeight = 32;
    bScalable = 0;
    Frames.assign(1, cDbEffectFrame{});
}

void cDbEffect::AfterRead(const ReadContext& ctx) {
    if (ctx.version < kSpareClearedBelow) nSpare = 0;
    // The strip is cut into cells of this size; a cell needs at least one dot.
    nCellWidth = std::max(nCellWidth, 1);
    nCellHeight = std::max(nCellHeight, 1);
}

namespace {

// A kind outside the table would reach per-kind tables of the drawing code; it becomes "none".
// Every other kind divides by its run time, which the tool never lets fall below 1.
template <class R>
void RepairTween(R& r, int32_t kindCount) {
    if (r.nKind < 0 || r.nKind >= kindCount) r.nKind = 0;
    if (r.nKind != 0 && r.nParam[FX_TIME] < 1) r.nParam[FX_TIME] = 1;
}

}  // namespace

void cDbCharaEffect::AfterRead(const ReadContext& ctx) {
    if (ctx.version <= kRoughnessAddedAfter) {
        if (nKind == CEFF_WAVE_H || nKind == CEFF_WAVE_V)
            nParam[FX_P5] = kCharaWaveRoughnessDefault;
        if (nKind == CEFF_CIRCLE) nParam[FX_P4] = kCharaCircleRoughnessDefault;
    }
    RepairTween(*this, CHARA_EFFECT_KIND_COUNT);
}

void cDbScrEffect::AfterRead(const ReadContext& ctx) {
    if (ctx.version <= kRoughnessAddedAfter) {
        if (nKind == SEFF_WAVE_H) nParam[FX_P5] = kScrWaveHRoughnessDefault;
        if (nKind == SEFF_WAVE_V) nParam[FX_P5] = kScrWaveVRoughnessDefault;
        if (nKind == SEFF_CIRCLE) nParam[FX_P4] = kScrCircleRoughnessDefault;
    }
    RepairTween(*this, SCR_EFFECT_KIND_COUNT);
}

void cDbPicture::AfterRead(const ReadContext& ctx) {
    if (ctx.version < kSpareClearedBelow) nSpare = 0;
}

void cDbSound::AfterRead(const ReadContext& ctx) {
    if (ctx.version < kSpareClearedBelow) nSpare = 0;
}

void cDbBgm::AfterRead(const ReadContext& ctx) {
    if (ctx.version < kSpareClearedBelow) nSpare = 0;
}

int32_t cDbBgm::VolumePercent() const {
    return std::clamp(nVolume, 0, 100);
}

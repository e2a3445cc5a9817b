// The HP and SP bars over a character after a change: 50 dots from the accessory sheet, the
// bar, and for the first 60 of their 120 frames the changed part shrinking toward the bar's end.
#include <algorithm>

#include "actors/actor_math.h"
#include "actors/chara_base.h"
#include "data/system/system_data.h"
#include "gfx/dd.h"

namespace {

constexpr int kChangeFrames = 60;  // the changed part shows while more frames than this are left

// Rows of the gauges on the accessory sheet: a tall sheet keeps them 2 dots apart from row
// 208; an older, shorter one 16 dots apart from row 128.
struct GaugeRows {
    int base;
    int step;
};
GaugeRows RowsOf(const DDSURFACEDATA& sheet) {
    return sheet.nHeight > 208 ? GaugeRows{208, 2} : GaugeRows{128, 16};
}

// One piece of a gauge: the part of the 50-dot row from dot `from`, `width` dots, drawn at
// the same place of the gauge; parts beyond the gauge are cut.
void Piece(DDSURFACEDATA* target, DDSURFACEDATA* sheet, int x, int y, int sx, int row, int from,
           int width) {
    const int start = std::clamp(from, 0, kGaugeWidth);
    const int end = std::clamp(from + width, 0, kGaugeWidth);
    if (end > start) DDBlt(target, x + start, y, end - start, 2, sheet, sx + start, row, 1);
}

}  // namespace

void cCharaBase::DrawGauge(DDSURFACEDATA* target, HpGauge& g, int which) {
    if (g.nTimer <= 0 || ch.bDying) return;
    DDSURFACEDATA* sheet = &FixedSurface[FS_ACCESSORY];
    if (target && sheet->nHeight > 0) {
        const GaugeRows rows = RowsOf(*sheet);
        const int sx = which == 0 ? 0 : 64;
        const int x = mv.nScrLeft + mv.nCellW / 2 - 25;
        const int y = mv.nScrTop - 7 + (which == 0 ? 4 : 0);
        const bool low = which == 0 ? SystemData.CheckSysThreshold(2, ch.nHp, ch.nMaxHp)
                                    : SystemData.CheckSysThreshold(3, ch.nSp, ch.nMaxSp);
        Piece(target, sheet, x, y, sx, rows.base, 0, kGaugeWidth);
        Piece(target, sheet, x, y, sx, rows.base + (low ? 2 : 1) * rows.step, 0, g.nBar);
        // A gain (positive) ends at the bar's end; a loss (negative) runs on from it.
        const int c = std::clamp(TruncToInt(g.dChange), -kGaugeWidth, kGaugeWidth);
        if (g.dChange >= 0)
            Piece(target, sheet, x, y, sx, rows.base + 4 * rows.step, g.nBar - c, c);
        else
            Piece(target, sheet, x, y, sx, rows.base + 3 * rows.step, g.nBar, -c);
    }
    --g.nTimer;
    if (g.nTimer < kChangeFrames)
        g.dChange = 0;
    else
        g.dChange -= g.dShrink;
}

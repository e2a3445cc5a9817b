#include "play/effect_obj.h"

#include <algorithm>
#include <cmath>
#include <span>

#include "base/game_random.h"
#include "base/guarded_access.h"
#include "data/database/database.h"
#include "data/database/frame_tables.h"
#include "gfx/dd.h"
#include "play/play_draw_surfaces.h"

namespace {
const cDbEffect& Entry(int16_t effect) {
    // An empty database still answers with one default entry.
    if (Database.Effect.empty()) Database.Effect.emplace_back();
    return cVector::At(Database.Effect, effect);
}
}  // namespace

bool IsDrawableEffect(int32_t effect) {
    return effect >= 1 && static_cast<size_t>(effect) < Database.Effect.size();
}

cEffectObj::cEffectObj(int16_t effect, double x, double y, int32_t width, int32_t height,
                       int32_t wait)
    : nEffect(effect), dX(x), dY(y), nWidth(width), nHeight(height), bWait(wait) {
    bScaled = Entry(effect).nCellWidth != width ? 1 : 0;
    SetAnime(effect);
}

cEffectObj::cEffectObj(int16_t effect, const cDRect& a, const cDRect& b, int8_t sizeFactor)
    : nEffect(effect) {
    const cDbEffect& e = Entry(effect);
    if (e.bScalable && sizeFactor > 1) {
        nWidth = sizeFactor * e.nCellWidth;
        nHeight = sizeFactor * e.nCellHeight;
        bScaled = 1;
    } else {
        nWidth = e.nCellWidth;
        nHeight = e.nCellHeight;
    }
    cDRect r;
    if (a.Overlaps(b)) {
        r.left = std::max(a.left, b.left);
        r.top = std::max(a.top, b.top);
        r.right = std::min(a.right, b.right);
        r.bottom = std::min(a.bottom, b.bottom);
    }
    dX = r.left + std::trunc((r.right - r.left + 1) / 2) - nWidth / 2;
    dY = r.top + std::trunc((r.bottom - r.top + 1) / 2) - nHeight / 2;
    const int h = e.bScalable ? sizeFactor : 1;
    dX += GetRand(-4 * h, 4 * h);
    dY += GetRand(-4 * h, 4 * h);
    SetAnime(effect);
}

void cEffectObj::SetAnime(int16_t effect) {
    const FrameTable& table = cVector::At(EffectFrameTables, effect);
    const std::span<const AnimeFrameRecord> row(table.data(), table.size());
    const std::span<const std::span<const AnimeFrameRecord>> rows(&row, 1);
    anime.SetPatternTable(rows);
    anime.SetPattern(0, 1);
}

int cEffectObj::Draw(DDSURFACEDATA* target, PlaySurfaces& surfaces, double scrollX, double scrollY,
                     int frozen) {
    const cDbEffect& e = Entry(nEffect);
    if (e.Frames.empty()) return 1;
    int32_t k;
    if (bWait || !frozen) {
        k = anime.Update();
        if (k < 0) return 1;
    } else {
        k = anime.GetFrameValue();
    }
    if (!target) return 0;
    const int x = static_cast<int>(dX - scrollX);
    const int y = static_cast<int>(dY - scrollY);
    // Cells past the bitmap's edge are clipped by the blits.
    if (bScaled) {
        DDBltCore(target, x, y, nWidth, nHeight, surfaces.Effect(nEffect, true), k * e.nCellWidth,
                  0, e.nCellWidth, e.nCellHeight, 1);
    } else {
        DDBlt(target, x, y, nWidth, nHeight, surfaces.Effect(nEffect, false), k * nWidth, 0, 1);
    }
    return 0;
}

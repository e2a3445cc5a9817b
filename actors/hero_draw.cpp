// The hero's box display and its sight mask.
#include <algorithm>

#include "actors/box_draw.h"
#include "actors/hero.h"
#include "data/system/behaviour_switches.h"
#include "gfx/dd.h"

namespace {
constexpr int kSightMaskSurface = 65;
constexpr int kBlinkPeriod = 32;
constexpr uint8_t kSightForward2 = 2;
constexpr uint8_t kSightForward4 = 4;
}  // namespace

bool SteadyBoxColour() {
    return !DDIsD3D() && nDDBpp == 8 && SysSteadyBoxColour();
}

int32_t BlinkColour(int32_t colour, int32_t counter) {
    return SteadyBoxColour() ? colour : colour + (counter >> 3);
}

void DrawStyledBox(DDSURFACEDATA* target, int x, int y, int w, int h, int style, int32_t colour) {
    if (!target) return;
    const uint32_t index = static_cast<uint32_t>(std::clamp(colour, 0, 255));
    if (style == 1)
        DDFillRect(target, x, y, w, h, index);
    else if (style == 2)
        DDDrawFrame(target, x, y, w, h, 1, index);
}

void cHero::DrawBoxes(DDSURFACEDATA* target) {
    for (HeroBoxRecord& r : boxes) {
        if (r.nMode == 0) continue;
        int x = mv.nScrLeft + mv.nInsetX;
        int y = mv.nScrTop + mv.nInsetY;
        const CharaBox* own = r.nKind == 1   ? &body
                              : r.nKind == 2 ? &extra
                              : r.nKind == 3 ? &shot
                                             : nullptr;
        if (own) {
            x += own->nInsetX;
            y += own->nInsetY;
        }
        r.x = x;
        r.y = y;
        DrawStyledBox(target, x, y, r.w, r.h, r.nMode, BlinkColour(r.nColour, r.nBlink));
        if (++r.nBlink >= kBlinkPeriod) r.nBlink = 0;
    }
}

void cHero::DrawFrontOverlay(DDSURFACEDATA* target) {
    if (!target || def.nSightShape == 0) return;
    DDSURFACEDATA* mask = &FixedSurface[kSightMaskSurface];
    const int maskW = mask->nWidth, maskH = mask->nHeight;
    if (maskW <= 0 || maskH <= 0) return;
    int sx = (maskW >> 1) - (mv.nCellW >> 1) - mv.nScrLeft;
    if (def.nSightShape == kSightForward2 || def.nSightShape == kSightForward4) {
        const int sign = GetDirSign();
        sx += sign * (mv.nCellW >> 1) - sign * ch.nViewRange;
    }
    int sy = (maskH >> 1) - (mv.nCellH >> 1) - mv.nScrTop;
    // A mask smaller than the view is drawn from its corner and only as far as it reaches.
    sx = std::clamp(sx, 0, std::max(maskW - 640, 0));
    sy = std::clamp(sy, 0, std::max(maskH - 480, 0));
    DDBlt(target, 0, 0, std::min(640, maskW - sx), std::min(480, maskH - sy), mask, sx, sy, 1);
}

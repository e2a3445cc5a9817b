#include "play/screen_effect_draw.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "base/guarded_access.h"
#include "data/database/database.h"
#include "gfx/dd.h"
#include "gfx/dd_effects.h"

namespace {
constexpr int kW = 640;
constexpr int kH = 480;
constexpr int kWorkA = 67;  // moves, shakes, strips, waves, circle
constexpr int kWorkB = 68;  // rotation, lens, mosaic

int Trunc(double v) {
    return static_cast<int>(std::trunc(std::clamp(v, -2.0e9, 2.0e9)));
}

// The common start of the effects that redraw the picture: the frame copied to a work
// surface and the target cleared.
DDSURFACEDATA* CopyToWork(const ScreenEffectView& view, DDSURFACEDATA* work, bool clear) {
    DDBlt(work, 0, 0, kW, kH, view.target, 0, 0, 0);
    if (clear) DDClear(view.target, kClearColour);
    return work;
}

int Advance(cScrEffectInst& fx, double from, double to, int frozen) {
    return frozen ? 0 : fx.Step(from, to);
}

int StepNone(cScrEffectInst&, const ScreenEffectView&, int) {
    if (DDIsD3D() && lpDTCon->bVirtualBackBuffer) DDSetVirtualBackBuffer(0);
    return 0;
}

int StepMove(cScrEffectInst& fx, const ScreenEffectView& view, int frozen) {
    DDSURFACEDATA* work = CopyToWork(view, &FixedSurface[kWorkA], true);
    DDSetAlphaOp(1);
    DDBlt(view.target, fx.nWork1, fx.nWork2, kW, kH, work, 0, 0, 0);
    DDResetAlphaOp();
    if (frozen) return 0;
    const double d = fx.nDuration;
    if (d > 0) {
        fx.nWork1 = Trunc((fx.P(3) - fx.P(1)) / d * fx.dValue + fx.P(1));
        fx.nWork2 = Trunc((fx.P(4) - fx.P(2)) / d * fx.dValue + fx.P(2));
    }
    return fx.Step(0, d);
}

// The shake offset swings between -P1 and P1 at P2 x P1 x 4 / (D x 6) dots a frame, so the
// effect makes P2 full swings over its time.
void SwingShake(cScrEffectInst& fx) {
    const double amplitude = fx.P(1);
    const double c = fx.nDuration > 0 ? fx.P(2) * amplitude * 4 / (fx.nDuration * 6.0) : 0.0;
    if (fx.nWork1) {
        fx.dValue2 -= c;
        if (fx.dValue2 <= -amplitude) {
            fx.dValue2 = -amplitude;
            fx.nWork1 = 0;
        }
    } else {
        fx.dValue2 += c;
        if (fx.dValue2 >= amplitude) {
            fx.dValue2 = amplitude;
            fx.nWork1 = 1;
        }
    }
}

int StepShakeH(cScrEffectInst& fx, const ScreenEffectView& view, int frozen) {
    DDSURFACEDATA* work = CopyToWork(view, &FixedSurface[kWorkA], false);
    const int s = Trunc(fx.dValue2);
    if (s > 0) DDFillRect(view.target, 0, 0, s + 1, kH, kClearColour);
    if (s < 0) DDFillRect(view.target, kW - (1 - s), 0, 1 - s, kH, kClearColour);
    DDSetAlphaOp(1);
    DDBlt(view.target, s, 0, kW, kH, work, 0, 0, 0);
    DDResetAlphaOp();
    if (frozen) return 0;
    SwingShake(fx);
    return fx.Step(0, fx.nDuration);
}

int StepShakeV(cScrEffectInst& fx, const ScreenEffectView& view, int frozen) {
    DDSURFACEDATA* work = CopyToWork(view, &FixedSurface[kWorkA], true);
    DDSetAlphaOp(1);
    DDBlt(view.target, 0, Trunc(fx.dValue2), kW, kH, work, 0, 0, 0);
    DDResetAlphaOp();
    if (frozen) return 0;
    SwingShake(fx);
    return fx.Step(0, fx.nDuration);
}

int StepSplit(cScrEffectInst& fx, const ScreenEffectView& view, int frozen, int vertical) {
    DDSURFACEDATA* work = CopyToWork(view, &FixedSurface[kWorkA], true);
    const int count = std::max(fx.P(3), 1);
    const int extent = vertical ? kW : kH;
    const int strip = (extent + count - 1) / count;
    DDSetAlphaOp(1);
    DDBltStripShift(view.target, 0, 0, kW, kH, strip, Trunc(fx.dValue), work, 0, 0, 0, vertical);
    DDResetAlphaOp();
    return Advance(fx, fx.P(1), fx.P(2), frozen);
}
int StepSplitH(cScrEffectInst& fx, const ScreenEffectView& view, int frozen) {
    return StepSplit(fx, view, frozen, 0);
}
int StepSplitV(cScrEffectInst& fx, const ScreenEffectView& view, int frozen) {
    return StepSplit(fx, view, frozen, 1);
}

int StepWave(cScrEffectInst& fx, const ScreenEffectView& view, int frozen, int vertical) {
    DDSURFACEDATA* work = CopyToWork(view, &FixedSurface[kWorkA], true);
    DDSetAlphaOp(1);
    DDBltWave(view.target, 0, 0, kW, kH, fx.P(3), fx.dValue, fx.nWork1, fx.P(4), work, 0, 0, 0,
              vertical);
    DDResetAlphaOp();
    if (frozen) return 0;
    if (++fx.nWork1 >= 360) fx.nWork1 = 0;
    return fx.Step(fx.P(1), fx.P(2));
}
int StepWaveH(cScrEffectInst& fx, const ScreenEffectView& view, int frozen) {
    return StepWave(fx, view, frozen, 0);
}
int StepWaveV(cScrEffectInst& fx, const ScreenEffectView& view, int frozen) {
    return StepWave(fx, view, frozen, 1);
}

// The backgrounds alone cover the picture for P1 frames, then the picture shows for P1.
int StepBlink(cScrEffectInst& fx, const ScreenEffectView& view, int frozen) {
    if (!frozen && fx.nWork2 >= fx.P(1)) {
        fx.nWork2 = 0;
        fx.nWork3 = fx.nWork3 ? 0 : 1;
    }
    if (fx.nWork3 == 0 && view.drawBackgrounds) view.drawBackgrounds();
    if (frozen) return 0;
    ++fx.nWork2;
    return fx.Step(0, fx.nDuration);
}

int StepRotate(cScrEffectInst& fx, const ScreenEffectView& view, int frozen) {
    DDSURFACEDATA* work = CopyToWork(view, &FixedSurface[kWorkB], true);
    DDSetAlphaOp(1);
    DDBltRotate(view.target, kW / 2, kH / 2, kW, kH, kW / 2, kH / 2, Trunc(fx.dValue), work, 0, 0,
                0);
    DDResetAlphaOp();
    return Advance(fx, fx.P(1), fx.P(2), frozen);
}

int HalfReach(int centre, int extent) {
    return centre >= extent / 2 ? centre : extent - centre;
}

int StepCircle(cScrEffectInst& fx, const ScreenEffectView& view, int frozen) {
    DDSURFACEDATA* work = CopyToWork(view, &FixedSurface[kWorkA], true);
    const int cx = view.heroCentreX, cy = view.heroCentreY;
    DDSetAlphaOp(1);
    DDCircleBlt(view.target, cx, cy, HalfReach(cx, kW), HalfReach(cy, kH),
                std::max(Trunc(fx.dValue), 1), fx.P(3), work, cx, cy, 0);
    DDResetAlphaOp();
    return Advance(fx, fx.P(1), fx.P(2), frozen);
}

// v / 640 is the zoom: above 1 a part of the picture around the hero fills the screen,
// below 1 the whole picture shrinks to the middle of a cleared screen.
int StepZoom(cScrEffectInst& fx, const ScreenEffectView& view, int frozen) {
    const double z = std::max(fx.dValue, 1.0) / kW;
    // DirectDraw has no back-buffer work surface of its own: the effects' one serves.
    DDSURFACEDATA* spare = DDIsD3D() ? &WorkSD : &FixedSurface[kWorkA];
    DDSURFACEDATA* work = CopyToWork(view, spare, z < 1);
    DDSetAlphaOp(1);
    if (z >= 1) {
        const int sw = Trunc(kW / z), sh = Trunc(kH / z);
        const int sx = std::clamp(view.heroCentreX - sw / 2, 0, kW - sw);
        const int sy = std::clamp(view.heroCentreY - sh / 2, 0, kH - sh);
        DDBltCore(view.target, 0, 0, kW, kH, work, sx, sy, sw, sh, 0);
    } else {
        const int w = std::max(Trunc(kW * z), 1), h = std::max(Trunc(kH * z), 1);
        DDBltCore(view.target, (kW - w) / 2, (kH - h) / 2, w, h, work, 0, 0, kW, kH, 0);
    }
    DDResetAlphaOp();
    return Advance(fx, fx.P(1), fx.P(2), frozen);
}

int StepLens(cScrEffectInst& fx, const ScreenEffectView& view, int frozen) {
    const int ex = view.heroCentreX + fx.P(3), ey = view.heroCentreY + fx.P(4);
    const double h = std::numbers::sqrt2 * std::max(HalfReach(ex, kW), HalfReach(ey, kH));
    const int side = Trunc(nDDBpp == 16 ? 4 * h : 2 * h);
    DDSURFACEDATA* work = &FixedSurface[kWorkB];
    DDFillRect(work, 0, 0, side, side, 0);
    CopyToWork(view, work, true);
    DDSetAlphaOp(1);
    DDBltLens(view.target, ex, ey, Trunc(h), Trunc(fx.dValue), work, ex, ey, 0, 0);
    DDResetAlphaOp();
    return Advance(fx, fx.P(1), fx.P(2), frozen);
}

int StepMosaic(cScrEffectInst& fx, const ScreenEffectView& view, int frozen) {
    DDSURFACEDATA* work = CopyToWork(view, &FixedSurface[kWorkB], true);
    DDSetAlphaOp(1);
    DDMosaic(view.target, 0, 0, kW, kH, std::max(Trunc(fx.dValue), 1), work, 0, 0, 0);
    DDResetAlphaOp();
    return Advance(fx, fx.P(1), fx.P(2), frozen);
}

}  // namespace

const ScrEffectStep ScrEffectTable[14] = {
    StepNone,  StepMove,  StepShakeH, StepShakeV, StepSplitH, StepSplitV, StepWaveH,
    StepWaveV, StepBlink, StepRotate, StepCircle, StepZoom,   StepLens,   StepMosaic,
};

void StepScreenEffect(cScrEffectInst& fx, const ScreenEffectView& view, int frozen) {
    if (fx.nEffect == 0) return;
    int kind = cVector::At(Database.ScrEffect, fx.nEffect).nKind;
    if (kind < 0 || kind >= static_cast<int>(std::size(ScrEffectTable))) kind = SEFF_NONE;
    if (ScrEffectTable[kind](fx, view, frozen) == 1) {
        fx.nEffect = 0;
        DDSetVirtualBackBuffer(0);
    }
}

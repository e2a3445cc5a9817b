#include "play/screen_effect_tint.h"

#include <algorithm>
#include <cmath>
#include <iterator>

#include "gfx/dd.h"
#include "gfx/dd_effects.h"

namespace {
constexpr int kUntinted = 255;
constexpr int kTintWorkSurface = 67;

bool IsPaletteMode() {
    return !DDIsD3D() && nDDBpp == 8;
}

uint8_t Byte(int32_t v) {
    return static_cast<uint8_t>(std::clamp(v, 0, 255));
}

// The level the strength reaches after `counter` of `duration` frames; 255 is untinted.
int TintLevel(const PlayTint& t) {
    const double g = t.nDuration > 0
                         ? static_cast<double>(t.nCounter) / t.nDuration * t.nStrength * 2.55
                         : t.nStrength * 2.55;
    return std::clamp(static_cast<int>(std::trunc(kUntinted - g)), 0, kUntinted);
}

int ReturnLevel(const PlayTint& t) {
    if (t.nDuration <= 0) return kUntinted;
    const double l =
        static_cast<double>(t.nCounter) / t.nDuration * (kUntinted - t.nPrevLevel) + t.nPrevLevel;
    return std::clamp(static_cast<int>(std::trunc(l)), 0, kUntinted);
}

void DrawTint(DDSURFACEDATA* target, int level, const PlayTint& t) {
    if (!target || level >= kUntinted) return;
    if (DDIsD3D() && lpDTCon->bVirtualBackBuffer) {
        // The screen effect draws through the virtual back buffer, which the colour change
        // cannot read: a plain sheet of the colour goes over it instead.
        DDSURFACEDATA* sheet = &FixedSurface[kTintWorkSurface];
        DDClearEx(sheet,
                  0xFF000000u | (uint32_t{t.nRed} << 16) | (uint32_t{t.nGreen} << 8) | t.nBlue);
        DDBltAlpha(target, 0, 0, 640, 480, sheet, 0, 0, 0, nullptr, level);
        return;
    }
    DDChangeColor(target, 0, 0, 640, 480, level, t.nRed, t.nGreen, t.nBlue);
}

void SetPaletteLevel(int level, const PlayTint& t) {
    PALETTEENTRY tinted[256];
    DDTintPalette(tinted, 0, 255, level, t.nRed, t.nGreen, t.nBlue, PaletteTable);
    DDSetPaletteEntries(0, 256, tinted);
}

void StepDirect3D(PlayTint& t, DDSURFACEDATA* target, int frozen) {
    if (t.bBlink) {
        if (t.nCounter >= t.nDuration) {
            DrawTint(target, kUntinted, t);
            t.nLevel = kUntinted;
            if (!frozen) {
                t.nCounter = 0;
                if (++t.nRepeatCounter >= t.nRepeat) t.bActive = 0;
            }
            return;
        }
        t.nLevel = TintLevel(t);
        DrawTint(target, t.nLevel, t);
        if (!frozen) ++t.nCounter;
        return;
    }
    if (t.bReturn) {
        t.nLevel = ReturnLevel(t);
        DrawTint(target, t.nLevel, t);
        if (t.nCounter >= t.nDuration) {
            t.bActive = 0;
            return;
        }
        if (!frozen) ++t.nCounter;
        return;
    }
    t.nLevel = TintLevel(t);
    DrawTint(target, t.nLevel, t);
    if (t.nCounter >= t.nDuration) {
        if (t.nStrength == 0) t.bActive = 0;
        return;
    }
    if (!frozen) ++t.nCounter;
}

void StepPalette(PlayTint& t) {
    if (t.bBlink) {
        if (t.nCounter >= t.nDuration) {
            DDSetPaletteEntries(0, 256, PaletteTable);
            t.nLevel = kUntinted;
            t.nCounter = 0;
            if (++t.nRepeatCounter >= t.nRepeat) t.bActive = 0;
            return;
        }
        t.nLevel = TintLevel(t);
        SetPaletteLevel(t.nLevel, t);
        ++t.nCounter;
        return;
    }
    t.nLevel = t.bReturn ? ReturnLevel(t) : TintLevel(t);
    SetPaletteLevel(t.nLevel, t);
    // The palette keeps the last level once the tint has run its time.
    if (t.nCounter >= t.nDuration) {
        t.bActive = 0;
        return;
    }
    ++t.nCounter;
}
}  // namespace

void RestoreStagePalette() {
    if (!IsPaletteMode()) return;
    std::copy(std::begin(PaletteTable), std::end(PaletteTable), std::begin(BasePaletteTable));
    DDSetPaletteEntries(0, 256, BasePaletteTable);
}

void StartScreenTint(PlayTint& t, const TintRequest& r) {
    if (r.bReturn) {
        if (DDIsD3D() && !t.bActive) return;
        if (IsPaletteMode() && !t.bHasTint) return;
    }
    t.nPrevRed = t.nRed;
    t.nPrevGreen = t.nGreen;
    t.nPrevBlue = t.nBlue;
    t.nPrevStrength = t.nStrength;
    t.nPrevLevel = t.nLevel;
    t.nRed = Byte(r.nRed);
    t.nGreen = Byte(r.nGreen);
    t.nBlue = Byte(r.nBlue);
    t.nStrength = std::clamp(r.nStrength, 0, 100);
    t.bReturn = r.bReturn;
    t.nDuration = std::max(r.nTenths, 0) * 6;
    t.bBlink = r.bBlink;
    t.nRepeat = r.nRepeat;
    t.bActive = 1;
    t.nCounter = 0;
    t.nRepeatCounter = 0;
    if (!r.bReturn) {
        t.nLevel = 0;
        t.bHasTint = 1;
    } else {
        t.nRed = t.nPrevRed;
        t.nGreen = t.nPrevGreen;
        t.nBlue = t.nPrevBlue;
        t.nStrength = t.nPrevStrength;
        t.nLevel = t.nPrevLevel;
    }
}

void StepScreenTint(PlayTint& t, DDSURFACEDATA* target, int frozen) {
    if (!t.bActive) return;
    if (DDIsD3D()) {
        StepDirect3D(t, target, frozen);
        return;
    }
    if (frozen) return;
    if (nDDBpp != 8) {
        t.bActive = 0;
        return;
    }
    StepPalette(t);
}

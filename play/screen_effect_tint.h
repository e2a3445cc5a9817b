#pragma once
// The screen tint: the whole picture blended toward a colour over time, blinking a number of
// times, or returning from where an earlier tint stood. It is drawn over the finished frame
// once per drawn frame, in Direct3D over the picture and in 8-bit DirectDraw through the
// display palette; 16- and 32-bit DirectDraw have no tint.
#include <cstdint>

#include "base/state_fields.h"

struct DDSURFACEDATA;

struct PlayTint {
    int32_t bHasTint = 0;  // a normal tint was started
    uint8_t nRed = 0;
    uint8_t nGreen = 0;
    uint8_t nBlue = 0;
    int32_t nStrength = 0;  // percent
    int32_t bReturn = 0;
    int32_t nDuration = 0;  // frames
    int32_t bBlink = 0;
    int32_t nRepeat = 0;
    int32_t bActive = 0;
    int32_t nCounter = 0;
    int32_t nRepeatCounter = 0;
    int32_t nLevel = 0;  // 255 untinted
    uint8_t nPrevRed = 0;
    uint8_t nPrevGreen = 0;
    uint8_t nPrevBlue = 0;
    int32_t nPrevStrength = 0;
    int32_t nPrevLevel = 0;

    static constexpr auto Fields() {
        using S = PlayTint;
        return std::tuple{state::Field("hasTint", &S::bHasTint),
                          state::Field("red", &S::nRed),
                          state::Field("green", &S::nGreen),
                          state::Field("blue", &S::nBlue),
                          state::Field("strength", &S::nStrength),
                          state::Field("return", &S::bReturn),
                          state::Field("duration", &S::nDuration),
                          state::Field("blink", &S::bBlink),
                          state::Field("repeat", &S::nRepeat),
                          state::Field("active", &S::bActive),
                          state::Field("counter", &S::nCounter),
                          state::Field("repeatCounter", &S::nRepeatCounter),
                          state::Field("level", &S::nLevel),
                          state::Field("prevLevel", &S::nPrevLevel)};
    }
};

// The tint command's eight values: colour, strength in percent (kept to 0..100), return flag,
// time in tenths of a second, blink flag and blink count.
struct TintRequest {
    int32_t nRed = 0;
    int32_t nGreen = 0;
    int32_t nBlue = 0;
    int32_t nStrength = 0;
    int32_t bReturn = 0;
    int32_t nTenths = 0;
    int32_t bBlink = 0;
    int32_t nRepeat = 0;
};

void StartScreenTint(PlayTint& tint, const TintRequest& request);
// One drawn frame of the tint over `target`; `frozen` draws without advancing.
void StepScreenTint(PlayTint& tint, DDSURFACEDATA* target, int frozen);
// 8-bit DirectDraw: the loaded palette back on the display. The palette tint outlives its
// state there (the display keeps the last level), so every attempt starts from this.
void RestoreStagePalette();

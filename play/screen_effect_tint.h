#pragma once
// The screen tint: the whole picture blended toward a colour over time, blinking a number of
// times, or returning from where an earlier tint stood. It is drawn over the finished frame
// once per drawn frame, in Direct3D over the picture and in 8-bit DirectDraw through the
// display palette; 16- and 32-bit DirectDraw have no tint.
#include <cstdint>

#include "actors/state_fields.h"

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
        using sf::F;
        return std::tuple{F("hasTint", &S::bHasTint),   F("red", &S::nRed),
                          F("green", &S::nGreen),       F("blue", &S::nBlue),
                          F("strength", &S::nStrength), F("return", &S::bReturn),
                          F("duration", &S::nDuration), F("blink", &S::bBlink),
                          F("repeat", &S::nRepeat),     F("active", &S::bActive),
                          F("counter", &S::nCounter),   F("repeatCounter", &S::nRepeatCounter),
                          F("level", &S::nLevel),       F("prevLevel", &S::nPrevLevel)};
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

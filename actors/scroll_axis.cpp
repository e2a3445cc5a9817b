#include "actors/scroll_axis.h"

#include <algorithm>

void cScrollAxis::SetExtent(int axis, int32_t blocks) {
    nAxis = axis;
    nView = axis == 0 ? 640 : 480;
    nMargin = 10;
    nStageStart = nMargin * 32;
    const int64_t end = (int64_t{blocks} + nMargin) * 32;
    nStageEnd = static_cast<int32_t>(std::clamp<int64_t>(end, 0, INT32_MAX));
    nMapDots = static_cast<int32_t>(std::clamp<int64_t>(int64_t{blocks} * 32 + 640, 0, INT32_MAX));
    nMapBlocks = blocks + 2 * nMargin;
    if (axis == 0) {
        nShift = 0;
        while (nShift < 30 && (int64_t{1} << nShift) <= int64_t{blocks} + 19) ++nShift;
        nStride = 1 << nShift;
    } else {
        nShift = 0;
        nStride = nMapBlocks;
    }
}

void cScrollAxis::Clamp() {
    if (dPos <= nScrollMin) {
        dPos = nScrollMin;
        bHeld = 1;
    } else if (dPos + nView < nScrollMax) {
        bHeld = 0;
    } else {
        dPos = std::max(nScrollMax - nView, nScrollMin);
        bHeld = 1;
    }
}

void cScrollAxis::Step() {
    dPos += dAutoSpeed;
    Clamp();
}

int cScrollAxis::SetAutoScroll(int on, int32_t tenths, double stepsPerFrame) {
    if (on) {
        bAuto = 1;
        dAutoSpeed = tenths * 0.1 / stepsPerFrame;
    } else {
        bAuto = 0;
        dAutoSpeed = 0.0;
    }
    return 0;
}

void cScrollAxis::SetRange(int32_t first, int32_t last, int limitStart, int limitEnd) {
    nScrollMin = limitStart ? nStageStart + first * 32 : nStageStart;
    if (limitEnd) {
        nScrollMax = std::max(nStageStart + last * 32 + 32, nScrollMin);
    } else {
        nScrollMax = nStageEnd;
    }
}

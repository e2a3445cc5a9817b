#pragma once
// One axis of the play camera: the camera position, the range it may scroll over, the extent
// of the stage and of the whole map (the stage with a margin of blocks on every side), and
// the axis's automatic scrolling. The actors' clamps and screen tests read it, the hero's
// camera writes the position, the play frame steps the auto-scroll.
#include <cstdint>

#include "base/state_fields.h"

class cScrollAxis {
public:
    double dPos = 0;         // camera's top-left coordinate on this axis
    int32_t bHeld = 0;       // the last clamp moved or pinned the position
    int32_t nAxis = 0;       // 0 X, 1 Y
    int32_t nView = 640;     // 640 for X, 480 for Y
    int32_t nScrollMin = 0;  // the scroll range
    int32_t nScrollMax = 0;
    int32_t nStageStart = 320;  // first dot of the stage
    int32_t nStageEnd = 320;    // first dot after the stage
    int32_t nMargin = 10;       // blocks
    int32_t nMapDots = 640;
    int32_t nMapBlocks = 20;
    int32_t nStride = 1;    // cells per map row (X); rows of the map (Y)
    int32_t nShift = 0;     // X: smallest s with 2^s > width + 19; Y: 0
    double dAutoSpeed = 0;  // dots per logic step
    int32_t bAuto = 0;

    // Fills the table of one axis for a stage `blocks` long (the size fields only).
    void SetExtent(int axis, int32_t blocks);
    // Keeps the position inside the scroll range.
    void Clamp();
    // One logic step of auto-scroll (only a clamp while auto-scroll is off).
    void Step();
    // `tenths` in tenths of a dot per frame, `stepsPerFrame` the stage's f. Returns 0.
    int SetAutoScroll(int on, int32_t tenths, double stepsPerFrame);
    // A limited range starts at the left (top) edge of block `first` of the stage and ends
    // after block `last`.
    void SetRange(int32_t first, int32_t last, int limitStart, int limitEnd);
    // Auto-scrolling and not held at the end of its range: what the screen tests call
    // "the axis auto-scrolls".
    bool IsAutoScrolling() const { return dAutoSpeed != 0 && bHeld == 0; }
    // The movement the auto-scroll gives this step, 0 while it does not scroll.
    double ScrollShare() const { return IsAutoScrolling() ? dAutoSpeed : 0.0; }

    static constexpr auto Fields() {
        using C = cScrollAxis;
        return std::tuple{state::Field("pos", &C::dPos),
                          state::Field("held", &C::bHeld),
                          state::Field("axis", &C::nAxis),
                          state::Field("view", &C::nView),
                          state::Field("scrollMin", &C::nScrollMin),
                          state::Field("scrollMax", &C::nScrollMax),
                          state::Field("stageStart", &C::nStageStart),
                          state::Field("stageEnd", &C::nStageEnd),
                          state::Field("margin", &C::nMargin),
                          state::Field("mapDots", &C::nMapDots),
                          state::Field("mapBlocks", &C::nMapBlocks),
                          state::Field("stride", &C::nStride),
                          state::Field("shift", &C::nShift),
                          state::Field("autoSpeed", &C::dAutoSpeed),
                          state::Field("auto", &C::bAuto)};
    }
};

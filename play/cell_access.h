#pragma once
// The one way block tests turn a dot position into a map cell. A position is clamped to the
// map while it is still a double and only then truncated: a huge, infinite or NaN coordinate
// (a runaway speed, a corrupt warp) and an object standing on the map's last row both read the
// nearest edge cell instead of indexing past the map.
#include <algorithm>
#include <cmath>
#include <cstdint>

#include "actors/actor_world.h"
#include "actors/scroll_axis.h"

// A dot coordinate kept within 0 .. size - 1 and truncated; NaN reads as 0. The clamped value
// lies in 0 .. size - 1, where the conversion itself truncates.
inline int32_t ClampDot(double dot, int32_t size) {
    if (size <= 0 || !(dot >= 0)) return 0;
    const double last = static_cast<double>(size - 1);
    return static_cast<int32_t>(std::min(dot, last));
}

// The cell index under dot (x, y) of the world's map, both clamped to the map; -1 without a map.
// A template so that the play scene's sampling loops call their own scene directly instead of
// through the actors' interface, thousands of times a step.
template <class World>
inline int DotCellIndex(World& world, double x, double y) {
    const int32_t cx = ClampDot(x, world.AxisX().nMapDots);
    const int32_t cy = ClampDot(y, world.AxisY().nMapDots);
    return world.CellIndex(cx >> 5, cy >> 5);
}

// The same for integer dots already truncated by the caller.
template <class World>
inline int DotCellIndex(World& world, int64_t x, int64_t y) {
    const int64_t w = world.AxisX().nMapDots, h = world.AxisY().nMapDots;
    const int64_t cx = std::clamp<int64_t>(x, 0, std::max<int64_t>(w - 1, 0));
    const int64_t cy = std::clamp<int64_t>(y, 0, std::max<int64_t>(h - 1, 0));
    return world.CellIndex(static_cast<int>(cx >> 5), static_cast<int>(cy >> 5));
}

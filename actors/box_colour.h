#pragma once
// The palette colours the box display and the condition areas draw in.
#include <algorithm>
#include <cstdint>

// Palette index of box and area colour number k: 208 + 4k. A number outside 0..7 from a
// damaged file is taken as the nearest of 0..7, so the index stays inside the palette.
inline int32_t BoxColourIndex(int32_t k) {
    return 208 + 4 * std::clamp<int32_t>(k, 0, 7);
}

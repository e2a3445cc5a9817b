#pragma once
// A wide result narrowed to the type that keeps it, held at that type's ends instead of wrapped:
// the terms come from game files, so any of them may be far out of range.
#include <algorithm>
#include <cstdint>

constexpr int32_t SaturateInt32(int64_t v) {
    return static_cast<int32_t>(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX));
}

constexpr int16_t SaturateInt16(int64_t v) {
    return static_cast<int16_t>(std::clamp<int64_t>(v, INT16_MIN, INT16_MAX));
}

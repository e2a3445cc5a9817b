#include "actors/compare.h"

namespace {

// |a| mod b with the remainder's sign taken from |a| (never negative). Worked in 64 bits: the
// magnitude of INT32_MIN does not fit an int32, and INT32_MIN % -1 would trap.
int64_t MagnitudeMod(int32_t a, int32_t b) {
    const int64_t magnitude = a < 0 ? -int64_t{a} : int64_t{a};
    return magnitude % int64_t{b};
}

}  // namespace

bool CompareByKind(int32_t a, int32_t b, int k) {
    switch (k) {
        case 0:
            return a == b;
        case 1:
            return a != b;
        case 2:
            return a >= b;
        case 3:
            return a <= b;
        case 4:
            return a > b;
        case 5:
            return a < b;
        case 6:
            return b == 0 || MagnitudeMod(a, b) == 0;
        case 7:
            return b != 0 && MagnitudeMod(a, b) != 0;
        default:
            return false;
    }
}

bool CompareByKind8(int32_t a, int32_t b, int k) {
    return CompareByKind(static_cast<int8_t>(a), static_cast<int8_t>(b), k);
}

bool CompareByKind16(int32_t a, int32_t b, int k) {
    return CompareByKind(static_cast<int16_t>(a), static_cast<int16_t>(b), k);
}

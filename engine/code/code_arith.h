#pragma once
// The integer arithmetic of the code language: 32-bit results that wrap as the game's machine
// did, without the undefined behaviour of signed overflow in C++, and literals read as the C
// library's atoi reads them.
#include <cstdint>
#include <string_view>

inline int32_t CodeWrap(int64_t value) {
    return static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(value)));
}
inline int32_t CodeAdd(int32_t a, int32_t b) {
    return CodeWrap(static_cast<int64_t>(a) + b);
}
inline int32_t CodeSub(int32_t a, int32_t b) {
    return CodeWrap(static_cast<int64_t>(a) - b);
}
inline int32_t CodeMul(int32_t a, int32_t b) {
    return CodeWrap(static_cast<int64_t>(a) * b);
}
// Truncating; b is not 0. The one quotient that does not fit (INT_MIN / -1) wraps to INT_MIN
// and its remainder is 0, where the machine would have trapped.
inline int32_t CodeDiv(int32_t a, int32_t b) {
    return CodeWrap(static_cast<int64_t>(a) / b);
}
inline int32_t CodeMod(int32_t a, int32_t b) {
    return static_cast<int32_t>(static_cast<int64_t>(a) % b);
}

// Leading white space, an optional sign, then the leading digits; 0 when there are none. A
// number beyond int32 saturates to its nearest end.
int32_t ReadCodeNumber(std::string_view text);

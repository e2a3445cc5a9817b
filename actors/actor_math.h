#pragma once
// Number helpers of the actors' arithmetic: one saturating double-to-int truncation, and the
// unit conversions from definition values (tenths and hundredths per frame, per second, half
// blocks) to the per-logic-step values the motion works in.
#include <cmath>
#include <cstdint>

// Truncates toward zero like a C cast, but defined for every double: NaN gives 0, values
// beyond the int32 range give its nearest end.
inline int32_t TruncToInt(double value) {
    // Everything that truncates into the range takes the cast (a NaN fails both tests); the
    // motion asks this several times per object and step.
    if (value > -2147483649.0 && value < 2147483648.0) return static_cast<int32_t>(value);
    if (std::isnan(value)) return 0;
    return value > 0 ? INT32_MAX : INT32_MIN;
}

// A 32-bit product (and sum) that wraps as the game's 32-bit integers always did, without the
// undefined behaviour of a signed overflow (a formation's row count times its spacing can pass
// 2^31).
inline int32_t WrapMul(int32_t a, int32_t b) {
    return static_cast<int32_t>(static_cast<uint32_t>(a) * static_cast<uint32_t>(b));
}

inline int32_t WrapAdd(int32_t a, int32_t b) {
    return static_cast<int32_t>(static_cast<uint32_t>(a) + static_cast<uint32_t>(b));
}

inline int32_t ClampToInt(int64_t value) {
    return value > INT32_MAX ? INT32_MAX
                             : (value < INT32_MIN ? INT32_MIN : static_cast<int32_t>(value));
}

// Degrees to radians with the constant the game always used.
inline constexpr double kRadPerDegree = 0.017453292519943295;

// Hundredths of a dot per frame squared (friction "止まりやすさ") per logic step squared.
double ToAccelPerStep(int32_t hundredths);
// An amount per second as an amount per logic step.
double PerSecToPerStep(double perSecond);
// Half blocks of a signed byte to dots.
inline int32_t HblToDots(int8_t hbl) {
    return hbl * 16;
}

#pragma once
// The eight comparisons of conditions ("である" .. "の倍数でない") on a value and an operand,
// in the full int32 form and in the forms that compare only the low 8 or 16 bits as signed
// values (statuses stored in a byte or an int16).
#include <cstdint>

// k: 0 a = b, 1 a != b, 2 a >= b, 3 a <= b, 4 a > b, 5 a < b, 6 b = 0 or |a| mod b = 0,
// 7 b != 0 and |a| mod b != 0; any other k is false. A divisor of 0 counts as a multiple.
bool CompareByKind(int32_t a, int32_t b, int k);
bool CompareByKind8(int32_t a, int32_t b, int k);
bool CompareByKind16(int32_t a, int32_t b, int k);

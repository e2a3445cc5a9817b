#pragma once
// Number and time texts of the ranking tables, the result panel and the option values.
#include <cstdint>
#include <string>
#include <vector>

// Decimal digits of n, 1..10; the sign does not count.
int CountDigits(int32_t n);
// The digits of |value| right-aligned in `width` places (a width of 0, or narrower than the
// digits, is the digit count); without zero fill the leading zeros become spaces, the last
// digit always staying. A negative value gets a leading "-", a value >= 0 with `plus` a "+".
std::string NumberToString(int32_t value, int width, bool zeroFill, bool plus);
// Hundredths of a second as "MM:SS.hh": at least two digits of minutes, one "-" in front of a
// negative time.
std::string FormatTime(int32_t hundredths);
// How many elements of `list` equal `value`.
int CountEqual(const std::vector<int32_t>& list, int32_t value);

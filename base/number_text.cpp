#include "base/number_text.h"

#include <algorithm>
#include <cstdio>

namespace {

// |n| without overflow at the most negative value.
uint32_t Magnitude(int32_t n) {
    return n < 0 ? 0u - static_cast<uint32_t>(n) : static_cast<uint32_t>(n);
}

}  // namespace

int CountDigits(int32_t n) {
    uint32_t m = Magnitude(n);
    int digits = 1;
    while (m >= 10 && digits < 10) {
        m /= 10;
        ++digits;
    }
    return digits;
}

std::string NumberToString(int32_t value, int width, bool zeroFill, bool plus) {
    const int digits = CountDigits(value);
    if (width < digits) width = digits;
    std::string text = std::to_string(Magnitude(value));
    text.insert(0, static_cast<size_t>(width) - text.size(), zeroFill ? '0' : ' ');
    if (value < 0)
        text.insert(0, 1, '-');
    else if (plus)
        text.insert(0, 1, '+');
    return text;
}

std::string FormatTime(int32_t hundredths) {
    // A negative time is formatted by its size with one sign in front, never a sign per field.
    const uint32_t value = Magnitude(hundredths);
    const uint32_t seconds = value / 100;
    char text[32];
    std::snprintf(text, sizeof text, "%s%02u:%02u.%02u", hundredths < 0 ? "-" : "", seconds / 60,
                  seconds % 60, value % 100);
    return text;
}

int CountEqual(const std::vector<int32_t>& list, int32_t value) {
    return static_cast<int>(std::count(list.begin(), list.end(), value));
}

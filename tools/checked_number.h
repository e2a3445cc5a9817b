#pragma once
// Whole numbers a tool is given, on its command line or in a JSON input: each is checked
// against the range its field or option holds, and a value outside it is refused with the
// field's name, never stored cut down to a different number.
#include <charconv>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <string_view>

namespace tools {

struct WholeRange {
    int64_t least;
    int64_t most;
};

// The range a field of type T stores.
template <class T>
constexpr WholeRange RangeOf() {
    return {static_cast<int64_t>(std::numeric_limits<T>::min()),
            static_cast<int64_t>(std::numeric_limits<T>::max())};
}

inline bool InRange(int64_t value, WholeRange range) {
    return value >= range.least && value <= range.most;
}

// A whole number in `range` written in decimal digits, with a minus sign for a negative one.
inline std::optional<int64_t> ParseWhole(std::string_view text, WholeRange range) {
    int64_t value = 0;
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, value);
    if (text.empty() || error != std::errc() || stop != end || !InRange(value, range))
        return std::nullopt;
    return value;
}

// A value as a complaint shows it: between quotes, once.
inline std::string Quoted(std::string_view given) {
    return "\"" + std::string(given) + "\"";
}

// "NAME takes a whole number from LEAST to MOST, not SHOWN", SHOWN as the caller wrote it out
// (a JSON text value says it is one: `not the text "5"`).
inline std::string WholeNumberComplaintShown(std::string_view name, WholeRange range,
                                             std::string_view shown) {
    return std::string(name) + " takes a whole number from " + std::to_string(range.least) +
           " to " + std::to_string(range.most) + ", not " + std::string(shown);
}

// The same for a word of the command line: "..., not "GIVEN"".
inline std::string WholeNumberComplaint(std::string_view name, WholeRange range,
                                        std::string_view given) {
    return WholeNumberComplaintShown(name, range, Quoted(given));
}

}  // namespace tools

#pragma once
// Single characters of code page 932 text: which bytes pair up, and which Unicode character
// a code shows as on screen.
#include <cstdint>
#include <string_view>

namespace platform {

// A character code: a single byte 0x00..0xFF, or lead << 8 | trail for a double-byte one.
using Cp932Code = uint16_t;

constexpr bool IsCp932Lead(unsigned char c) {
    return (c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC);
}
constexpr bool IsCp932Trail(unsigned char c) {
    return (c >= 0x40 && c <= 0x7E) || (c >= 0x80 && c <= 0xFC);
}

// Bytes the next character of `text` at `pos` takes (1 or 2; 0 at the end). A lead byte
// without a valid trail byte after it stands alone.
inline size_t Cp932CharLength(std::string_view text, size_t pos) {
    if (pos >= text.size()) return 0;
    if (IsCp932Lead(static_cast<unsigned char>(text[pos])) && pos + 1 < text.size() &&
        IsCp932Trail(static_cast<unsigned char>(text[pos + 1])))
        return 2;
    return 1;
}

// The code of the character at `pos` (see Cp932CharLength).
inline Cp932Code Cp932CharAt(std::string_view text, size_t pos) {
    if (Cp932CharLength(text, pos) == 2)
        return static_cast<Cp932Code>(static_cast<unsigned char>(text[pos]) << 8 |
                                      static_cast<unsigned char>(text[pos + 1]));
    return static_cast<unsigned char>(text[pos]);
}

// The Unicode character a code is drawn as, or 0 when code page 932 has none for it
// (control codes, unassigned double-byte codes, a lone lead byte). Byte 0x5C shows as the
// yen sign, as Japanese Windows fonts draw it; half-width katakana map to U+FF61..U+FF9F.
char32_t Cp932ToUnicode(Cp932Code code);

}  // namespace platform

#pragma once
// Game texts stay code page 932 bytes inside the program; these convert at the edges
// (glyphs, file names, window title, message boxes, the report log).
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// CP932 bytes to UTF-8. Bytes that do not decode become U+FFFD; never fails.
std::string Cp932ToUtf8(std::string_view cp932);

// UTF-8 to CP932. Characters CP932 cannot hold become '?'; never fails.
std::string Utf8ToCp932(std::string_view utf8);

// Labels written as UTF-8 literals, as CP932, closed by an empty entry as the label tables of
// the data end.
std::vector<std::string> Cp932Labels(std::initializer_list<const char*> utf8);

}  // namespace platform

// A Japanese literal written in UTF-8 in the source, as the CP932 bytes the data uses.
// Converted once per call site and kept: `SJ("エラー")`.
#define SJ(utf8_literal)                                                            \
    ([]() -> const std::string& {                                                   \
        static const std::string converted = ::platform::Utf8ToCp932(utf8_literal); \
        return converted;                                                           \
    }())

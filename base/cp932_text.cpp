#include "base/cp932_text.h"

#include "platform/text/cp932_chars.h"

int LineLength(std::string_view text) {
    const size_t end = text.find('\n');
    return static_cast<int>(end == std::string_view::npos ? text.size() : end);
}

bool IsDbcsPair(std::string_view text, size_t pos) {
    return platform::Cp932CharLength(text, pos) == 2;
}

int CountChars(std::string_view text) {
    int count = 0;
    for (size_t pos = 0; pos < text.size();) {
        if (text[pos] != '\n') ++count;
        pos += platform::Cp932CharLength(text, pos);
    }
    return count;
}

#include "base/sub_str.h"

int StrLenSafe(std::string& text) {
    const size_t nul = text.find('\0');
    if (nul != std::string::npos) text.resize(nul);
    return static_cast<int>(text.size());
}

std::string SubStr(const std::string& text, int start, int length) {
    const bool rest = length < 0;
    if (start < 0) {
        if (!rest) length += start;
        start = 0;
    }
    const size_t from = static_cast<size_t>(start);
    if (from >= text.size() || (!rest && length <= 0)) return std::string();
    if (rest) return text.substr(from);
    return text.substr(from, static_cast<size_t>(length));
}

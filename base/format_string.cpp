#include "base/format_string.h"

#include <cstdio>

std::string StringPrintfV(const char* format, va_list args) {
    char small[512];
    va_list copy;
    va_copy(copy, args);
    const int needed = std::vsnprintf(small, sizeof small, format, copy);
    va_end(copy);
    if (needed <= 0) return std::string();
    if (static_cast<size_t>(needed) < sizeof small)
        return std::string(small, static_cast<size_t>(needed));
    std::string text(static_cast<size_t>(needed) + 1, '\0');
    std::vsnprintf(text.data(), text.size(), format, args);
    text.resize(static_cast<size_t>(needed));
    return text;
}

std::string StringPrintf(const char* format, ...) {
    va_list args;
    va_start(args, format);
    std::string text = StringPrintfV(format, args);
    va_end(args);
    return text;
}

void FormatString(std::string& out, const char* format, ...) {
    va_list args;
    va_start(args, format);
    out = StringPrintfV(format, args);
    va_end(args);
}

std::string& AppendFormat(std::string& out, const char* format, ...) {
    va_list args;
    va_start(args, format);
    out += StringPrintfV(format, args);
    va_end(args);
    return out;
}

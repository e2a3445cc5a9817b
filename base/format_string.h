#pragma once
// printf-style building of std::string texts. The result is as long as it needs to be: data
// texts (names, paths, code-language texts) of any length never overflow.
#include <cstdarg>
#include <string>

// out = the formatted text.
void FormatString(std::string& out, const char* format, ...) __attribute__((format(printf, 2, 3)));
// Appends the formatted text to out; returns out.
std::string& AppendFormat(std::string& out, const char* format, ...)
    __attribute__((format(printf, 2, 3)));

// The same as values and over a va_list, for our own formatting wrappers.
std::string StringPrintf(const char* format, ...) __attribute__((format(printf, 1, 2)));
std::string StringPrintfV(const char* format, va_list args) __attribute__((format(printf, 1, 0)));

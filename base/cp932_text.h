#pragma once
// Byte-level rules of code page 932 game text: a lead byte followed by a valid trail byte is
// one character, everything else a single byte (half-width katakana 0xA1..0xDF included).
#include <string_view>

// Bytes up to the first "\n" or the end.
int LineLength(std::string_view text);
// True when text[pos] is a lead byte and the next byte a valid trail byte.
bool IsDbcsPair(std::string_view text, size_t pos);
// Characters of a text: a double-byte pair counts one, "\n" counts none.
int CountChars(std::string_view text);

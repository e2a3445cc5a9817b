#pragma once
// Two text routines shared by the code language and the texts that quote it. Both work by value,
// so a routine that recurses over a text may call them at any depth.
#include <string>

// Cuts the text at its first NUL, as the stored text ends there, and returns its length.
int StrLenSafe(std::string& text);

// The part of text from start for length bytes. A negative start shortens the length by as much
// and starts at 0; a start at or beyond the end, or a length of 0, gives ""; a length of -1 (any
// negative length) or one that reaches past the end takes the rest.
std::string SubStr(const std::string& text, int start, int length);

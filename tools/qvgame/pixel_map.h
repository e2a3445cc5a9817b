#pragma once
// Text pixel maps: the readable source of the game's sprites. A file gives its cell size, a
// key from characters to palette colours, then named sprites as rows of characters:
//
//   size 16 16
//   colour . clear
//   colour K outline
//   sprite stand
//   ....KKKK........
//   ...
#include <map>
#include <string>

#include "tools/qvgame/image.h"

namespace qvgame {

using SpriteSet = std::map<std::string, Image>;

// Parses one pixel-map text; sprites are added to `out` under "<prefix>.<name>". False with
// `error` (naming the source and line) on any malformed line.
bool ParsePixelMaps(const std::string& text, const std::string& prefix,
                    const std::string& sourceName, SpriteSet& out, std::string& error);

// Loads every "*.txt" of a folder, the file name without extension as the prefix.
bool LoadPixelMapFolder(const std::string& folder, SpriteSet& out, std::string& error);

}  // namespace qvgame

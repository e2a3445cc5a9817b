#pragma once
// Windows bitmap files: 8 bits per pixel with the game palette as the colour table, rows
// bottom-up and padded to four bytes, as every bitmap of a palette-mode project is stored.
#include <cstdint>
#include <vector>

#include "tools/qvgame/image.h"
#include "tools/qvgame/palette.h"

namespace qvgame {

std::vector<uint8_t> EncodeBmp8(const Image& image, const Palette& palette);

}  // namespace qvgame

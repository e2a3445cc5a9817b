#pragma once
// Blend tables of 8-bit mode ("bmp\hbt\hbtNN.dat"): for palette indices a and b, byte
// a * 256 + b is the entry nearest to the half-and-half mix of their colours.
#include <cstdint>
#include <vector>

#include "tools/qvgame/palette.h"

namespace qvgame {

std::vector<uint8_t> BuildBlendTable(const Palette& palette);

}  // namespace qvgame

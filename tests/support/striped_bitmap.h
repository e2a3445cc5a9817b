#pragma once
// Window and menu bitmaps for scene fixtures, in the test layer's palette.
#include <cstdint>
#include <string>
#include <vector>

namespace quorvex::test {

// The face name "ＭＳ ゴシック" in CP932, as the system data names its fonts.
extern const std::string kGothicFace;

// The test layer's palette as 0xRRGGBB entries.
std::vector<uint32_t> TestColourTable();

// An 8-bit bitmap file of stripes of colour `base` + row / 16, so that cells differ.
std::string StripedBitmap(int w, int h, int base);

}  // namespace quorvex::test

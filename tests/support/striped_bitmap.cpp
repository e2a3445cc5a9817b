#include "support/striped_bitmap.h"

#include "gfx/bitmap_file.h"
#include "gfx/font_test_layer.h"

namespace quorvex::test {

const std::string kGothicFace = "\x82\x6C\x82\x72\x20\x83\x53\x83\x56\x83\x62\x83\x4E";

std::vector<uint32_t> TestColourTable() {
    std::vector<uint32_t> table(256);
    for (int i = 0; i < 256; ++i) {
        const PALETTEENTRY e = TestPaletteColour(i);
        table[static_cast<size_t>(i)] =
            (uint32_t{e.peRed} << 16) | (uint32_t{e.peGreen} << 8) | e.peBlue;
    }
    return table;
}

std::string StripedBitmap(int w, int h, int base) {
    std::vector<uint8_t> indices(static_cast<size_t>(w) * h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            indices[static_cast<size_t>(y) * w + x] = static_cast<uint8_t>(base + (y / 16) % 8);
    const std::vector<uint8_t> bytes = EncodeBitmap8(w, h, TestColourTable(), indices);
    return std::string(bytes.begin(), bytes.end());
}

}  // namespace quorvex::test

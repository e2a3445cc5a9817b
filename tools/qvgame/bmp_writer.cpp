#include "tools/qvgame/bmp_writer.h"

#include "platform/le_bytes.h"

namespace qvgame {

using platform::PutLe16;
using platform::PutLe32;

std::vector<uint8_t> EncodeBmp8(const Image& image, const Palette& palette) {
    const uint32_t stride = (uint32_t(image.width) + 3u) & ~3u;
    const uint32_t pixelOffset = 14 + 40 + 256 * 4;
    const uint32_t imageSize = stride * uint32_t(image.height);
    std::vector<uint8_t> out;
    out.reserve(pixelOffset + imageSize);
    out.push_back('B');
    out.push_back('M');
    PutLe32(out, pixelOffset + imageSize);
    PutLe32(out, 0);
    PutLe32(out, pixelOffset);
    PutLe32(out, 40);  // BITMAPINFOHEADER
    PutLe32(out, uint32_t(image.width));
    PutLe32(out, uint32_t(image.height));  // positive: bottom-up rows
    PutLe16(out, 1);
    PutLe16(out, 8);
    PutLe32(out, 0);  // BI_RGB
    PutLe32(out, imageSize);
    PutLe32(out, 2835);  // 72 dpi
    PutLe32(out, 2835);
    PutLe32(out, 256);
    PutLe32(out, 0);
    for (const Rgb& c : palette) {
        out.push_back(c.b);
        out.push_back(c.g);
        out.push_back(c.r);
        out.push_back(0);
    }
    for (int y = image.height - 1; y >= 0; --y) {
        for (int x = 0; x < image.width; ++x) out.push_back(image.At(x, y));
        for (uint32_t pad = uint32_t(image.width); pad < stride; ++pad) out.push_back(0);
    }
    return out;
}

}  // namespace qvgame

#include "gfx/bitmap_file.h"

#include <cstring>

#include "platform/file_io.h"
#include "platform/file_path.h"
#include "platform/le_bytes.h"
#include "platform/text_encoding.h"

namespace {

uint32_t U16(const uint8_t* p) {
    return static_cast<uint32_t>(p[0] | (p[1] << 8));
}
uint32_t U32(const uint8_t* p) {
    return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
           (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[3]) << 24);
}

bool Fail(std::string* error, const char* text) {
    if (error) *error = text;
    return false;
}

// Channel value of a bit-field mask widened to 0..255 by repeating its bits from the top
// (5 bits abcde give abcdeabc, 6 bits abcdef give abcdefab), as Windows widens 16-bit
// pictures: full and zero stay full and zero, and the steps are even. A transparent colour
// given as 8-bit channels is then compared with exactly these values.
struct MaskChannel {
    int shift = 0;
    int bits = 0;
    explicit MaskChannel(uint32_t mask = 0) {
        if (!mask) return;
        while (!(mask & 1)) mask >>= 1, ++shift;
        while (mask & 1) mask >>= 1, ++bits;
        if (bits > 8) shift += bits - 8, bits = 8;
    }
    uint32_t Get(uint32_t v) const {
        if (!bits) return 0;
        const uint32_t c = (v >> shift) & ((1u << bits) - 1);
        uint32_t wide = 0;
        int filled = 0;
        for (; filled < 8; filled += bits) wide = (wide << bits) | c;
        return wide >> (filled - 8);
    }
};

// RLE8 / RLE4 into an index image (bottom-up as stored); pixels not reached stay 0.
bool DecodeRle(const uint8_t* p, size_t n, int width, int height, bool rle4,
               std::vector<uint8_t>& out) {
    size_t i = 0;
    int x = 0, y = 0;
    auto put = [&](int value) {
        if (x < width && y < height)
            out[static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)] =
                static_cast<uint8_t>(value);
        ++x;
    };
    while (i + 1 < n) {
        const int count = p[i], value = p[i + 1];
        i += 2;
        if (count > 0) {
            for (int k = 0; k < count; ++k)
                put(rle4 ? ((k & 1) ? (value & 15) : (value >> 4)) : value);
            continue;
        }
        if (value == 0) {
            x = 0;
            ++y;
        } else if (value == 1) {
            return true;
        } else if (value == 2) {
            if (i + 1 >= n) return false;
            x += p[i];
            y += p[i + 1];
            i += 2;
        } else {
            const size_t bytes =
                rle4 ? (static_cast<size_t>(value) + 1) / 2 : static_cast<size_t>(value);
            if (i + bytes > n) return false;
            for (int k = 0; k < value; ++k) {
                const uint8_t b =
                    p[i + (rle4 ? static_cast<size_t>(k / 2) : static_cast<size_t>(k))];
                put(rle4 ? ((k & 1) ? (b & 15) : (b >> 4)) : b);
            }
            i += (bytes + 1) & ~size_t{1};
        }
        if (y >= height) return true;
    }
    return true;
}

}  // namespace

bool ReadBitmap(const uint8_t* data, size_t size, BitmapImage* image, std::string* error) {
    if (!data || !image) return Fail(error, "no data");
    if (size < 14 + 12 || data[0] != 'B' || data[1] != 'M') return Fail(error, "not a bitmap file");
    const uint32_t offBits = U32(data + 10);
    const uint8_t* h = data + 14;
    const uint32_t headerSize = U32(h);
    if (headerSize < 12 || headerSize > size - 14) return Fail(error, "bad header size");
    int64_t width, height;
    uint32_t bitCount, compression = 0, clrUsed = 0;
    uint32_t masks[3] = {0, 0, 0};
    size_t tableOffset = 14 + headerSize;
    int entrySize = 4;
    if (headerSize == 12) {
        width = U16(h + 4);
        height = static_cast<int16_t>(U16(h + 6));
        bitCount = U16(h + 10);
        entrySize = 3;
    } else {
        if (headerSize < 40) return Fail(error, "bad header size");
        width = static_cast<int32_t>(U32(h + 4));
        height = static_cast<int32_t>(U32(h + 8));
        bitCount = U16(h + 14);
        compression = U32(h + 16);
        clrUsed = U32(h + 32);
        if (compression == 3 || compression == 6) {
            if (headerSize >= 52) {
                masks[0] = U32(h + 40), masks[1] = U32(h + 44), masks[2] = U32(h + 48);
            } else {
                if (tableOffset + 12 > size) return Fail(error, "truncated bit fields");
                masks[0] = U32(data + tableOffset), masks[1] = U32(data + tableOffset + 4),
                masks[2] = U32(data + tableOffset + 8);
                tableOffset += compression == 6 ? 16 : 12;
            }
        }
    }
    const bool topDown = height < 0;
    if (topDown) height = -height;
    if (width <= 0 || height <= 0 || width > kMaxBitmapSide || height > kMaxBitmapSide ||
        width * height > kMaxBitmapPixels)
        return Fail(error, "bad picture size");
    if (bitCount != 1 && bitCount != 4 && bitCount != 8 && bitCount != 16 && bitCount != 24 &&
        bitCount != 32)
        return Fail(error, "unsupported depth");
    const bool rle8 = compression == 1, rle4 = compression == 2;
    if ((rle8 && bitCount != 8) || (rle4 && bitCount != 4) || (topDown && (rle8 || rle4)))
        return Fail(error, "bad compression");
    if (compression != 0 && !rle8 && !rle4 && compression != 3 && compression != 6)
        return Fail(error, "unsupported compression");
    if ((compression == 3 || compression == 6) && bitCount != 16 && bitCount != 32)
        return Fail(error, "bad bit fields");

    BitmapImage img;
    img.width = static_cast<int>(width);
    img.height = static_cast<int>(height);
    img.bitCount = static_cast<int>(bitCount);
    if (bitCount <= 8) {
        uint32_t entries = clrUsed ? clrUsed : (1u << bitCount);
        if (entries > 256) entries = 256;
        if (tableOffset + static_cast<size_t>(entries) * static_cast<size_t>(entrySize) > size)
            return Fail(error, "truncated colour table");
        img.colorTable.resize(entries);
        for (uint32_t i = 0; i < entries; ++i) {
            const uint8_t* e =
                data + tableOffset + static_cast<size_t>(i) * static_cast<size_t>(entrySize);
            img.colorTable[i] =
                (static_cast<uint32_t>(e[2]) << 16) | (static_cast<uint32_t>(e[1]) << 8) | e[0];
        }
    }
    if (offBits >= size) return Fail(error, "bad pixel offset");
    const uint8_t* bits = data + offBits;
    const size_t bitsSize = size - offBits;
    const size_t w = static_cast<size_t>(width), hh = static_cast<size_t>(height);
    const size_t stride = ((w * bitCount + 31) / 32) * 4;
    img.pixels.assign(w * hh, 0);
    if (bitCount <= 8) img.indices.assign(w * hh, 0);

    if (rle8 || rle4) {
        std::vector<uint8_t> stored(w * hh, 0);
        if (!DecodeRle(bits, bitsSize, img.width, img.height, rle4, stored))
            return Fail(error, "bad RLE data");
        for (size_t y = 0; y < hh; ++y)
            std::memcpy(&img.indices[y * w], &stored[(hh - 1 - y) * w], w);
    } else {
        if (stride * (hh - 1) + (w * bitCount + 7) / 8 > bitsSize)
            return Fail(error, "truncated pixel data");
        MaskChannel r, g, b;
        if (compression == 3 || compression == 6) {
            r = MaskChannel(masks[0]), g = MaskChannel(masks[1]), b = MaskChannel(masks[2]);
        } else if (bitCount == 16) {
            r = MaskChannel(0x7C00), g = MaskChannel(0x03E0), b = MaskChannel(0x001F);
        }
        for (size_t row = 0; row < hh; ++row) {
            const uint8_t* src = bits + row * stride;
            const size_t y = topDown ? row : hh - 1 - row;
            for (size_t x = 0; x < w; ++x) {
                const size_t at = y * w + x;
                switch (bitCount) {
                    case 1:
                        img.indices[at] = (src[x >> 3] >> (7 - (x & 7))) & 1;
                        break;
                    case 4:
                        img.indices[at] = (x & 1) ? (src[x >> 1] & 15) : (src[x >> 1] >> 4);
                        break;
                    case 8:
                        img.indices[at] = src[x];
                        break;
                    case 16: {
                        const uint32_t v = U16(src + x * 2);
                        img.pixels[at] = (r.Get(v) << 16) | (g.Get(v) << 8) | b.Get(v);
                        break;
                    }
                    case 24:
                        img.pixels[at] = (static_cast<uint32_t>(src[x * 3 + 2]) << 16) |
                                         (static_cast<uint32_t>(src[x * 3 + 1]) << 8) | src[x * 3];
                        break;
                    case 32: {
                        const uint32_t v = U32(src + x * 4);
                        img.pixels[at] = compression
                                             ? ((r.Get(v) << 16) | (g.Get(v) << 8) | b.Get(v))
                                             : (v & 0xFFFFFF);
                        break;
                    }
                }
            }
        }
    }
    if (bitCount <= 8) {
        for (size_t i = 0; i < img.indices.size(); ++i) {
            const uint8_t index = img.indices[i];
            img.pixels[i] = index < img.colorTable.size() ? img.colorTable[index] : 0;
        }
    }
    *image = std::move(img);
    return true;
}

bool LoadBitmapFile(const std::string& cp932Path, BitmapImage* image, std::string* error) {
    const std::string name = platform::Cp932ToUtf8(cp932Path);
    if (cp932Path.empty()) return Fail(error, "no file name");
    std::vector<uint8_t> bytes;
    std::string readError;
    if (!platform::ReadWholeFile(platform::ResolvePath(cp932Path), bytes, &readError,
                                 size_t{160} << 20)) {
        if (error) *error = name + ": " + readError;
        return false;
    }
    std::string why;
    if (!ReadBitmap(bytes.data(), bytes.size(), image, &why)) {
        if (error) *error = name + ": " + why;
        return false;
    }
    return true;
}

namespace {

using platform::PutLe16;
using platform::PutLe32;

std::vector<uint8_t> Header(int width, int height, int bitCount, uint32_t tableEntries,
                            uint32_t imageSize) {
    std::vector<uint8_t> out;
    const uint32_t offBits = 14 + 40 + tableEntries * 4;
    out.push_back('B');
    out.push_back('M');
    PutLe32(out, offBits + imageSize);
    PutLe32(out, 0);
    PutLe32(out, offBits);
    PutLe32(out, 40);
    PutLe32(out, static_cast<uint32_t>(width));
    PutLe32(out, static_cast<uint32_t>(height));
    PutLe16(out, 1);
    PutLe16(out, static_cast<uint32_t>(bitCount));
    PutLe32(out, 0);
    PutLe32(out, imageSize);
    PutLe32(out, 2835);
    PutLe32(out, 2835);
    PutLe32(out, tableEntries);
    PutLe32(out, 0);
    return out;
}

}  // namespace

std::vector<uint8_t> EncodeBitmap8(int width, int height, const std::vector<uint32_t>& colorTable,
                                   const std::vector<uint8_t>& indices) {
    const uint32_t stride = (static_cast<uint32_t>(width) + 3) & ~3u;
    const uint32_t entries = static_cast<uint32_t>(colorTable.size());
    std::vector<uint8_t> out =
        Header(width, height, 8, entries, stride * static_cast<uint32_t>(height));
    for (uint32_t c : colorTable) PutLe32(out, c & 0xFFFFFF);
    for (int y = height - 1; y >= 0; --y) {
        for (int x = 0; x < width; ++x) {
            const size_t at =
                static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x);
            out.push_back(at < indices.size() ? indices[at] : 0);
        }
        for (uint32_t pad = static_cast<uint32_t>(width); pad < stride; ++pad) out.push_back(0);
    }
    return out;
}

std::vector<uint8_t> EncodeBitmap24(int width, int height, const std::vector<uint32_t>& pixels) {
    const uint32_t stride = (static_cast<uint32_t>(width) * 3 + 3) & ~3u;
    std::vector<uint8_t> out = Header(width, height, 24, 0, stride * static_cast<uint32_t>(height));
    for (int y = height - 1; y >= 0; --y) {
        for (int x = 0; x < width; ++x) {
            const size_t at =
                static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x);
            const uint32_t p = at < pixels.size() ? pixels[at] : 0;
            out.push_back(static_cast<uint8_t>(p));
            out.push_back(static_cast<uint8_t>(p >> 8));
            out.push_back(static_cast<uint8_t>(p >> 16));
        }
        for (uint32_t pad = static_cast<uint32_t>(width) * 3; pad < stride; ++pad) out.push_back(0);
    }
    return out;
}

std::vector<uint8_t> EncodePaletteBitmap(const std::vector<uint32_t>& colorTable) {
    std::vector<uint8_t> indices(16 * 24, 0);
    for (int i = 0; i < 256; ++i)
        indices[static_cast<size_t>((8 + i / 16) * 16 + i % 16)] = static_cast<uint8_t>(i);
    return EncodeBitmap8(16, 24, colorTable, indices);
}

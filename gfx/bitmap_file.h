#pragma once
// Windows bitmap files (.bmp): our reader and writer. The reader takes every form the program's
// bitmaps come in: core, info, V4 and V5 headers; 1, 4, 8, 16, 24 and 32 bits per pixel;
// uncompressed, bit fields, RLE8 and RLE4; bottom-up and top-down rows. Files are untrusted
// game data: every size, offset and count is checked before it is used.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

struct BitmapImage {
    int width = 0;
    int height = 0;
    int bitCount = 0;                  // as stored: 1, 4, 8, 16, 24 or 32
    std::vector<uint32_t> colorTable;  // 0x00RRGGBB, for bitCount <= 8
    std::vector<uint8_t> indices;      // top-down, width * height, for bitCount <= 8
    std::vector<uint32_t> pixels;      // top-down, width * height, 0x00RRGGBB, every depth

    uint32_t Pixel(int x, int y) const {
        return pixels[static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)];
    }
    uint8_t Index(int x, int y) const {
        return indices[static_cast<size_t>(y) * static_cast<size_t>(width) +
                       static_cast<size_t>(x)];
    }
};

// Largest picture accepted: a side of 8,192 pixels and 32 M pixels in all.
constexpr int kMaxBitmapSide = 8192;
constexpr int64_t kMaxBitmapPixels = int64_t{32} << 20;

bool ReadBitmap(const uint8_t* data, size_t size, BitmapImage* image, std::string* error);
// A file named as the game data names it (CP932, backslashes, any case). `error` names the file.
bool LoadBitmapFile(const std::string& cp932Path, BitmapImage* image, std::string* error = nullptr);

// Writes an 8-bit (with colour table) or 24-bit bitmap, bottom-up. For tests and screenshots.
std::vector<uint8_t> EncodeBitmap8(int width, int height, const std::vector<uint32_t>& colorTable,
                                   const std::vector<uint8_t>& indices);
std::vector<uint8_t> EncodeBitmap24(int width, int height, const std::vector<uint32_t>& pixels);
// The palette bitmap the layer loads its colours from (bmp\plt\Palette.bmp): 16 x 24, 8 bits,
// index 0 everywhere but the 16 x 16 swatch of every index from row 8 down.
std::vector<uint8_t> EncodePaletteBitmap(const std::vector<uint32_t>& colorTable);

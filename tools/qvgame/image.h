#pragma once
// An 8-bit indexed picture and the few drawing operations the sheets are made with.
#include <cstdint>
#include <string>
#include <vector>

namespace qvgame {

struct Image {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> pixels;  // row-major, top row first

    Image() = default;
    Image(int w, int h, uint8_t fill = 0)
        : width(w), height(h), pixels(size_t(w) * size_t(h), fill) {}

    uint8_t At(int x, int y) const { return pixels[size_t(y) * size_t(width) + size_t(x)]; }
    void Set(int x, int y, uint8_t c) {
        if (x >= 0 && y >= 0 && x < width && y < height)
            pixels[size_t(y) * size_t(width) + size_t(x)] = c;
    }
    void FillRect(int x, int y, int w, int h, uint8_t c);
    void Frame(int x, int y, int w, int h, uint8_t c);  // one-dot outline
    void Line(int x0, int y0, int x1, int y1, uint8_t c);
    void Disc(int cx, int cy, int r, uint8_t c);
    void Ring(int cx, int cy, int r, uint8_t c);
    // Vertical band of ramp shades from `top` to `bottom` (palette indices, stepped evenly).
    void VerticalShades(int x, int y, int w, int h, int firstIndex, int lastIndex);
    // Copies `src` with its transparent (0) pixels skipped, optionally scaled by an integer.
    void Stamp(const Image& src, int x, int y, int scale = 1);
    // Copies a region of `src` opaquely.
    void CopyFrom(const Image& src, int sx, int sy, int w, int h, int dx, int dy);
    Image MirroredX() const;
};

// 5 x 7 pixel font for ASCII 32..126; `scale` enlarges each dot.
int TextWidth(const std::string& text, int scale = 1);
void DrawText(Image& img, int x, int y, const std::string& text, uint8_t colour, int scale = 1);
// Text with a one-dot (times scale) shadow down and right.
void DrawTextShadow(Image& img, int x, int y, const std::string& text, uint8_t colour,
                    uint8_t shadow, int scale = 1);
// Centred horizontally inside [x, x + w).
void DrawTextCentred(Image& img, int x, int y, int w, const std::string& text, uint8_t colour,
                     uint8_t shadow, int scale = 1);

}  // namespace qvgame

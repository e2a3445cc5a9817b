#include "gfx/font_raster.h"

#include <algorithm>

#include "gfx/dd.h"
#include "gfx/soft_device.h"
#include "gfx/surface_lock.h"

platform::GlyphMode GlyphModeForLayer() {
    return DDIsD3D() && nDDBpp == 32 ? platform::GlyphMode::Coverage : platform::GlyphMode::Mono;
}

namespace {

// Source-over of an unpremultiplied colour with coverage `a` onto an ARGB pixel. Over an
// opaque pixel this is the device's source-alpha blend; over an empty one it leaves the
// colour with the coverage as its alpha, so a later blended blit shows the edge once.
uint32_t Over(uint32_t colour, int a, uint32_t dst) {
    const int da = static_cast<int>(dst >> 24);
    const int outA = a + (da * (255 - a) + 127) / 255;
    if (outA == 0) return dst;
    uint32_t out = static_cast<uint32_t>(outA) << 24;
    for (int shift = 0; shift <= 16; shift += 8) {
        const int c = static_cast<int>((colour >> shift) & 0xFF);
        const int d = static_cast<int>((dst >> shift) & 0xFF);
        const int num = c * a * 255 + d * da * (255 - a);
        const int den = outA * 255;
        out |= static_cast<uint32_t>(std::min(255, (num + den / 2) / den)) << shift;
    }
    return out;
}

}  // namespace

void PutGlyph(DDSURFACEDATA* target, int x, int y, const platform::GlyphImage& glyph,
              int colorIndex) {
    if (glyph.width <= 0 || glyph.height <= 0) return;
    cSurfaceLock lock;
    if (!lock.Lock(target)) return;
    PixelBuffer* buffer = lock.Buffer();
    const int index = std::clamp(colorIndex, 0, 255);
    const PALETTEENTRY& pe = PaletteTable[index];
    const uint32_t argb = 0xFF000000u | static_cast<uint32_t>(pe.peRed) << 16 |
                          static_cast<uint32_t>(pe.peGreen) << 8 | pe.peBlue;
    const uint32_t ddPixel = DDIsD3D() ? 0 : PalNumToRGB(static_cast<uint32_t>(index));
    const PixelFormat format = buffer ? buffer->format : PixelFormat::X8R8G8B8;
    const bool blend = DDIsD3D() && lock.BytesPerPixel() == 4;
    const uint32_t solid = DDIsD3D() ? ArgbToPixel(format, argb) : ddPixel;

    const int x0 = std::max(0, -(x + glyph.left)), y0 = std::max(0, -(y + glyph.top));
    const int x1 = std::min(glyph.width, lock.Width() - (x + glyph.left));
    const int y1 = std::min(glyph.height, lock.Height() - (y + glyph.top));
    for (int j = y0; j < y1; ++j) {
        const int py = y + glyph.top + j;
        for (int i = x0; i < x1; ++i) {
            const uint8_t a = glyph.At(i, j);
            if (a == 0) continue;
            const int px = x + glyph.left + i;
            if (blend) {
                uint32_t old = PixelToArgb(format, lock.Get(px, py));
                if (format == PixelFormat::X8R8G8B8) old |= 0xFF000000u;
                lock.Set(px, py, ArgbToPixel(format, Over(argb, a, old)));
            } else if (a >= 128) {
                if (!DDIsD3D() && lock.BytesPerPixel() == 4)
                    lock.Set(px, py, (lock.Get(px, py) & 0xFF000000u) | (solid & 0x00FFFFFFu));
                else
                    lock.Set(px, py, solid);
            }
        }
    }
}

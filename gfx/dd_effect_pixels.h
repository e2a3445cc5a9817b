#pragma once
// Pixel access shared by the CPU effects (mosaic, blur, blending, lens, rotation): rows of a
// locked surface (raw loads and stores are LoadPixel and StorePixel of gfx/pixel_buffer.h), and
// the channels of the shared pixel rules (gfx/pixel_rules.h).
#include <cstdint>

#include "gfx/pixel_rules.h"
#include "gfx/surface_lock.h"

namespace fx {

inline uint8_t* RowOf(const cSurfaceLock& lock, int y) {
    return lock.Buffer()->Row(y);
}

inline bool Inside(const cSurfaceLock& lock, int64_t x, int64_t y) {
    return x >= 0 && y >= 0 && x < lock.Width() && y < lock.Height();
}

// Red, green and blue of a pixel at the layer's depth: unscaled SurfaceLayout channels at 16
// bits, bytes 2, 1, 0 at 32 bits.
inline void SplitRgb(uint32_t p, int* r, int* g, int* b) {
    if (nDDBpp == 16) {
        Split16(p, r, g, b);
    } else {
        *r = static_cast<int>((p >> 16) & 255);
        *g = static_cast<int>((p >> 8) & 255);
        *b = static_cast<int>(p & 255);
    }
}

// The pixel the current mode writes for unscaled channels into the locked surface; `old` is the
// destination pixel it replaces (DirectDraw keeps its fourth byte).
inline uint32_t ComposeRgb(const cSurfaceLock& dst, uint32_t old, int r, int g, int b) {
    if (nDDBpp == 16) return Compose16For(dst.Surface(), r, g, b);
    return Compose32For(old, r, g, b);
}

// Channel maxima of SurfaceLayout at the layer's depth (255 at 32 bits).
struct Maxima {
    int r, g, b;
};
inline Maxima LayoutMaxima() {
    if (nDDBpp == 16) return {SurfaceLayout.nRMax, SurfaceLayout.nGMax, SurfaceLayout.nBMax};
    return {255, 255, 255};
}

}  // namespace fx

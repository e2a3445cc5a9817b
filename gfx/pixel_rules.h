#pragma once
// The pixel rules every CPU effect shares (reading and writing through cSurfaceLock):
//  - 8 bits: a palette index.
//  - 16 bits: channel c = (p >> shift) & max of SurfaceLayout; scaled to 0..255 as c * 255 / max;
//    a scaled value v goes back as v * max / 255.
//  - 32 bits: bytes blue, green, red, fourth byte (alpha in Direct3D).
//  - Writing in Direct3D: 32 bits get the fourth byte 0xFF; 16-bit texels get the alpha bit;
//    the full-screen back buffer takes BackBufferLayout, no alpha bit, green doubled.
//    DirectDraw writes leave the fourth byte and add no alpha bit.
#include <cstdint>

#include "gfx/dd.h"

inline int ScaleTo255(int c, int max) {
    return max > 0 ? c * 255 / max : 0;
}
inline int ScaleFrom255(int v, int max) {
    return v * max / 255;
}

inline int Channel(uint32_t p, int shift, int max) {
    return static_cast<int>((p >> shift) & static_cast<uint32_t>(max));
}

// Unscaled channels of a 16-bit pixel in SurfaceLayout.
inline void Split16(uint32_t p, int* r, int* g, int* b) {
    *r = Channel(p, SurfaceLayout.nRShift, SurfaceLayout.nRMax);
    *g = Channel(p, SurfaceLayout.nGShift, SurfaceLayout.nGMax);
    *b = Channel(p, SurfaceLayout.nBShift, SurfaceLayout.nBMax);
}

// A 16-bit pixel from unscaled channels in SurfaceLayout, without alpha.
inline uint32_t Compose16(int r, int g, int b) {
    const PixelLayout& l = SurfaceLayout;
    return (static_cast<uint32_t>(r & l.nRMax) << l.nRShift) |
           (static_cast<uint32_t>(g & l.nGMax) << l.nGShift) |
           (static_cast<uint32_t>(b & l.nBMax) << l.nBShift);
}

// True when a source pixel is the transmit colour in the current mode (colour-key argument 1).
inline bool IsTransmitPixel(uint32_t p) {
    if (!DDIsD3D()) return p == dwDDTransmit;
    if (nDDBpp == 16) return (p & 0xA000) == 0;
    return (p >> 24) == 0;
}

// Writes unscaled 16-bit channels the way the current mode writes them into `sd`.
inline uint32_t Compose16For(const DDSURFACEDATA* sd, int r, int g, int b) {
    if (!DDIsD3D()) return Compose16(r, g, b);
    if (DDIsFullScreenBackBuffer(sd)) {
        const PixelLayout& l = BackBufferLayout;
        return (static_cast<uint32_t>(r & l.nRMax) << l.nRShift) |
               (static_cast<uint32_t>((g << 1) & l.nGMax) << l.nGShift) |
               (static_cast<uint32_t>(b & l.nBMax) << l.nBShift);
    }
    return Compose16(r, g, b) |
           (static_cast<uint32_t>(SurfaceLayout.nAMax & 1) << SurfaceLayout.nAShift);
}

// A 32-bit pixel as the current mode writes it: Direct3D sets the fourth byte, DirectDraw keeps
// the destination's.
inline uint32_t Compose32For(uint32_t old, int r, int g, int b) {
    uint32_t rgb = (static_cast<uint32_t>(r & 255) << 16) | (static_cast<uint32_t>(g & 255) << 8) |
                   static_cast<uint32_t>(b & 255);
    return DDIsD3D() ? (0xFF000000u | rgb) : ((old & 0xFF000000u) | rgb);
}

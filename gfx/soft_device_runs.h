#pragma once
// The software device's per-pixel arithmetic (texture stage, blending) and the row writers built
// on it. The writers test the target format and the stage once per row instead of once per
// pixel; every pixel gets exactly what the single-pixel rules give it.
#include <algorithm>
#include <cstdint>

#include "gfx/pixel_buffer.h"
#include "gfx/soft_device.h"

namespace devrun {

inline uint32_t Mul255(uint32_t a, uint32_t b) {
    return (a * b + 127) / 255;
}

inline uint32_t Pick(int arg, uint32_t texel, uint32_t diffuse, uint32_t factor) {
    switch (arg & 7) {
        case D3DTA_TEXTURE:
            return texel;
        case D3DTA_TFACTOR:
            return factor;
        default:
            return diffuse;  // diffuse, and "current" at stage 0
    }
}

inline uint32_t ChannelOp(int op, uint32_t a1, uint32_t a2, uint32_t factorAlpha,
                          uint32_t current) {
    switch (op) {
        case D3DTOP_SELECTARG1:
            return a1;
        case D3DTOP_SELECTARG2:
            return a2;
        case D3DTOP_MODULATE:
            return Mul255(a1, a2);
        case D3DTOP_ADD:
            return std::min<uint32_t>(a1 + a2, 255);
        case D3DTOP_SUBTRACT:
            return a1 > a2 ? a1 - a2 : 0;
        case D3DTOP_BLENDFACTORALPHA:
            return (a1 * factorAlpha + a2 * (255 - factorAlpha) + 127) / 255;
        default:
            return current;  // disable: the stage passes its input on
    }
}

// Output of the texture stage for one texel and diffuse colour (ARGB).
inline uint32_t Shade(const StageState& s, uint32_t texel, uint32_t diffuse) {
    const uint32_t c1 = Pick(s.nColorArg1, texel, diffuse, s.dwTextureFactor);
    const uint32_t c2 = Pick(s.nColorArg2, texel, diffuse, s.dwTextureFactor);
    const uint32_t fa = s.dwTextureFactor >> 24;
    uint32_t out = 0;
    for (int shift = 0; shift < 24; shift += 8) {
        uint32_t v = ChannelOp(s.nColorOp, (c1 >> shift) & 255, (c2 >> shift) & 255, fa,
                               (diffuse >> shift) & 255);
        out |= v << shift;
    }
    const uint32_t a1 = Pick(s.nAlphaArg1, texel, diffuse, s.dwTextureFactor) >> 24;
    const uint32_t a2 = Pick(s.nAlphaArg2, texel, diffuse, s.dwTextureFactor) >> 24;
    return out | (ChannelOp(s.nAlphaOp, a1, a2, fa, diffuse >> 24) << 24);
}

// Source over destination by the source's alpha, both ARGB.
inline uint32_t Blend(uint32_t src, uint32_t dst) {
    const uint32_t a = src >> 24;
    if (a == 255) return src;
    if (a == 0) return dst;
    uint32_t out = 0;
    for (int shift = 0; shift < 32; shift += 8) {
        uint32_t s = (src >> shift) & 255, d = (dst >> shift) & 255;
        out |= ((s * a + d * (255 - a) + 127) / 255) << shift;
    }
    return out;
}

// The stage gives every pixel its texel's colour at full alpha (an opaque copy, whatever the
// texel's own alpha): the texel's colour passes unchanged and the alpha comes from a diffuse 255.
bool IsOpaqueCopy(const StageState& s, uint32_t diffuse);
// Texels of a texture row copied opaque into target pixels px0 .. px0 + n - 1: columns cols[i],
// or cols[0] + i when contiguous.
void CopyOpaqueRow(PixelBuffer& rt, uint8_t* row, int px0, int n, const PixelBuffer& tex,
                   const uint8_t* texRow, const int* cols, bool contiguous);

// Texels of a texture row as ARGB: columns cols[i], or cols[0] + i when contiguous.
void FetchRow(const PixelBuffer& tex, const uint8_t* texRow, const int* cols, bool contiguous,
              int n, uint32_t* out);
// Texels (txs[i], tys[i]) as ARGB, for the pixels marked inside.
void FetchTexels(const PixelBuffer& tex, const int* txs, const int* tys, const uint8_t* inside,
                 int n, uint32_t* out);
// The stage applied in place to n texels (ARGB) under one diffuse colour.
void ShadeRow(const StageState& s, uint32_t diffuse, uint32_t* texels, int n);
// Shaded ARGB values written over target pixels px0 .. px0 + n - 1 (those marked inside; null
// marks all), blended by their alpha when blend is set.
void WriteRow(PixelBuffer& rt, uint8_t* row, int px0, int n, const uint32_t* src,
              const uint8_t* inside, bool blend);

// One shaded value over many pixels (an untextured quad of one colour), its blend prepared once.
class ConstantWriter {
public:
    ConstantWriter(PixelFormat target, uint32_t src, bool blend);
    void Write(uint8_t* row, int px0, int n) const;

private:
    PixelFormat format_;
    int kind_;             // what each pixel gets: nothing, the source, or a blend
    uint32_t raw_ = 0;     // the source in the target's format
    uint16_t srcPart_[4];  // source channel times alpha plus the rounding half (B, G, R, A)
    uint16_t keep_ = 0;    // 255 - alpha: the destination's weight
    uint8_t red_[64], green_[64], blue_[64];  // 16-bit targets: blended channel per raw channel
    uint16_t alphaBit_[2];  // A1R5G5B5: the alpha bit written over each destination bit
};

}  // namespace devrun

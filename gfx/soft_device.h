#pragma once
// The software device of the Direct3D back end: the small subset of a Direct3D 9 device the
// drawing layer uses. It draws pre-transformed textured quads (x, y, z, rhw, diffuse, u, v) with
// point sampling and wrap addressing, one texture stage of colour and alpha operations, and
// source-alpha / inverse-source-alpha blending into a render target of any layer format.
//
// Rasterisation follows the device's rules: pixel centres at integer coordinates (callers shift
// edges by -0.5), top-left fill convention, texel = floor(u * texture width) wrapped.
// Arithmetic is 8 bits per channel: 16-bit pixels are widened with c * 255 / max and narrowed
// with (v * max + 127) / 255, so a widened value always narrows back to itself; products and
// blends round to nearest: (a * b + 127) / 255.
#include <cstdint>

#include "gfx/dd_types.h"
#include "gfx/pixel_buffer.h"

struct StageState {
    int nColorOp = D3DTOP_MODULATE;
    int nColorArg1 = D3DTA_TEXTURE;
    int nColorArg2 = D3DTA_DIFFUSE;
    int nAlphaOp = D3DTOP_SELECTARG1;
    int nAlphaArg1 = D3DTA_TEXTURE;
    int nAlphaArg2 = D3DTA_DIFFUSE;
    uint32_t dwTextureFactor = 0xFFFFFFFF;
};

class SoftDevice {
public:
    bool Create(PixelFormat backBufferFormat, int width, int height);

    PixelBuffer BackBuffer;                  // the device's back buffer
    PixelBuffer* lpRenderTarget = nullptr;   // where quads and clears land
    const PixelBuffer* lpTexture = nullptr;  // texture of stage 0 (null: texel reads white)
    StageState Stage;
    bool bAlphaBlend = true;

    // Loss of the device never happens here; tests reach the restore path through these.
    bool bLost = false;
    bool bResettable = true;

    void SetDefaultStates();
    // Fills the rectangle of the render target (clipped to it) with an ARGB value.
    void Clear(int x, int y, int w, int h, uint32_t argb);
    // Draws the strip (v0, v1, v2), (v1, v3, v2): a quad given top-left, bottom-left, top-right,
    // bottom-right. Axis-aligned quads take a fast path with the same results.
    void DrawQuad(const D3DVERTEX v[4]);
};

// 8-bit ARGB form of a raw pixel of the format, and back.
uint32_t PixelToArgb(PixelFormat format, uint32_t raw);
uint32_t ArgbToPixel(PixelFormat format, uint32_t argb);

// The 8-bit blend table and the blending blits: a picture pulled toward a palette colour
// (DDBltBlend), a half-transparent picture (DDBltAlpha, DDBltHalf) and the Direct3D colour
// change (DDChangeColor). Direct3D draws them as one quad where the device can draw the pair;
// DirectDraw and the other Direct3D cases mix on the CPU.
#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>
#include <vector>

#include "base/report_log.h"
#include "gfx/dd_effect_pixels.h"
#include "gfx/dd_effects.h"
#include "gfx/soft_device.h"
#include "platform/file_io.h"
#include "platform/file_path.h"
#include "platform/text_encoding.h"

uint8_t BlendTable[kBlendTableSize];

namespace {

// Rectangle of i, j such that (x + i, y + j) lies in the destination and (sx + i, sy + j) in the
// source (columns of a mirrored source run leftwards from sx - 1).
struct Span {
    int i0, i1, j0, j1;
};
Span Overlap(const cSurfaceLock& ld, const cSurfaceLock& ls, int x, int y, int w, int h, int sx,
             int sy, bool mirrorX = false, bool mirrorY = false) {
    auto axis = [](int64_t d, int64_t dSize, int64_t s, int64_t sSize, int64_t n, bool mirror,
                   int* lo, int* hi) {
        int64_t a = std::max<int64_t>(0, -d), b = std::min<int64_t>(n, dSize - d);
        if (mirror) {
            // Source index s - 1 - i must lie in 0 .. sSize - 1.
            a = std::max(a, s - sSize);
            b = std::min(b, s);
        } else {
            a = std::max(a, -s);
            b = std::min(b, sSize - s);
        }
        *lo = static_cast<int>(std::clamp<int64_t>(a, 0, n));
        *hi = static_cast<int>(std::clamp<int64_t>(b, *lo, n));
    };
    Span r{};
    axis(x, ld.Width(), sx, ls.Width(), w, mirrorX, &r.i0, &r.i1);
    axis(y, ld.Height(), sy, ls.Height(), h, mirrorY, &r.j0, &r.j1);
    return r;
}

float TextureWidth(const DDSURFACEDATA* sd) {
    return static_cast<float>(sd->nTexWidth > 0 ? sd->nTexWidth : sd->lpDT->lpSurface->width);
}
float TextureHeight(const DDSURFACEDATA* sd) {
    return static_cast<float>(sd->nTexHeight > 0 ? sd->nTexHeight : sd->lpDT->lpSurface->height);
}

void QuadVertices(D3DVERTEX v[4], int x, int y, int w, int h, const DDSURFACEDATA* src, int sx,
                  int sy, int sw, int sh, uint32_t diffuse) {
    const float tw = TextureWidth(src), th = TextureHeight(src);
    const float l = static_cast<float>(x) - 0.5f, t = static_cast<float>(y) - 0.5f;
    const float r = static_cast<float>(x + w) - 0.5f, b = static_cast<float>(y + h) - 0.5f;
    const float u0 = static_cast<float>(sx) / tw, u1 = static_cast<float>(sx + sw) / tw;
    const float v0 = static_cast<float>(sy) / th, v1 = static_cast<float>(sy + sh) / th;
    v[0] = {l, t, 0, 1, diffuse, u0, v0};
    v[1] = {l, b, 0, 1, diffuse, u0, v1};
    v[2] = {r, t, 0, 1, diffuse, u1, v0};
    v[3] = {r, b, 0, 1, diffuse, u1, v1};
}

// Destination and source as the Direct3D blending blits draw them: the source rectangle
// wrapped for mirrored aliases, aliases resolved, the back buffer redirected.
bool PrepareD3D(DDSURFACEDATA** dst, DDSURFACEDATA** src, int* sx, int* sy, int* sw, int* sh) {
    DDWrapTileRect(*src, sx, sy, sw, sh);
    DDResolveAlias(dst);
    DDResolveAlias(src);
    DDRedirectBackBuffer(dst);
    DDRedirectBackBuffer(src);
    return (*dst)->lpDT && (*src)->lpDT && (*dst)->lpDT->lpSurface && (*src)->lpDT->lpSurface;
}

bool DeviceCanDraw(const DDSURFACEDATA* dst, const DDSURFACEDATA* src) {
    return dst->lpDT->bRenderTarget && src->lpDT->nMemoryType != DTMEMORYTYPE_SYSTEM;
}

// p -> table[p * 256 + color] applied `level` times, as one 256-entry map (powers of the step
// are composed by squaring, so a large level costs no more than a small one).
std::array<uint8_t, 256> TableSteps(const uint8_t* table, uint8_t color, int level) {
    std::array<uint8_t, 256> result, step, next;
    for (int p = 0; p < 256; ++p) {
        result[static_cast<size_t>(p)] = static_cast<uint8_t>(p);
        step[static_cast<size_t>(p)] = table[p * 256 + color];
    }
    for (unsigned n = static_cast<unsigned>(level); n != 0; n >>= 1) {
        if (n & 1)
            for (size_t p = 0; p < 256; ++p) result[p] = step[result[p]];
        for (size_t p = 0; p < 256; ++p) next[p] = step[step[p]];
        step = next;
    }
    return result;
}

// c -> (c + k) >> 1 applied `level` times on 0..255; it settles on k or k - 1 within nine
// steps, so more steps change nothing.
int HalveToward(int c, int k, int level) {
    for (int n = std::min(level, 16); n > 0; --n) c = (c + k) >> 1;
    return c;
}

bool BlendDirectDraw(DDSURFACEDATA* dst, int x, int y, int w, int h, DDSURFACEDATA* src, int sx,
                     int sy, bool keyed, const PALETTEENTRY* palette, const uint8_t* table,
                     uint8_t color, int level) {
    cSurfaceLock ld, ls;
    if (!ld.Lock(dst) || !ls.Lock(src)) return false;
    if (w <= 0 || h <= 0) return true;
    const Span s = Overlap(ld, ls, x, y, w, h, sx, sy);
    const int bytes = ld.BytesPerPixel();
    const bool copy = level < 0;
    // Per-value results: palette indices at 8 bits, unscaled channels at 16 and 32 bits.
    std::array<uint8_t, 256> map8{};
    std::vector<uint32_t> lr, lg, lb;
    if (!copy && nDDBpp == 8) {
        map8 = TableSteps(table ? table : BlendTable, color, level);
    } else if (!copy) {
        const fx::Maxima m = fx::LayoutMaxima();
        const PALETTEENTRY& e = palette ? palette[color] : BasePaletteTable[color];
        auto build = [&](std::vector<uint32_t>& lut, int max, int k) {
            lut.resize(static_cast<size_t>(max) + 1);
            for (int c = 0; c <= max; ++c) {
                if (nDDBpp == 16) {
                    lut[static_cast<size_t>(c)] = static_cast<uint32_t>(ScaleFrom255(
                        HalveToward(ScaleTo255(c, max), ScaleTo255(k, max), level), max));
                } else {
                    lut[static_cast<size_t>(c)] = static_cast<uint32_t>(HalveToward(c, k, level));
                }
            }
        };
        build(lr, m.r, e.peRed);
        build(lg, m.g, e.peGreen);
        build(lb, m.b, e.peBlue);
    }
    for (int j = s.j0; j < s.j1; ++j) {
        uint8_t* d = fx::RowOf(ld, y + j);
        const uint8_t* sr = fx::RowOf(ls, sy + j);
        for (int i = s.i0; i < s.i1; ++i) {
            uint32_t p = LoadPixel(sr, sx + i, bytes);
            if (keyed && p == dwDDTransmit) continue;
            if (!copy) {
                if (nDDBpp == 8) {
                    p = map8[p & 255];
                } else if (nDDBpp == 16) {
                    int r, g, b;
                    Split16(p, &r, &g, &b);
                    p = Compose16(static_cast<int>(lr[static_cast<size_t>(r)]),
                                  static_cast<int>(lg[static_cast<size_t>(g)]),
                                  static_cast<int>(lb[static_cast<size_t>(b)]));
                } else {
                    p = (p & 0xFF000000u) | (lr[(p >> 16) & 255] << 16) |
                        (lg[(p >> 8) & 255] << 8) | lb[p & 255];
                }
            }
            StorePixel(d, x + i, bytes, p);
        }
    }
    return true;
}

void BlendCpuD3D(DDSURFACEDATA* dst, int x, int y, int w, int h, DDSURFACEDATA* src, int sx, int sy,
                 int sw, int sh, bool keyed, const PALETTEENTRY& e, int level) {
    cSurfaceLock ld, ls;
    if (!ld.Lock(dst) || !ls.Lock(src)) return;
    if (w <= 0 || h <= 0) return;
    static constexpr int kFactor[5] = {0, 0x80, 0x40, 0x20, 0x10};
    const float a = static_cast<float>(level >= 1 && level <= 4 ? kFactor[level] : 0) / 255.0f;
    const fx::Maxima m = fx::LayoutMaxima();
    const int kr = ScaleFrom255(e.peRed, m.r), kg = ScaleFrom255(e.peGreen, m.g),
              kb = ScaleFrom255(e.peBlue, m.b);
    auto mix = [&](int c, int k, int max) {
        if (level == 1) return (c + k) >> 1;
        return static_cast<int>(static_cast<float>(c) * a + static_cast<float>(k) * (1.0f - a)) &
               max;
    };
    const bool mx = sw < 0, my = sh < 0;
    const Span s = Overlap(ld, ls, x, y, w, h, sx, sy, mx, my);
    const int sBytes = ls.BytesPerPixel(), dBytes = ld.BytesPerPixel();
    for (int j = s.j0; j < s.j1; ++j) {
        uint8_t* d = fx::RowOf(ld, y + j);
        const uint8_t* sr = fx::RowOf(ls, my ? sy - 1 - j : sy + j);
        for (int i = s.i0; i < s.i1; ++i) {
            const uint32_t p = LoadPixel(sr, mx ? sx - 1 - i : sx + i, sBytes);
            if (keyed && IsTransmitPixel(p)) continue;
            int r, g, b;
            fx::SplitRgb(p, &r, &g, &b);
            const uint32_t old = LoadPixel(d, x + i, dBytes);
            StorePixel(d, x + i, dBytes,
                       fx::ComposeRgb(ld, old, mix(r, kr, m.r), mix(g, kg, m.g), mix(b, kb, m.b)));
        }
    }
}

bool AlphaDirectDraw(DDSURFACEDATA* dst, int x, int y, int w, int h, DDSURFACEDATA* src, int sx,
                     int sy, bool keyed, const uint8_t* table) {
    cSurfaceLock ld, ls;
    if (!ld.Lock(dst) || !ls.Lock(src)) return false;
    if (w <= 0 || h <= 0) return true;
    const Span s = Overlap(ld, ls, x, y, w, h, sx, sy);
    const int bytes = ld.BytesPerPixel();
    const fx::Maxima m = fx::LayoutMaxima();
    for (int j = s.j0; j < s.j1; ++j) {
        uint8_t* drow = fx::RowOf(ld, y + j);
        const uint8_t* srow = fx::RowOf(ls, sy + j);
        for (int i = s.i0; i < s.i1; ++i) {
            const uint32_t sp = LoadPixel(srow, sx + i, bytes);
            const uint32_t dp = LoadPixel(drow, x + i, bytes);
            uint32_t out;
            if (nDDBpp == 8) {
                // Index 0 is the transparent index of 8-bit pictures.
                if (keyed && sp == 0) continue;
                out = dp == 0 ? sp : table[dp * 256 + sp];
            } else {
                if (keyed && sp == dwDDTransmit) continue;
                if (nDDBpp == 16) {
                    if (dp == dwDDTransmit) {
                        out = sp;
                    } else {
                        int sr, sg, sb, dr, dg, db;
                        Split16(sp, &sr, &sg, &sb);
                        Split16(dp, &dr, &dg, &db);
                        auto half = [](int a, int b, int max) {
                            return ScaleFrom255((ScaleTo255(a, max) + ScaleTo255(b, max)) >> 1,
                                                max);
                        };
                        out = Compose16(half(dr, sr, m.r), half(dg, sg, m.g), half(db, sb, m.b));
                    }
                } else if (dp == dwDDTransmit) {
                    out = (dp & 0xFF000000u) | (sp & 0xFFFFFFu);
                } else {
                    out = dp & 0xFF000000u;
                    for (int shift = 0; shift < 24; shift += 8)
                        out |= ((((sp >> shift) & 255) + ((dp >> shift) & 255)) >> 1) << shift;
                }
            }
            StorePixel(drow, x + i, bytes, out);
        }
    }
    return true;
}

void AlphaCpuD3D(DDSURFACEDATA* dst, int x, int y, int w, int h, DDSURFACEDATA* src, int sx, int sy,
                 int sw, int sh, bool keyed) {
    cSurfaceLock ld, ls;
    if (!ld.Lock(dst) || !ls.Lock(src)) return;
    if (w <= 0 || h <= 0) return;
    const bool mx = sw < 0, my = sh < 0;
    const Span s = Overlap(ld, ls, x, y, w, h, sx, sy, mx, my);
    const int sBytes = ls.BytesPerPixel(), dBytes = ld.BytesPerPixel();
    const bool toFullScreenBack = nDDBpp == 16 && DDIsFullScreenBackBuffer(ld.Surface());
    const PixelLayout& bl = BackBufferLayout;
    for (int j = s.j0; j < s.j1; ++j) {
        uint8_t* drow = fx::RowOf(ld, y + j);
        const uint8_t* srow = fx::RowOf(ls, my ? sy - 1 - j : sy + j);
        for (int i = s.i0; i < s.i1; ++i) {
            const uint32_t sp = LoadPixel(srow, mx ? sx - 1 - i : sx + i, sBytes);
            if (keyed && IsTransmitPixel(sp)) continue;
            const uint32_t dp = LoadPixel(drow, x + i, dBytes);
            int sr, sg, sb;
            fx::SplitRgb(sp, &sr, &sg, &sb);
            uint32_t out;
            if (toFullScreenBack) {
                // The 565 back buffer: its own channels, the texel's green doubled to six bits.
                const int dr = Channel(dp, bl.nRShift, bl.nRMax);
                const int dg = Channel(dp, bl.nGShift, bl.nGMax);
                const int db = Channel(dp, bl.nBShift, bl.nBMax);
                out = (static_cast<uint32_t>(((sr + dr) >> 1) & bl.nRMax) << bl.nRShift) |
                      (static_cast<uint32_t>((((sg << 1) + dg) >> 1) & bl.nGMax) << bl.nGShift) |
                      (static_cast<uint32_t>(((sb + db) >> 1) & bl.nBMax) << bl.nBShift);
            } else {
                int dr, dg, db;
                fx::SplitRgb(dp, &dr, &dg, &db);
                out = fx::ComposeRgb(ld, dp, (sr + dr) >> 1, (sg + dg) >> 1, (sb + db) >> 1);
            }
            StorePixel(drow, x + i, dBytes, out);
        }
    }
}

}  // namespace

bool DDLoadBlendTable(uint8_t* table, const std::string& file) {
    if (DDIsD3D()) return true;
    if (!table) return false;
    std::FILE* f = platform::OpenGameFileForReading(platform::ResolvePath(file));
    if (!f) return false;
    std::vector<uint8_t> bytes(kBlendTableSize);
    const size_t got = std::fread(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
    // Half a table would mix colours with whatever the last colour set left behind.
    if (got != bytes.size()) {
        WriteGameLogF("%s : %zu of %d bytes", file.c_str(), got, kBlendTableSize);
        return false;
    }
    std::memcpy(table, bytes.data(), bytes.size());
    return true;
}

bool DDBltBlend(DDSURFACEDATA* dst, int x, int y, int w, int h, DDSURFACEDATA* src, int sx, int sy,
                int colorKey, const PALETTEENTRY* palette, const uint8_t* blendTable, uint8_t color,
                int level) {
    if (!dst || !src) return false;
    if (!DDIsD3D()) {
        if (level == 0) return true;
        return BlendDirectDraw(dst, x, y, w, h, src, sx, sy, colorKey == 1, palette, blendTable,
                               color, level);
    }
    if (level <= 0) return true;
    const PALETTEENTRY& e = palette ? palette[color] : BasePaletteTable[color];
    int sw = w, sh = h;
    if (!PrepareD3D(&dst, &src, &sx, &sy, &sw, &sh)) return true;
    if (DeviceCanDraw(dst, src)) {
        static constexpr uint32_t kFactor[5] = {0, 0x80, 0x50, 0x30, 0x10};
        const uint32_t f = level <= 4 ? kFactor[level] : 0;
        const uint32_t factor =
            f << 24 | uint32_t{e.peRed} << 16 | uint32_t{e.peGreen} << 8 | e.peBlue;
        D3DVERTEX v[4];
        QuadVertices(v, x, y, w, h, src, sx, sy, sw, sh, 0xFFFFFFFF);
        DDDrawQuadPass(dst, src, v, D3DTOP_BLENDFACTORALPHA, D3DTA_TEXTURE, D3DTA_TFACTOR,
                       D3DTOP_SELECTARG1, D3DTA_TEXTURE, D3DTA_DIFFUSE, factor);
        return true;
    }
    BlendCpuD3D(dst, x, y, w, h, src, sx, sy, sw, sh, colorKey == 1, e, level);
    return true;
}

bool DDBltAlpha(DDSURFACEDATA* dst, int x, int y, int w, int h, DDSURFACEDATA* src, int sx, int sy,
                int colorKey, const uint8_t* blendTable, int alpha) {
    if (!dst || !src) return false;
    if (!DDIsD3D())
        return AlphaDirectDraw(dst, x, y, w, h, src, sx, sy, colorKey == 1,
                               blendTable ? blendTable : BlendTable);
    int sw = w, sh = h;
    if (!PrepareD3D(&dst, &src, &sx, &sy, &sw, &sh)) return true;
    if (DeviceCanDraw(dst, src)) {
        D3DVERTEX v[4];
        const uint32_t diffuse = static_cast<uint32_t>((255 - alpha) & 0xFF) << 24 | 0xFFFFFFu;
        QuadVertices(v, x, y, w, h, src, sx, sy, sw, sh, diffuse);
        DDDrawQuadPass(dst, src, v, D3DTOP_MODULATE, D3DTA_TEXTURE, D3DTA_DIFFUSE, D3DTOP_MODULATE,
                       D3DTA_TEXTURE, D3DTA_DIFFUSE, lpDevice->Stage.dwTextureFactor);
        // The layer's default alpha stage again: the texture's own alpha.
        lpDevice->Stage.nAlphaOp = D3DTOP_SELECTARG1;
        lpDevice->Stage.nAlphaArg1 = D3DTA_TEXTURE;
        return true;
    }
    AlphaCpuD3D(dst, x, y, w, h, src, sx, sy, sw, sh, colorKey == 1);
    return true;
}

bool DDBltHalf(DDSURFACEDATA* dst, int x, int y, int w, int h, DDSURFACEDATA* src, int sx, int sy,
               int colorKey, const uint8_t* blendTable) {
    return DDBltAlpha(dst, x, y, w, h, src, sx, sy, colorKey, blendTable, 128);
}

int DDChangeColor(DDSURFACEDATA* dst, int x, int y, int w, int h, int alpha, uint8_t red,
                  uint8_t green, uint8_t blue) {
    return DDChangeColorEx(dst, x, y, w, h, dst, alpha, red, green, blue);
}

int DDChangeColorEx(DDSURFACEDATA* dst, int, int, int, int, DDSURFACEDATA* src, int alpha,
                    uint8_t red, uint8_t green, uint8_t blue) {
    if (!DDIsD3D()) {
        WriteGameLog(
            SJ("DDrawでは DDChangeColor(DDSURFACEDATA *lpDstSD,int x,int y,int nWidth,int "
               "nHeight,int nAlpha,BYTE bRed,BYTE bGreen,BYTE bBlue) は未対応"));
        return 1;
    }
    if (!dst || !src) return 1;
    DDResolveAlias(&dst);
    DDResolveAlias(&src);
    DDRedirectBackBuffer(&dst);
    DDRedirectBackBuffer(&src);
    if (!dst->lpDT || !src->lpDT || !src->lpDT->lpSurface) return 1;
    // The device's back buffer is no texture: the quad then shows the colour itself, a tint of
    // the whole screen.
    DDSURFACEDATA* texture = src == &BackBuffer ? nullptr : src;
    const float dw = static_cast<float>(dst->nWidth), dh = static_cast<float>(dst->nHeight);
    const float u1 = texture ? dw / TextureWidth(src) : 1.0f;
    const float v1 = texture ? dh / TextureHeight(src) : 1.0f;
    const uint32_t diffuse = static_cast<uint32_t>((255 - alpha) & 0xFF) << 24 |
                             uint32_t{red} << 16 | uint32_t{green} << 8 | blue;
    const D3DVERTEX v[4] = {{-0.5f, -0.5f, 0, 1, diffuse, 0, 0},
                            {-0.5f, dh - 0.5f, 0, 1, diffuse, 0, v1},
                            {dw - 0.5f, -0.5f, 0, 1, diffuse, u1, 0},
                            {dw - 0.5f, dh - 0.5f, 0, 1, diffuse, u1, v1}};
    DDDrawQuadPass(dst, texture, v, D3DTOP_MODULATE, D3DTA_TEXTURE, D3DTA_DIFFUSE, D3DTOP_MODULATE,
                   D3DTA_TEXTURE, D3DTA_DIFFUSE, lpDevice->Stage.dwTextureFactor);
    return 1;
}

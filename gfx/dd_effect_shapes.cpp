// The disc (row or band blits in one sprite batch), the lens (per pixel on the CPU) and the
// rotation (one turned quad on the device, 10-bit fixed-point inverse mapping elsewhere).
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>

#include "gfx/dd_effect_pixels.h"
#include "gfx/dd_effects.h"
#include "gfx/dd_internal.h"
#include "gfx/soft_device.h"

namespace {

int64_t ISqrt(int64_t v) {
    if (v <= 0) return 0;
    int64_t r = static_cast<int64_t>(std::sqrt(static_cast<double>(v)));
    while (r > 0 && r * r > v) --r;
    while ((r + 1) * (r + 1) <= v) ++r;
    return r;
}

// Half width of the disc's row dy: trunc(sqrt(r * r - dy * dy)), r itself drawn as r - 1. A row
// outside the disc (a band taller than the box can put its middle there) has no width.
int64_t RowHalfWidth(int64_t r, int64_t dy) {
    const int64_t s = ISqrt(r * r - dy * dy);
    return s == r ? r - 1 : s;
}

}  // namespace

void DDCircleBlt(DDSURFACEDATA* dst, int cx, int cy, int halfWidth, int halfHeight, int radius,
                 int bandHeight, DDSURFACEDATA* src, int scx, int scy, int colorKey) {
    if (radius <= 0 || bandHeight <= 0 || !dst || !src) return;
    DDResolveAlias(&dst);
    DDResolveAlias(&src);
    const int64_t r = radius, band = bandHeight, hh = halfHeight;
    const int64_t left = std::max<int64_t>(0, int64_t{scx} - halfWidth);
    const int64_t right = std::min<int64_t>(int64_t{scx} + halfWidth, src->nWidth);
    const int64_t dstHeight = dst->nHeight;
    auto blit = [&](int64_t top, int64_t rows) {
        // Only the rows on the destination are handed on (the blit would cut the rest).
        const int64_t d0 = int64_t{cy} + top, d1 = d0 + rows;
        const int64_t c0 = std::max<int64_t>(d0, 0), c1 = std::min(d1, dstHeight);
        if (c0 >= c1) return;
        const int64_t s = RowHalfWidth(r, top + (rows >> 1));
        int64_t start = scx - s, width = 2 * s, shift = 0;
        if (start < left) {
            shift = left - start;
            start = left;
            width -= shift;
        }
        if (start + width > right) width = right - start;
        if (width <= 0) return;
        DDBlt(dst, static_cast<int>(cx - s + shift), static_cast<int>(c0), static_cast<int>(width),
              static_cast<int>(c1 - c0), src, static_cast<int>(start),
              static_cast<int>(scy + top + (c0 - d0)), colorKey);
    };
    // Rows outside the destination draw nothing; the loops start and stop at its edges so a
    // huge radius costs no more than the screen.
    const int64_t dstTop = -int64_t{cy}, dstBottom = int64_t{dst->nHeight} - cy;
    DDBeginSpriteBatch(0);
    if (band == 1) {
        const int64_t first = std::min({r - 1, hh - 1, dstBottom - 1});
        const int64_t last = std::max({-r, -hh, dstTop});
        for (int64_t dy = first; dy >= last; --dy) blit(dy, 1);
    } else {
        // Bands from the bottom of the disc upwards: r - B, r - 2B, ... while top >= -r. Bands
        // below the box are skipped; the first whole band below the destination is jumped to.
        int64_t top = r - band;
        if (top >= hh) top -= ((top - hh) / band + 1) * band;
        bool crossed = top + band > hh;
        if (!crossed && top >= dstBottom) top -= ((top - dstBottom) / band + 1) * band;
        for (; top >= -r; top -= band) {
            if (top >= hh) continue;
            if (top + band <= -hh) break;
            if (top + band > hh)
                top = hh - band;
            else if (top < -hh)
                top = -hh;
            blit(top, band);
            if (top + band <= dstTop && -hh + band <= dstTop) break;
            if (crossed) {
                crossed = false;
                const int64_t next = top - band;
                if (next >= dstBottom) top -= ((next - dstBottom) / band + 1) * band;
            }
        }
    }
    DDFlushSpriteBatch();
}

bool DDBltLens(DDSURFACEDATA* dst, int cx, int cy, int radius, int depth, DDSURFACEDATA* src,
               int scx, int scy, int colorKey, int clear) {
    if (radius < 0 || depth < 0) return false;
    const int64_t r = radius, d = depth;
    const int64_t L = ISqrt(r * r + d * d);
    if (L <= d) return false;
    const int64_t K = L * L;
    cSurfaceLock ld, ls;
    if (!ld.Lock(dst) || !ls.Lock(src)) return true;
    const bool d3d = DDIsD3D();
    const bool keyed = colorKey == 1;
    const bool clearing = d3d && nDDBpp == 32 && clear != 0;
    const bool toFullScreenBack = d3d && nDDBpp == 16 && DDIsFullScreenBackBuffer(ld.Surface());
    const int dBytes = ld.BytesPerPixel(), sBytes = ls.BytesPerPixel();
    // Only the part of the square inside the destination is visited.
    const int64_t dy0 = std::max<int64_t>(-r, -int64_t{cy});
    const int64_t dy1 = std::min<int64_t>(r, int64_t{ld.Height()} - 1 - cy);
    const int64_t dx0 = std::max<int64_t>(-r, -int64_t{cx});
    const int64_t dx1 = std::min<int64_t>(r, int64_t{ld.Width()} - 1 - cx);
    for (int64_t dy = dy0; dy <= dy1; ++dy) {
        uint8_t* row = fx::RowOf(ld, static_cast<int>(cy + dy));
        for (int64_t dx = dx0; dx <= dx1; ++dx) {
            const int px = static_cast<int>(cx + dx);
            const int64_t rr = dx * dx + dy * dy;
            if (rr > r * r) {
                if (clearing) StorePixel(row, px, dBytes, 0);
                continue;
            }
            const double q = std::sqrt(static_cast<double>(K - rr));
            int64_t ox = dx, oy = dy;
            if (q != 0) {
                ox = static_cast<int64_t>(static_cast<double>(dx * d) / q + 0.5);
                oy = static_cast<int64_t>(static_cast<double>(dy * d) / q + 0.5);
            }
            const int64_t spx = scx + ox, spy = scy + oy;
            if (!fx::Inside(ls, spx, spy)) {
                if (clearing) StorePixel(row, px, dBytes, 0);
                continue;
            }
            const uint32_t p =
                LoadPixel(fx::RowOf(ls, static_cast<int>(spy)), static_cast<int>(spx), sBytes);
            if (!d3d) {
                if (p != dwDDTransmit) StorePixel(row, px, dBytes, p);
            } else if (nDDBpp == 16) {
                if (keyed && IsTransmitPixel(p)) continue;
                uint32_t out = p;
                if (toFullScreenBack) {
                    int cr, cg, cb;
                    Split16(p, &cr, &cg, &cb);
                    out = Compose16For(ld.Surface(), cr, cg, cb);
                }
                StorePixel(row, px, dBytes, out);
            } else if (clearing) {
                StorePixel(row, px, dBytes, (p >> 24) == 0 ? 0 : p);
            } else if ((p >> 24) != 0) {
                StorePixel(row, px, dBytes, p);
            }
        }
    }
    return true;
}

namespace {

// The CPU rotation: every pixel of the turned rectangle's box (widened by 2) is mapped back into
// the source with 10-bit fixed-point sine and cosine.
bool RotateCpu(DDSURFACEDATA* dst, int x, int y, int w, int h, int px, int py, int angle,
               DDSURFACEDATA* src, int sx, int sy, bool keyed, bool mirrorX = false,
               bool mirrorY = false) {
    cSurfaceLock ld, ls;
    if (!ld.Lock(dst) || !ls.Lock(src)) return false;
    if (w <= 0 || h <= 0) return true;
    const double rad = angle * std::numbers::pi / 180.0;
    const int64_t Sf = static_cast<int64_t>(std::sin(rad) * 1024);
    const int64_t Cf = static_cast<int64_t>(std::cos(rad) * 1024);
    const int64_t Si = static_cast<int64_t>(std::sin(-rad) * 1024);
    const int64_t Ci = static_cast<int64_t>(std::cos(-rad) * 1024);
    int64_t minX = INT64_MAX, maxX = INT64_MIN, minY = INT64_MAX, maxY = INT64_MIN;
    const int64_t corners[4][2] = {{0, 0}, {w - 1, 0}, {0, h - 1}, {w - 1, h - 1}};
    for (const auto& c : corners) {
        const int64_t dx = c[0] - px, dy = c[1] - py;
        const int64_t tx = ((dx * Cf - dy * Sf) >> 10) + px;
        const int64_t ty = ((dx * Sf + dy * Cf) >> 10) + py;
        minX = std::min(minX, tx);
        maxX = std::max(maxX, tx);
        minY = std::min(minY, ty);
        maxY = std::max(maxY, ty);
    }
    // Box rows and columns whose destination pixel (x + xx - px, y + yy - py) is on the surface.
    const int64_t offX = int64_t{x} - px, offY = int64_t{y} - py;
    const int64_t xx0 = std::max(minX - 2, -offX), xx1 = std::min(maxX + 2, ld.Width() - offX);
    const int64_t yy0 = std::max(minY - 2, -offY), yy1 = std::min(maxY + 2, ld.Height() - offY);
    const uint32_t transmit = DDIsD3D() ? DDTransmitFor(ls.Surface()) : dwDDTransmit;
    const int dBytes = ld.BytesPerPixel(), sBytes = ls.BytesPerPixel();
    const int64_t sW = ls.Width(), sH = ls.Height();
    for (int64_t yy = yy0; yy < yy1; ++yy) {
        uint8_t* row = fx::RowOf(ld, static_cast<int>(yy + offY));
        const int64_t ry = yy - py;
        for (int64_t xx = xx0; xx < xx1; ++xx) {
            const int64_t rx = xx - px;
            const int64_t u = ((rx * Ci - ry * Si) >> 10) + px;
            const int64_t v = ((ry * Ci + rx * Si) >> 10) + py;
            if (u < 0 || u >= w || v < 0 || v >= h) continue;
            // A mirrored source (negative wrapped size) runs leftwards / upwards from sx, sy.
            const int64_t su = mirrorX ? sx - 1 - u : sx + u;
            const int64_t sv = mirrorY ? sy - 1 - v : sy + v;
            if (su < 0 || sv < 0 || su >= sW || sv >= sH) continue;
            const uint32_t p =
                LoadPixel(fx::RowOf(ls, static_cast<int>(sv)), static_cast<int>(su), sBytes);
            if (keyed && p == transmit) continue;
            StorePixel(row, static_cast<int>(xx + offX), dBytes, p);
        }
    }
    return true;
}

}  // namespace

bool DDBltRotate(DDSURFACEDATA* dst, int x, int y, int w, int h, int pivotX, int pivotY, int angle,
                 DDSURFACEDATA* src, int sx, int sy, int colorKey) {
    if (!DDIsD3D()) {
        if (!dst || !src) return false;
        return RotateCpu(dst, x, y, w, h, pivotX, pivotY, angle, src, sx, sy, colorKey == 1);
    }
    if (!dst || !src) return true;
    int sw = w, sh = h;
    DDWrapTileRect(src, &sx, &sy, &sw, &sh);
    DDResolveAlias(&dst);
    DDResolveAlias(&src);
    DDRedirectBackBuffer(&dst);
    DDRedirectBackBuffer(&src);
    if (!dst->lpDT || !src->lpDT || !src->lpDT->lpSurface) return true;
    if (!(dst->lpDT->bRenderTarget && src->lpDT->nMemoryType != DTMEMORYTYPE_SYSTEM)) {
        return RotateCpu(dst, x, y, w, h, pivotX, pivotY, angle, src, sx, sy, colorKey == 1, sw < 0,
                         sh < 0);
    }
    const float rad = static_cast<float>(angle) * static_cast<float>(std::numbers::pi) / 180.0f;
    const float c = std::cos(rad), s = std::sin(rad);
    const float tw =
        static_cast<float>(src->nTexWidth > 0 ? src->nTexWidth : src->lpDT->lpSurface->width);
    const float th =
        static_cast<float>(src->nTexHeight > 0 ? src->nTexHeight : src->lpDT->lpSurface->height);
    const float u0 = static_cast<float>(sx) / tw, u1 = static_cast<float>(sx + sw) / tw;
    const float v0 = static_cast<float>(sy) / th, v1 = static_cast<float>(sy + sh) / th;
    const float fx0 = static_cast<float>(-pivotX), fx1 = static_cast<float>(w - pivotX);
    const float fy0 = static_cast<float>(-pivotY), fy1 = static_cast<float>(h - pivotY);
    const float ox = static_cast<float>(x) - 0.5f, oy = static_cast<float>(y) - 0.5f;
    const uint32_t diffuse = lpDTCon->dwDrawColor;
    auto corner = [&](float dx, float dy, float u, float v) {
        return D3DVERTEX{ox + dx * c - dy * s, oy + dx * s + dy * c, 0, 1, diffuse, u, v};
    };
    const D3DVERTEX v[4] = {corner(fx0, fy0, u0, v0), corner(fx0, fy1, u0, v1),
                            corner(fx1, fy0, u1, v0), corner(fx1, fy1, u1, v1)};
    DDDrawQuadPass(dst, src, v, lpDTCon->nColorOp, D3DTA_TEXTURE, D3DTA_DIFFUSE, lpDTCon->nAlphaOp,
                   D3DTA_TEXTURE, D3DTA_DIFFUSE, lpDevice->Stage.dwTextureFactor);
    return true;
}

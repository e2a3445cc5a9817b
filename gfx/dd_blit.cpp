// Blits: clipping, the DirectDraw copy, and the two Direct3D paths (device quad, CPU copy).
#include <algorithm>
#include <cstring>
#include <vector>

#include "gfx/dd.h"
#include "gfx/dd_batch.h"
#include "gfx/dd_internal.h"
#include "gfx/soft_device.h"
#include "gfx/span_ops.h"
#include "gfx/surface_lock.h"

namespace {

constexpr int DDERR_GENERIC = 0x80004005;
constexpr int DDERR_NOCOLORKEY = static_cast<int>(0x887600D7);
constexpr int DDERR_SURFACELOST = static_cast<int>(0x887601C2);

inline int64_t Abs64(int64_t v) {
    return v < 0 ? -v : v;
}

// Same-size clipping of one axis against the source and the destination. Both sides of both
// surfaces are cut, and the destination moves with the source, so no row is ever overrun.
void ClipSameSize(int* x, int* sx, int* sw, int srcSize, int dstSize) {
    if (*sx < 0) {
        *x -= *sx;
        *sw += *sx;
        *sx = 0;
    }
    if (*sx + *sw > srcSize) *sw = srcSize - *sx;
    if (*x < 0) {
        *sx -= *x;
        *sw += *x;
        *x = 0;
    }
    if (*x + *sw > dstSize) *sw = dstSize - *x;
}

// Scaled clipping of one axis: the source is clamped to its surface (a mirrored side runs
// leftwards from sx) and the destination edge moves by the same fraction; DirectDraw also cuts
// the destination to its surface.
bool ClipScaled(int* x, int* w, int* sx, int* sw, int srcSize, int dstSize, bool clipDestination) {
    const int64_t given = *sw;
    const int64_t sign = given < 0 ? -1 : 1;
    int64_t lo = std::min<int64_t>(*sx, int64_t{*sx} + given),
            hi = std::max<int64_t>(*sx, int64_t{*sx} + given);
    const int64_t cutLo = std::max<int64_t>(0, -lo), cutHi = std::max<int64_t>(0, hi - srcSize);
    lo += cutLo;
    hi -= cutHi;
    if (hi <= lo) return false;
    const int64_t absGiven = Abs64(given);
    const int64_t cutLeft = sign > 0 ? cutLo : cutHi, cutRight = sign > 0 ? cutHi : cutLo;
    int64_t dx0 = cutLeft * *w / absGiven, dx1 = cutRight * *w / absGiven;
    int64_t nx = *x + dx0, nw = *w - dx0 - dx1;
    int64_t nsx = sign > 0 ? lo : hi, nsw = (hi - lo) * sign;
    if (clipDestination && nw > 0) {
        if (nx < 0) {
            const int64_t removeSrc = (-nx) * Abs64(nsw) / nw;
            nw += nx;
            nx = 0;
            nsx += removeSrc * sign;
            nsw -= removeSrc * sign;
        }
        if (nw > 0 && nx + nw > dstSize) {
            const int64_t cut = nx + nw - dstSize;
            const int64_t cutSrc = cut * Abs64(nsw) / nw;
            nw = dstSize - nx;
            nsw -= cutSrc * sign;
        }
    }
    *x = static_cast<int>(nx);
    *w = static_cast<int>(nw);
    *sx = static_cast<int>(nsx);
    *sw = static_cast<int>(nsw);
    return nw > 0 && nsw != 0 && (nsw < 0) == (given < 0);
}

bool IsLost(DDSURFACEDATA* sd) {
    return sd && sd->lpDDS && sd->lpDDS->bLostSurface;
}

// The DirectDraw blit: nearest sampling, exact colour-key compare, every access inside both
// buffers.
void RawBlt(PixelBuffer* dst, int x, int y, int w, int h, const PixelBuffer* srcIn, int sx, int sy,
            int sw, int sh, bool keyed, uint32_t key) {
    if (w <= 0 || h <= 0 || sw <= 0 || sh <= 0) return;
    PixelBuffer temp;
    const PixelBuffer* src = srcIn;
    if (srcIn == dst) {
        temp = *srcIn;
        src = &temp;
    }
    const int bpp = dst->bytesPerPixel;
    if (sw == w && sh == h) {
        // Same size: the columns inside both buffers are found once, then whole rows go.
        const int i0 = std::max({0, -x, -sx}), i1 = std::min({w, dst->width - x, src->width - sx});
        if (i1 <= i0) return;
        const size_t n = static_cast<size_t>(i1 - i0);
        for (int j = 0; j < h; ++j) {
            const int dy = y + j, srow = sy + j;
            if (dy < 0 || dy >= dst->height || srow < 0 || srow >= src->height) continue;
            uint8_t* d = dst->Row(dy) + (x + i0) * bpp;
            const uint8_t* s = src->Row(srow) + (sx + i0) * bpp;
            if (!keyed) {
                std::memcpy(d, s, n * static_cast<size_t>(bpp));
            } else if (bpp == 1) {
                span::KeyedCopy8(d, s, n, static_cast<uint8_t>(key));
            } else if (bpp == 2) {
                span::KeyedCopy16(d, s, n, static_cast<uint16_t>(key));
            } else {
                span::KeyedCopy32(d, s, n, key);
            }
        }
        return;
    }
    for (int j = 0; j < h; ++j) {
        const int dy = y + j;
        if (dy < 0 || dy >= dst->height) continue;
        const int srow = sy + static_cast<int>(static_cast<int64_t>(j) * sh / h);
        if (srow < 0 || srow >= src->height) continue;
        uint8_t* drow = dst->Row(dy);
        const uint8_t* srowp = src->Row(srow);
        for (int i = 0; i < w; ++i) {
            const int dx = x + i;
            if (dx < 0 || dx >= dst->width) continue;
            const int scol = sx + static_cast<int>(static_cast<int64_t>(i) * sw / w);
            if (scol < 0 || scol >= src->width) continue;
            uint32_t v = 0;
            std::memcpy(&v, srowp + scol * bpp, static_cast<size_t>(bpp));
            if (!keyed || v != key) std::memcpy(drow + dx * bpp, &v, static_cast<size_t>(bpp));
        }
    }
}

int DirectDrawBlt(DDSURFACEDATA* dst, int x, int y, int w, int h, DDSURFACEDATA* src, int sx,
                  int sy, int sw, int sh, int flags) {
    if (!DDClipBlt(dst, &x, &y, &w, &h, src, &sx, &sy, &sw, &sh)) return 0;
    if (IsLost(dst) || IsLost(src)) return DDERR_SURFACELOST;
    PixelBuffer* d = DDSurfacePixels(dst);
    PixelBuffer* s = DDSurfacePixels(src);
    if (!d || !s) return DDERR_GENERIC;
    if (flags == 1 && !src->lpDDS->bHasColorKey) return DDERR_NOCOLORKEY;
    RawBlt(d, x, y, w, h, s, sx, sy, sw, sh, flags == 1, src->lpDDS->dwColorKey);
    return 0;
}

// The CPU copy of the Direct3D back end: system-memory sources and non-render-target
// destinations.
void CpuBlt(DDSURFACEDATA* dst, int x, int y, int w, int h, DDSURFACEDATA* src, int sx, int sy,
            int sw, int sh, int flags) {
    if (w <= 0 || h <= 0 || sw == 0 || sh == 0) return;
    cSurfaceLock ld, ls;
    if (!ld.Lock(dst) || !ls.Lock(src)) return;
    const bool toFullScreenBack = nDDBpp == 16 && DDIsFullScreenBackBuffer(ld.Surface());
    const PixelLayout& sl = SurfaceLayout;
    const PixelLayout& bl = BackBufferLayout;
    const int sWidth = ls.Buffer()->width, sHeight = ls.Buffer()->height;
    // Only the rows and columns inside the destination are walked: a stretch far larger than
    // the screen costs what it shows.
    const int64_t j0 = std::max<int64_t>(0, -int64_t{y});
    const int64_t j1 = std::min<int64_t>(h, int64_t{ld.Height()} - y);
    const int64_t i0 = std::max<int64_t>(0, -int64_t{x});
    const int64_t i1 = std::min<int64_t>(w, int64_t{ld.Width()} - x);
    for (int64_t j = j0; j < j1; ++j) {
        const int dy = static_cast<int>(y + j);
        const int64_t offY = j * Abs64(sh) / h;
        const int srow = static_cast<int>(sh > 0 ? sy + offY : sy - 1 - offY);
        if (srow < 0 || srow >= sHeight) continue;
        for (int64_t i = i0; i < i1; ++i) {
            const int dx = static_cast<int>(x + i);
            const int64_t offX = i * Abs64(sw) / w;
            const int scol = static_cast<int>(sw > 0 ? sx + offX : sx - 1 - offX);
            if (scol < 0 || scol >= sWidth) continue;
            uint32_t p = ls.Get(scol, srow);
            if (flags == 1) {
                if (nDDBpp == 16 ? ((p >> 8) & (0x80 | 0x20)) == 0 : p < 0x1000000u) continue;
            }
            if (toFullScreenBack) {
                const uint32_t r = (p >> sl.nRShift) & static_cast<uint32_t>(sl.nRMax);
                const uint32_t g = (p >> sl.nGShift) & static_cast<uint32_t>(sl.nGMax);
                const uint32_t b = (p >> sl.nBShift) & static_cast<uint32_t>(sl.nBMax);
                p = (r << bl.nRShift) |
                    (((g << 1) & static_cast<uint32_t>(bl.nGMax)) << bl.nGShift) |
                    (b << bl.nBShift);
            }
            ld.Set(dx, dy, p);
        }
    }
}

}  // namespace

void DDResolveAlias(DDSURFACEDATA** sd) {
    if (DDIsD3D() && sd && *sd && (*sd)->lpAlias) *sd = (*sd)->lpAlias;
}

void DDWrapTileRect(DDSURFACEDATA* src, int* sx, int* sy, int* sw, int* sh) {
    if (!DDIsD3D() || !src || !src->lpAlias) return;
    auto wrap = [](int cell, int* s, int* size) {
        if (cell <= 0 || *size <= 0) return;
        if (*size == cell) {
            *s += cell;
            *size = -*size;
        } else if (*size < cell) {
            const int m = ((*s % cell) + cell) % cell;
            *s = *s + cell - 2 * m;
            *size = -*size;
        }
    };
    wrap(src->nMirrorWidth, sx, sw);
    wrap(src->nMirrorHeight, sy, sh);
}

int DDClipBlt(DDSURFACEDATA* dst, int* x, int* y, int* w, int* h, DDSURFACEDATA* src, int* sx,
              int* sy, int* sw, int* sh) {
    if (!dst || !src) return 0;
    if (*w <= 0 || *h <= 0 || *sw == 0 || *sh == 0) return 0;
    // DirectDraw has no mirrored rectangles.
    if (!DDIsD3D() && (*sw < 0 || *sh < 0)) return 0;
    const int srcW = src->nWidth, srcH = src->nHeight, dstW = dst->nWidth, dstH = dst->nHeight;
    if (*sw == *w && *sh == *h) {
        ClipSameSize(x, sx, sw, srcW, dstW);
        ClipSameSize(y, sy, sh, srcH, dstH);
        *w = *sw;
        *h = *sh;
        return *w > 0 && *h > 0;
    }
    const bool clipDst = !DDIsD3D();
    if (!ClipScaled(x, w, sx, sw, srcW, dstW, clipDst)) return 0;
    if (!ClipScaled(y, h, sy, sh, srcH, dstH, clipDst)) return 0;
    return *w > 0 && *h > 0;
}

int DDBlt(DDSURFACEDATA* dst, int x, int y, int w, int h, DDSURFACEDATA* src, int sx, int sy,
          int flags) {
    if (DDIsD3D()) return DDBltCore(dst, x, y, w, h, src, sx, sy, w, h, flags);
    return DirectDrawBlt(dst, x, y, w, h, src, sx, sy, w, h, flags);
}

int DDBltCore(DDSURFACEDATA* dst, int x, int y, int w, int h, DDSURFACEDATA* src, int sx, int sy,
              int sw, int sh, int flags) {
    if (!dst || !src) return DDERR_GENERIC;
    if (!DDIsD3D()) return DirectDrawBlt(dst, x, y, w, h, src, sx, sy, sw, sh, flags);

    DDWrapTileRect(src, &sx, &sy, &sw, &sh);
    DDResolveAlias(&dst);
    DDResolveAlias(&src);
    if (lpDTCon->bCopyingVirtual) {
        dst = &BackBuffer;
        src = &VirBackBuffer;
    } else {
        DDRedirectBackBuffer(&dst);
        DDRedirectBackBuffer(&src);
    }
    if (!dst->lpDT || !src->lpDT || !dst->lpDT->lpSurface || !src->lpDT->lpSurface)
        return DDERR_GENERIC;
    if (dst->lpDT->bRenderTarget && src->lpDT->nMemoryType != DTMEMORYTYPE_SYSTEM) {
        if (!DDClipBlt(dst, &x, &y, &w, &h, src, &sx, &sy, &sw, &sh)) return 0;
        if (DDSpriteBatchActive()) {
            DDAppendSprite(dst, x, y, w, h, src, sx, sy, sw, sh, flags);
            return 0;
        }
        DDDrawSpriteQuad(dst, x, y, w, h, src, sx, sy, sw, sh, flags, lpDTCon->dwDrawColor,
                         lpDTCon->nColorOp, lpDTCon->nAlphaOp);
        return 0;
    }
    CpuBlt(dst, x, y, w, h, src, sx, sy, sw, sh, flags);
    return 0;
}

int DDBltOp(DDSURFACEDATA* dst, int x, int y, int w, int h, DDSURFACEDATA* src, int sx, int sy,
            int flags, const DDBLTOPS* ops) {
    if (DDIsD3D()) return DDBltWithOps(dst, x, y, w, h, src, sx, sy, w, h, flags, ops);
    return DDBlt(dst, x, y, w, h, src, sx, sy, flags);
}

int DDBltWithOps(DDSURFACEDATA* dst, int x, int y, int w, int h, DDSURFACEDATA* src, int sx, int sy,
                 int sw, int sh, int flags, const DDBLTOPS* ops) {
    if (!DDIsD3D() || !ops) return DDBltCore(dst, x, y, w, h, src, sx, sy, sw, sh, flags);
    DDSetDrawColor(ops->dwDrawColor);
    DDSetColorOp(ops->nColorOp);
    const int result = DDBltCore(dst, x, y, w, h, src, sx, sy, sw, sh, flags);
    DDResetDrawColor();
    DDResetColorOp();
    return result;
}

void DDSetDrawColor(uint32_t argb) {
    if (DDIsD3D()) lpDTCon->dwDrawColor = argb;
}
void DDResetDrawColor() {
    DDSetDrawColor(0xFFFFFFFF);
}
void DDSetColorOp(int op) {
    if (DDIsD3D()) lpDTCon->nColorOp = op;
}
void DDResetColorOp() {
    DDSetColorOp(D3DTOP_MODULATE);
}
void DDSetAlphaOp(int op) {
    if (DDIsD3D()) lpDTCon->nAlphaOp = op;
}
void DDResetAlphaOp() {
    DDSetAlphaOp(D3DTOP_SELECTARG1);
}

int DDBeginScene() {
    if (!DDIsD3D()) return 0;
    lpDTCon->bSceneOpen = 1;
    return 1;
}

void DDEndScene() {
    if (DDIsD3D()) lpDTCon->bSceneOpen = 0;
}

int DDSetRenderTarget(int, DDSURFACEDATA* sd) {
    if (!DDIsD3D() || !lpDevice || !sd || !sd->lpDT || !sd->lpDT->bRenderTarget ||
        !sd->lpDT->lpSurface)
        return 0;
    lpDevice->lpRenderTarget = sd->lpDT->lpSurface;
    return 1;
}

void DDRestoreRenderTarget() {
    if (!DDIsD3D() || !lpDevice) return;
    DDSURFACEDATA* target = lpDTCon->lpRestoreTarget;
    if (target && target->lpDT && target->lpDT->lpSurface)
        lpDevice->lpRenderTarget = target->lpDT->lpSurface;
}

bool DDIsFullScreenBackBuffer(const DDSURFACEDATA* sd) {
    return sd == &BackBuffer && nDDWindowMode == 0;
}

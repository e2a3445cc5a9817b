// Fills, the fill batch, the sprite batch and the Direct3D quad pass.
#include <algorithm>
#include <vector>

#include "base/report_log.h"
#include "gfx/dd.h"
#include "gfx/dd_batch.h"
#include "gfx/dd_internal.h"
#include "gfx/soft_device.h"
#include "gfx/surface_lock.h"

void DDFillPixels(PixelBuffer& p, int x0, int y0, int x1, int y1, uint32_t value) {
    if (x1 <= x0) return;
    for (int y = y0; y < y1; ++y) {
        uint8_t* row = p.Row(y);
        switch (p.bytesPerPixel) {
            case 1:
                std::fill(row + x0, row + x1, static_cast<uint8_t>(value));
                break;
            case 2: {
                uint16_t* words = reinterpret_cast<uint16_t*>(row);
                std::fill(words + x0, words + x1, static_cast<uint16_t>(value));
                break;
            }
            default: {
                uint32_t* words = reinterpret_cast<uint32_t*>(row);
                std::fill(words + x0, words + x1, value);
                break;
            }
        }
    }
}

namespace {

struct QuadRecord {
    DDSURFACEDATA* lpSurface;
    int x, y, w, h;
    uint32_t dwColor;
};

struct SpriteRecord {
    int64_t nKey;
    DDSURFACEDATA* lpDst;
    DDSURFACEDATA* lpSrc;
    int x, y, w, h, sx, sy, sw, sh, flags;
    uint32_t dwDrawColor;
    int nColorOp, nAlphaOp;
    int nSpare;
};

struct {
    bool bActive = false;
    bool bSort = false;
    std::vector<SpriteRecord> records;
    std::vector<std::pair<DDSURFACEDATA*, int>> keys;
    int nSequence = 0;
} g_sprites;

struct {
    bool bActive = false;
    std::vector<QuadRecord> records;
} g_quads;

int KeyOf(DDSURFACEDATA* src) {
    for (const auto& [surface, key] : g_sprites.keys)
        if (surface == src) return key;
    return -1;
}

void MakeQuad(D3DVERTEX v[4], int x, int y, int w, int h, float u0, float v0, float u1, float v1,
              uint32_t color) {
    const float l = static_cast<float>(x) - 0.5f, t = static_cast<float>(y) - 0.5f;
    // The far edges summed in 64 bits: a stretch as large as an int reaches past one.
    const float r = static_cast<float>(int64_t{x} + w) - 0.5f;
    const float b = static_cast<float>(int64_t{y} + h) - 0.5f;
    v[0] = {l, t, 0, 1, color, u0, v0};
    v[1] = {l, b, 0, 1, color, u0, v1};
    v[2] = {r, t, 0, 1, color, u1, v0};
    v[3] = {r, b, 0, 1, color, u1, v1};
}

void SetStage(int colorOp, int colorArg1, int colorArg2, int alphaOp, int alphaArg1, int alphaArg2,
              uint32_t factor) {
    StageState& s = lpDevice->Stage;
    s.nColorOp = colorOp;
    s.nColorArg1 = colorArg1;
    s.nColorArg2 = colorArg2;
    s.nAlphaOp = alphaOp;
    s.nAlphaArg1 = alphaArg1;
    s.nAlphaArg2 = alphaArg2;
    s.dwTextureFactor = factor;
}

// A coloured quad on a render target: colour and alpha from the texture factor.
void DrawColorQuad(DDSURFACEDATA* sd, int x, int y, int w, int h, uint32_t argb, bool fromDiffuse) {
    if (!DDBeginScene() || !DDSetRenderTarget(0, sd)) return;
    D3DVERTEX v[4];
    MakeQuad(v, x, y, w, h, 0, 0, 1, 1, fromDiffuse ? argb : 0xFFFFFFFF);
    lpDevice->lpTexture = nullptr;
    if (fromDiffuse) {
        SetStage(D3DTOP_SELECTARG2, D3DTA_TEXTURE, D3DTA_DIFFUSE, D3DTOP_DISABLE, D3DTA_TEXTURE,
                 D3DTA_DIFFUSE, argb);
    } else {
        SetStage(D3DTOP_SELECTARG2, D3DTA_TEXTURE, D3DTA_TFACTOR, D3DTOP_SELECTARG2, D3DTA_TEXTURE,
                 D3DTA_TFACTOR, argb);
    }
    lpDevice->DrawQuad(v);
    DDRestoreRenderTarget();
}

PixelBuffer* TargetPixels(DDSURFACEDATA** sd) {
    DDResolveAlias(sd);
    DDRedirectBackBuffer(sd);
    DDSURFACEDATA* s = *sd;
    return s && s->lpDT ? s->lpDT->lpSurface : nullptr;
}

}  // namespace

void DDResetBatches() {
    g_sprites.bActive = false;
    g_sprites.records.clear();
    g_sprites.keys.clear();
    g_sprites.nSequence = 0;
    g_quads.bActive = false;
    g_quads.records.clear();
}

bool DDSpriteBatchActive() {
    return DDIsD3D() && g_sprites.bActive;
}

void DDAppendSprite(DDSURFACEDATA* dst, int x, int y, int w, int h, DDSURFACEDATA* src, int sx,
                    int sy, int sw, int sh, int flags) {
    int key = g_sprites.bSort ? KeyOf(src) : 0;
    if (key < 0) key = 0;
    SpriteRecord r{static_cast<int64_t>(key) + g_sprites.nSequence++,
                   dst,
                   src,
                   x,
                   y,
                   w,
                   h,
                   sx,
                   sy,
                   sw,
                   sh,
                   flags,
                   lpDTCon->dwDrawColor,
                   lpDTCon->nColorOp,
                   lpDTCon->nAlphaOp,
                   0};
    g_sprites.records.push_back(r);
}

void DDDrawSpriteQuad(DDSURFACEDATA* dst, int x, int y, int w, int h, DDSURFACEDATA* src, int sx,
                      int sy, int sw, int sh, int flags, uint32_t drawColor, int colorOp,
                      int alphaOp) {
    PixelBuffer* tex = src->lpDT ? src->lpDT->lpSurface : nullptr;
    if (!tex || !DDBeginScene() || !DDSetRenderTarget(0, dst)) return;
    const float tw = static_cast<float>(src->nTexWidth > 0 ? src->nTexWidth : tex->width);
    const float th = static_cast<float>(src->nTexHeight > 0 ? src->nTexHeight : tex->height);
    D3DVERTEX* v = src->lpDT->VertexBuffer;
    MakeQuad(v, x, y, w, h, static_cast<float>(sx) / tw, static_cast<float>(sy) / th,
             static_cast<float>(sx + sw) / tw, static_cast<float>(sy + sh) / th, drawColor);
    if (flags == 0 && src->lpDT->bColorKey) {
        // An opaque copy shows the transmit colour where the source is keyed.
        PixelBuffer* target = lpDevice->lpRenderTarget;
        const uint32_t raw = DDTransmitFor(dst);
        const uint32_t argb = nDDBpp == 16 ? PixelToArgb(target->format, raw) : raw;
        lpDevice->Clear(x, y, w, h, argb);
    }
    SetStage(colorOp, D3DTA_TEXTURE, D3DTA_DIFFUSE, alphaOp, D3DTA_TEXTURE, D3DTA_DIFFUSE,
             lpDevice->Stage.dwTextureFactor);
    lpDevice->lpTexture = tex;
    lpDevice->DrawQuad(v);
    DDRestoreRenderTarget();
}

void DDBeginSpriteBatch(int sort) {
    if (!DDIsD3D()) return;
    g_sprites.bActive = true;
    g_sprites.bSort = sort != 0;
    g_sprites.records.clear();
    g_sprites.keys.clear();
    g_sprites.nSequence = 0;
}

int DDGetBatchKey(DDSURFACEDATA* src) {
    if (!DDIsD3D() || !g_sprites.bActive || !g_sprites.bSort) return 0;
    DDResolveAlias(&src);
    const int key = KeyOf(src);
    if (key >= 0) return key;
    const int added = static_cast<int>(g_sprites.keys.size()) * 100000 + 100000;
    g_sprites.keys.emplace_back(src, added);
    return added;
}

int DDFlushSpriteBatch() {
    if (!DDIsD3D()) return 0;
    std::vector<SpriteRecord> records;
    records.swap(g_sprites.records);
    const bool sort = g_sprites.bSort;
    g_sprites.bActive = false;
    g_sprites.keys.clear();
    g_sprites.nSequence = 0;
    if (sort)
        std::stable_sort(
            records.begin(), records.end(),
            [](const SpriteRecord& a, const SpriteRecord& b) { return a.nKey < b.nKey; });
    for (const SpriteRecord& r : records)
        DDDrawSpriteQuad(r.lpDst, r.x, r.y, r.w, r.h, r.lpSrc, r.sx, r.sy, r.sw, r.sh, r.flags,
                         r.dwDrawColor, r.nColorOp, r.nAlphaOp);
    return 0;
}

void DDBeginQuadBatch() {
    if (!DDIsD3D()) return;
    g_quads.bActive = true;
    g_quads.records.clear();
}

void DDFlushQuadBatch() {
    if (!DDIsD3D()) return;
    std::vector<QuadRecord> records;
    records.swap(g_quads.records);
    g_quads.bActive = false;
    for (const QuadRecord& r : records)
        DrawColorQuad(r.lpSurface, r.x, r.y, r.w, r.h, r.dwColor, true);
}

void DDFillRect(DDSURFACEDATA* sd, int x, int y, int w, int h, uint32_t index) {
    if (!sd) return;
    if (index > 255) {
        WriteGameLogF("PalNumToRGB(DWORD dwPalNum) Err dwPalNum = %d", index);
        index = 0;
    }
    if (DDIsD3D()) {
        const PALETTEENTRY& e = PaletteTable[index];
        const uint32_t argb = index == 0 ? lpDTCon->dwTransmit
                                         : 0xFF000000u | (uint32_t{e.peRed} << 16) |
                                               (uint32_t{e.peGreen} << 8) | e.peBlue;
        DDFillRectEx(sd, x, y, w, h, argb);
        return;
    }
    DDFillRectEx(sd, x, y, w, h, PalNumToRGB(index));
}

void DDClear(DDSURFACEDATA* sd, uint32_t index) {
    if (sd) DDFillRect(sd, 0, 0, sd->nWidth, sd->nHeight, index);
}

void DDFillRectEx(DDSURFACEDATA* sd, int x, int y, int w, int h, uint32_t argb) {
    if (!sd) return;
    if (!DDIsD3D()) {
        // DirectDraw: the rectangle is cut on every side of the surface.
        PixelBuffer* p = DDSurfacePixels(sd);
        if (!p || (sd->lpDDS && sd->lpDDS->bLostSurface)) return;
        const int x0 = std::max(x, 0), y0 = std::max(y, 0);
        const int x1 =
            static_cast<int>(std::min<int64_t>(int64_t{x} + w, std::min(sd->nWidth, p->width)));
        const int y1 =
            static_cast<int>(std::min<int64_t>(int64_t{y} + h, std::min(sd->nHeight, p->height)));
        DDFillPixels(*p, x0, y0, x1, y1, argb);
        return;
    }
    DDSURFACEDATA* target = sd;
    PixelBuffer* p = TargetPixels(&target);
    if (!p) return;
    if (target->lpDT->bRenderTarget) {
        const int width = target->nWidth, height = target->nHeight;
        if (x < 0) x = 0;
        if (x > width) x = width;
        if (int64_t{x} + w > width) w = width - x;
        if (y < 0) y = 0;
        if (y > height) y = height;
        if (int64_t{y} + h > height) h = height - y;
        if (w <= 0 || h <= 0) return;
        if (target->lpDT->bColorKey && (nDDBpp == 16 || nDDBpp == 32)) {
            const uint32_t transmit =
                target == &BackBuffer ? lpDTCon->dwTransmitBack : lpDTCon->dwTransmit;
            if (argb == transmit) {
                // A quad of alpha 0 would change nothing: the keyed rectangle is cleared.
                if (!DDSetRenderTarget(0, target)) return;
                lpDevice->Clear(x, y, w, h, argb);
                DDRestoreRenderTarget();
                return;
            }
        }
        if (g_quads.bActive) {
            g_quads.records.push_back({target, x, y, w, h, argb});
            return;
        }
        DrawColorQuad(target, x, y, w, h, argb, false);
        return;
    }
    cSurfaceLock lock;
    if (!lock.Lock(target)) return;
    uint32_t value = argb;
    if (nDDBpp == 16) {
        const PixelLayout& l = SurfaceLayout;
        const uint32_t r = (argb >> 16) & 255, g = (argb >> 8) & 255, b = argb & 255,
                       a = argb >> 24;
        value = ((r * static_cast<uint32_t>(l.nRMax) / 255) << l.nRShift) |
                ((g * static_cast<uint32_t>(l.nGMax) / 255) << l.nGShift) |
                ((b * static_cast<uint32_t>(l.nBMax) / 255) << l.nBShift) |
                ((a * static_cast<uint32_t>(l.nAMax) / 255) << l.nAShift);
    }
    const int x0 = std::max(x, 0), y0 = std::max(y, 0);
    const int x1 = static_cast<int>(std::min<int64_t>(int64_t{x} + w, lock.Width()));
    const int y1 = static_cast<int>(std::min<int64_t>(int64_t{y} + h, lock.Height()));
    for (int py = y0; py < y1; ++py)
        for (int px = x0; px < x1; ++px) lock.Set(px, py, value);
}

void DDClearEx(DDSURFACEDATA* sd, uint32_t argb) {
    if (sd) DDFillRectEx(sd, 0, 0, sd->nWidth, sd->nHeight, argb);
}

void DDSetPixel(DDSURFACEDATA* sd, int x, int y, uint32_t index) {
    if (!sd || x < 0 || y < 0 || x >= sd->nWidth || y >= sd->nHeight) return;
    DDFillRect(sd, x, y, 1, 1, index);
}

bool DDDrawQuadPass(DDSURFACEDATA* dst, DDSURFACEDATA* texture, const D3DVERTEX v[4], int colorOp,
                    int colorArg1, int colorArg2, int alphaOp, int alphaArg1, int alphaArg2,
                    uint32_t textureFactor) {
    if (!DDIsD3D() || !lpDevice || !dst) return false;
    DDResolveAlias(&dst);
    DDRedirectBackBuffer(&dst);
    if (!DDBeginScene() || !DDSetRenderTarget(0, dst)) return false;
    SetStage(colorOp, colorArg1, colorArg2, alphaOp, alphaArg1, alphaArg2, textureFactor);
    if (texture) {
        DDResolveAlias(&texture);
        DDRedirectBackBuffer(&texture);
    }
    lpDevice->lpTexture = texture && texture->lpDT ? texture->lpDT->lpSurface : nullptr;
    lpDevice->DrawQuad(v);
    DDRestoreRenderTarget();
    return true;
}

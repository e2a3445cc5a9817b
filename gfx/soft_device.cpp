#include "gfx/soft_device.h"

#include "gfx/soft_device_runs.h"
#include "gfx/span_ops.h"

#include <algorithm>
#include <cmath>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#include <cstring>
#include <vector>

namespace {

struct Tables {
    uint8_t widen5[32];
    uint8_t widen6[64];
    uint8_t narrow5[256];
    uint8_t narrow6[256];
    uint16_t a1555to565[65536];
    Tables() {
        for (int c = 0; c < 32; ++c) widen5[c] = static_cast<uint8_t>(c * 255 / 31);
        for (int c = 0; c < 64; ++c) widen6[c] = static_cast<uint8_t>(c * 255 / 63);
        for (int v = 0; v < 256; ++v) {
            narrow5[v] = static_cast<uint8_t>((v * 31 + 127) / 255);
            narrow6[v] = static_cast<uint8_t>((v * 63 + 127) / 255);
        }
        for (uint32_t p = 0; p < 65536; ++p) {
            uint32_t r = widen5[(p >> 10) & 31], g = widen5[(p >> 5) & 31], b = widen5[p & 31];
            a1555to565[p] =
                static_cast<uint16_t>((narrow5[r] << 11) | (narrow6[g] << 5) | narrow5[b]);
        }
    }
};

const Tables& T() {
    static const Tables tables;
    return tables;
}

using devrun::Blend;
using devrun::Shade;

// The state reduces to "output = texel" (the usual sprite).
bool IsPlain(const StageState& s, uint32_t diffuse) {
    const bool colorPlain = (s.nColorOp == D3DTOP_SELECTARG1 && s.nColorArg1 == D3DTA_TEXTURE) ||
                            (s.nColorOp == D3DTOP_MODULATE && diffuse == 0xFFFFFFFF &&
                             ((s.nColorArg1 == D3DTA_TEXTURE && s.nColorArg2 == D3DTA_DIFFUSE) ||
                              (s.nColorArg1 == D3DTA_DIFFUSE && s.nColorArg2 == D3DTA_TEXTURE)));
    const bool alphaPlain = (s.nAlphaOp == D3DTOP_SELECTARG1 && s.nAlphaArg1 == D3DTA_TEXTURE) ||
                            (s.nAlphaOp == D3DTOP_MODULATE && (diffuse >> 24) == 255 &&
                             ((s.nAlphaArg1 == D3DTA_TEXTURE && s.nAlphaArg2 == D3DTA_DIFFUSE) ||
                              (s.nAlphaArg1 == D3DTA_DIFFUSE && s.nAlphaArg2 == D3DTA_TEXTURE)));
    return colorPlain && alphaPlain;
}

inline int WrapIndex(double coord, int size) {
    // floor() without the library call: truncation, one down for negative fractions.
    const double scaled = coord * size;
    long long i = static_cast<long long>(scaled);
    if (static_cast<double>(i) > scaled) --i;
    if (i >= 0 && i < size) return static_cast<int>(i);
    long long m = i % size;
    return static_cast<int>(m < 0 ? m + size : m);
}

// One span of texels (already sampled into ARGB or raw) written into a target row.
template <typename Dst>
inline Dst Load(const uint8_t* row, int x) {
    Dst v;
    std::memcpy(&v, row + x * static_cast<int>(sizeof(Dst)), sizeof(Dst));
    return v;
}
template <typename Dst>
inline void Store(uint8_t* row, int x, Dst v) {
    std::memcpy(row + x * static_cast<int>(sizeof(Dst)), &v, sizeof(Dst));
}

}  // namespace

uint32_t PixelToArgb(PixelFormat format, uint32_t raw) {
    const Tables& t = T();
    switch (format) {
        case PixelFormat::R5G6B5:
            return 0xFF000000u | (uint32_t{t.widen5[(raw >> 11) & 31]} << 16) |
                   (uint32_t{t.widen6[(raw >> 5) & 63]} << 8) | t.widen5[raw & 31];
        case PixelFormat::A1R5G5B5:
            return ((raw & 0x8000) ? 0xFF000000u : 0u) |
                   (uint32_t{t.widen5[(raw >> 10) & 31]} << 16) |
                   (uint32_t{t.widen5[(raw >> 5) & 31]} << 8) | t.widen5[raw & 31];
        case PixelFormat::X8R8G8B8:
            return 0xFF000000u | (raw & 0xFFFFFF);
        case PixelFormat::A8R8G8B8:
            return raw;
        case PixelFormat::Index8:
            return 0xFF000000u | (raw & 255);
    }
    return raw;
}

uint32_t ArgbToPixel(PixelFormat format, uint32_t argb) {
    const Tables& t = T();
    const uint32_t r = (argb >> 16) & 255, g = (argb >> 8) & 255, b = argb & 255, a = argb >> 24;
    switch (format) {
        case PixelFormat::R5G6B5:
            return (uint32_t{t.narrow5[r]} << 11) | (uint32_t{t.narrow6[g]} << 5) | t.narrow5[b];
        case PixelFormat::A1R5G5B5:
            return (a >= 128 ? 0x8000u : 0u) | (uint32_t{t.narrow5[r]} << 10) |
                   (uint32_t{t.narrow5[g]} << 5) | t.narrow5[b];
        case PixelFormat::X8R8G8B8:
            return 0xFF000000u | (argb & 0xFFFFFF);
        case PixelFormat::A8R8G8B8:
            return argb;
        case PixelFormat::Index8:
            return b;
    }
    return argb;
}

bool SoftDevice::Create(PixelFormat backBufferFormat, int width, int height) {
    if (!BackBuffer.Allocate(backBufferFormat, width, height)) return false;
    lpRenderTarget = &BackBuffer;
    SetDefaultStates();
    bLost = false;
    bResettable = true;
    return true;
}

void SoftDevice::SetDefaultStates() {
    bAlphaBlend = true;
    lpTexture = nullptr;
}

void SoftDevice::Clear(int x, int y, int w, int h, uint32_t argb) {
    PixelBuffer* rt = lpRenderTarget;
    if (!rt || rt->Empty()) return;
    int x0 = std::max(x, 0), y0 = std::max(y, 0);
    int x1 = std::min<long long>(static_cast<long long>(x) + w, rt->width);
    int y1 = std::min<long long>(static_cast<long long>(y) + h, rt->height);
    if (x0 >= x1 || y0 >= y1) return;
    if (rt->format == PixelFormat::Index8) {
        for (int py = y0; py < y1; ++py)
            std::memset(rt->Row(py) + x0, static_cast<int>(argb & 255),
                        static_cast<size_t>(x1 - x0));
        return;
    }
    // A clear writes the value unblended: the constant writer's plain store.
    const devrun::ConstantWriter writer(rt->format, argb, false);
    for (int py = y0; py < y1; ++py) writer.Write(rt->Row(py), x0, x1 - x0);
}

namespace {

// Writes one shaded pixel (ARGB) into the target with blending.
inline void Put(PixelBuffer* rt, uint8_t* row, int px, uint32_t src, bool blend) {
    switch (rt->format) {
        case PixelFormat::X8R8G8B8:
        case PixelFormat::A8R8G8B8: {
            uint32_t d = Load<uint32_t>(row, px);
            uint32_t out = blend ? Blend(src, PixelToArgb(rt->format, d)) : src;
            Store<uint32_t>(row, px, ArgbToPixel(rt->format, out));
            break;
        }
        case PixelFormat::R5G6B5:
        case PixelFormat::A1R5G5B5: {
            uint16_t d = Load<uint16_t>(row, px);
            uint32_t out = blend ? Blend(src, PixelToArgb(rt->format, d)) : src;
            Store<uint16_t>(row, px, static_cast<uint16_t>(ArgbToPixel(rt->format, out)));
            break;
        }
        case PixelFormat::Index8:
            break;
    }
}

// Fast spans for the plain sprite: texel raw values straight into the target.
void PlainSpan(PixelBuffer* rt, uint8_t* dstRow, int px0, int n, const PixelBuffer* tex,
               const uint8_t* texRow, const int* cols, bool contiguous, bool blend) {
    if (tex->format == PixelFormat::A8R8G8B8 || tex->format == PixelFormat::X8R8G8B8) {
        const uint32_t forceAlpha = tex->format == PixelFormat::X8R8G8B8 ? 0xFF000000u : 0u;
        if (rt->format == PixelFormat::X8R8G8B8 || rt->format == PixelFormat::A8R8G8B8) {
            const bool x8 = rt->format == PixelFormat::X8R8G8B8;
            int i = 0;
            if (contiguous && blend && !forceAlpha)
                i = static_cast<int>(span::BinaryAlphaCopy32(dstRow + px0 * 4, texRow + cols[0] * 4,
                                                             static_cast<size_t>(n),
                                                             x8 ? 0xFF000000u : 0u));
            for (; i < n; ++i) {
                const uint32_t t =
                    Load<uint32_t>(texRow, contiguous ? cols[0] + i : cols[i]) | forceAlpha;
                const uint32_t a = t >> 24;
                if (a == 255 || !blend) {
                    Store<uint32_t>(dstRow, px0 + i, x8 ? (t | 0xFF000000u) : t);
                } else if (a != 0) {
                    const uint32_t out =
                        Blend(t, PixelToArgb(rt->format, Load<uint32_t>(dstRow, px0 + i)));
                    Store<uint32_t>(dstRow, px0 + i, x8 ? (out | 0xFF000000u) : out);
                }
            }
            return;
        }
    }
    if (tex->format == PixelFormat::A1R5G5B5 &&
        (rt->format == PixelFormat::A1R5G5B5 || rt->format == PixelFormat::R5G6B5)) {
        const bool same = rt->format == PixelFormat::A1R5G5B5;
        if (same && contiguous && blend) {
            span::AlphaBitCopy16(dstRow + px0 * 2, texRow + cols[0] * 2, static_cast<size_t>(n));
            return;
        }
        const uint16_t* to565 = T().a1555to565;
        for (int i = 0; i < n; ++i) {
            const uint16_t t = Load<uint16_t>(texRow, contiguous ? cols[0] + i : cols[i]);
            if (!(t & 0x8000) && blend) continue;
            Store<uint16_t>(dstRow, px0 + i, same ? t : to565[t]);
        }
        return;
    }
    for (int i = 0; i < n; ++i) {
        uint32_t raw = 0;
        int c = contiguous ? cols[0] + i : cols[i];
        switch (tex->bytesPerPixel) {
            case 2:
                raw = Load<uint16_t>(texRow, c);
                break;
            case 4:
                raw = Load<uint32_t>(texRow, c);
                break;
            default:
                raw = texRow[c];
                break;
        }
        Put(rt, dstRow, px0 + i, PixelToArgb(tex->format, raw), blend);
    }
}

// One texel of the plain sprite straight into the target: what PlainSpan does for a span.
inline void PutPlainTexel(PixelBuffer* rt, uint8_t* dstRow, int px, const PixelBuffer* tex, int tx,
                          int ty, bool blend) {
    const uint8_t* texRow = tex->Row(ty);
    const bool rt32 = rt->format == PixelFormat::X8R8G8B8 || rt->format == PixelFormat::A8R8G8B8;
    if (rt32 && (tex->format == PixelFormat::A8R8G8B8 || tex->format == PixelFormat::X8R8G8B8)) {
        const bool x8 = rt->format == PixelFormat::X8R8G8B8;
        const uint32_t t =
            Load<uint32_t>(texRow, tx) | (tex->format == PixelFormat::X8R8G8B8 ? 0xFF000000u : 0u);
        const uint32_t a = t >> 24;
        if (a == 255 || !blend) {
            Store<uint32_t>(dstRow, px, x8 ? (t | 0xFF000000u) : t);
        } else if (a != 0) {
            const uint32_t out = Blend(t, PixelToArgb(rt->format, Load<uint32_t>(dstRow, px)));
            Store<uint32_t>(dstRow, px, x8 ? (out | 0xFF000000u) : out);
        } else if (x8) {
            // Blending nothing over an X8 pixel still writes its unused byte as the device does.
            Store<uint32_t>(dstRow, px, Load<uint32_t>(dstRow, px) | 0xFF000000u);
        }
        return;
    }
    if (tex->format == PixelFormat::A1R5G5B5 &&
        (rt->format == PixelFormat::A1R5G5B5 || rt->format == PixelFormat::R5G6B5)) {
        const uint16_t t = Load<uint16_t>(texRow, tx);
        if (!(t & 0x8000) && blend) return;
        Store<uint16_t>(dstRow, px, rt->format == PixelFormat::A1R5G5B5 ? t : T().a1555to565[t]);
        return;
    }
    uint32_t raw;
    switch (tex->bytesPerPixel) {
        case 4:
            raw = Load<uint32_t>(texRow, tx);
            break;
        case 2:
            raw = Load<uint16_t>(texRow, tx);
            break;
        default:
            raw = texRow[tx];
            break;
    }
    Put(rt, dstRow, px, PixelToArgb(tex->format, raw), blend);
}

uint32_t FetchTexel(const PixelBuffer* tex, int tx, int ty) {
    if (!tex || tex->Empty()) return 0xFFFFFFFF;
    const uint8_t* row = tex->Row(ty);
    switch (tex->bytesPerPixel) {
        case 4:
            return PixelToArgb(tex->format, Load<uint32_t>(row, tx));
        case 2:
            return PixelToArgb(tex->format, Load<uint16_t>(row, tx));
        default:
            return PixelToArgb(tex->format, row[tx]);
    }
}

// One row of a triangle: for the edge function opposite vertex e, its value at pixel x is
// row[e] - slope[e] * (x - originX[e]) in single precision, exactly as the whole expression is
// evaluated per pixel; zeroInside[e] says whether a pixel on that edge belongs to the triangle.
struct TriangleRow {
    float row[3], slope[3], originX[3];
    bool zeroInside[3];
    double area;
    double u[3], v[3];  // the vertices' texture coordinates
};

#if defined(__SSE2__)
// WrapIndex of two coordinates at once while their texels need no wrapping (all of a texture
// drawn once); false leaves them to WrapIndex.
inline bool WrapIndex2(__m128d coord, __m128d size, int lastIndex, int* out) {
    const __m128d scaled = _mm_mul_pd(coord, size);
    // Truncation, valid (and exact) below 2^31 in magnitude; beyond it the result is out of range.
    __m128i i = _mm_cvttpd_epi32(scaled);
    const __m128d above = _mm_cmpgt_pd(_mm_cvtepi32_pd(i), scaled);
    i = _mm_add_epi32(i, _mm_shuffle_epi32(_mm_castpd_si128(above), _MM_SHUFFLE(3, 3, 2, 0)));
    const __m128i bad = _mm_or_si128(_mm_cmplt_epi32(i, _mm_setzero_si128()),
                                     _mm_cmpgt_epi32(i, _mm_set1_epi32(lastIndex)));
    if ((_mm_movemask_epi8(bad) & 0xFF) != 0) return false;
    _mm_storel_epi64(reinterpret_cast<__m128i*>(out), i);
    return true;
}
#endif

// Texels of pixels px0 .. px0 + n - 1 of the row and which of them pass the three edge tests.
// Weights and coordinates are computed in the same operations and order as for a single pixel,
// so every pixel lands on the same texel.
void RowTexels(const TriangleRow& r, int px0, int n, int tw, int th, int* txs, int* tys,
               uint8_t* inside) {
    int i = 0;
#if defined(__SSE2__)
    const __m128 zero = _mm_setzero_ps();
    const __m128 row0 = _mm_set1_ps(r.row[0]), row1 = _mm_set1_ps(r.row[1]),
                 row2 = _mm_set1_ps(r.row[2]);
    const __m128 slope0 = _mm_set1_ps(r.slope[0]), slope1 = _mm_set1_ps(r.slope[1]),
                 slope2 = _mm_set1_ps(r.slope[2]);
    const __m128 origin0 = _mm_set1_ps(r.originX[0]), origin1 = _mm_set1_ps(r.originX[1]),
                 origin2 = _mm_set1_ps(r.originX[2]);
    // Lanes where a zero weight is outside: all ones for edges that do not own their pixels.
    const __m128 zeroOut0 = _mm_castsi128_ps(_mm_set1_epi32(r.zeroInside[0] ? 0 : -1));
    const __m128 zeroOut1 = _mm_castsi128_ps(_mm_set1_epi32(r.zeroInside[1] ? 0 : -1));
    const __m128 zeroOut2 = _mm_castsi128_ps(_mm_set1_epi32(r.zeroInside[2] ? 0 : -1));
    const __m128d u0 = _mm_set1_pd(r.u[0]), u1 = _mm_set1_pd(r.u[1]), u2 = _mm_set1_pd(r.u[2]);
    const __m128d v0 = _mm_set1_pd(r.v[0]), v1 = _mm_set1_pd(r.v[1]), v2 = _mm_set1_pd(r.v[2]);
    const __m128d area = _mm_set1_pd(r.area);
    const __m128d sizeU = _mm_set1_pd(tw), sizeV = _mm_set1_pd(th);
    const __m128i steps = _mm_setr_epi32(0, 1, 2, 3);
    auto outsideOf = [zero](__m128 w, __m128 zeroOut) {
        return _mm_or_ps(_mm_cmplt_ps(w, zero), _mm_and_ps(_mm_cmpeq_ps(w, zero), zeroOut));
    };
    for (; i + 4 <= n; i += 4) {
        const __m128 fx = _mm_cvtepi32_ps(_mm_add_epi32(_mm_set1_epi32(px0 + i), steps));
        const __m128 w0 = _mm_sub_ps(row0, _mm_mul_ps(slope0, _mm_sub_ps(fx, origin0)));
        const __m128 w1 = _mm_sub_ps(row1, _mm_mul_ps(slope1, _mm_sub_ps(fx, origin1)));
        const __m128 w2 = _mm_sub_ps(row2, _mm_mul_ps(slope2, _mm_sub_ps(fx, origin2)));
        const int out = _mm_movemask_ps(_mm_or_ps(
            _mm_or_ps(outsideOf(w0, zeroOut0), outsideOf(w1, zeroOut1)), outsideOf(w2, zeroOut2)));
        for (int k = 0; k < 4; ++k) inside[i + k] = static_cast<uint8_t>(((out >> k) & 1) ^ 1);
        if (out == 0xF) continue;
        // Two pixels at a time from their single-precision weights (in the low lanes).
        for (int half = 0; half < 2; ++half) {
            const __m128 h0 = half ? _mm_movehl_ps(w0, w0) : w0;
            const __m128 h1 = half ? _mm_movehl_ps(w1, w1) : w1;
            const __m128 h2 = half ? _mm_movehl_ps(w2, w2) : w2;
            const __m128d l0 = _mm_div_pd(_mm_cvtps_pd(h0), area);
            const __m128d l1 = _mm_div_pd(_mm_cvtps_pd(h1), area);
            const __m128d l2 = _mm_div_pd(_mm_cvtps_pd(h2), area);
            const __m128d cu =
                _mm_add_pd(_mm_add_pd(_mm_mul_pd(u0, l0), _mm_mul_pd(u1, l1)), _mm_mul_pd(u2, l2));
            const __m128d cv =
                _mm_add_pd(_mm_add_pd(_mm_mul_pd(v0, l0), _mm_mul_pd(v1, l1)), _mm_mul_pd(v2, l2));
            int* const tx = txs + i + 2 * half;
            int* const ty = tys + i + 2 * half;
            if (!WrapIndex2(cu, sizeU, tw - 1, tx) || !WrapIndex2(cv, sizeV, th - 1, ty)) {
                double c[2];
                _mm_storeu_pd(c, cu);
                tx[0] = WrapIndex(c[0], tw), tx[1] = WrapIndex(c[1], tw);
                _mm_storeu_pd(c, cv);
                ty[0] = WrapIndex(c[0], th), ty[1] = WrapIndex(c[1], th);
            }
        }
    }
#endif
    for (; i < n; ++i) {
        const float fx = static_cast<float>(px0 + i);
        double w[3];
        bool in = true;
        for (int e = 0; e < 3; ++e) {
            const float we = r.row[e] - r.slope[e] * (fx - r.originX[e]);
            w[e] = we;
            if (we < 0 || (we == 0 && !r.zeroInside[e])) in = false;
        }
        inside[i] = in;
        const double l0 = w[0] / r.area, l1 = w[1] / r.area, l2 = w[2] / r.area;
        txs[i] = WrapIndex(r.u[0] * l0 + r.u[1] * l1 + r.u[2] * l2, tw);
        tys[i] = WrapIndex(r.v[0] * l0 + r.v[1] * l1 + r.v[2] * l2, th);
    }
}

// The plain sprite over a run of sampled pixels: PutPlainTexel with the format tests made once.
void PlainRun(PixelBuffer* rt, uint8_t* dstRow, int px0, int n, const PixelBuffer* tex,
              const int* txs, const int* tys, const uint8_t* inside, bool blend) {
    // The texture's rows by pointer and pitch held here: the stores through byte pointers would
    // otherwise reload them for every pixel.
    const uint8_t* const texels = tex->data.data();
    const size_t pitch = static_cast<size_t>(tex->pitch);
    const bool rt32 = rt->format == PixelFormat::X8R8G8B8 || rt->format == PixelFormat::A8R8G8B8;
    if (rt32 && (tex->format == PixelFormat::A8R8G8B8 || tex->format == PixelFormat::X8R8G8B8)) {
        const bool x8 = rt->format == PixelFormat::X8R8G8B8;
        const uint32_t forceAlpha = tex->format == PixelFormat::X8R8G8B8 ? 0xFF000000u : 0u;
        const uint32_t setFourth = x8 ? 0xFF000000u : 0u;
        for (int i = 0; i < n; ++i) {
            if (!inside[i]) continue;
            const int tx = txs[i], ty = tys[i];
            const uint32_t t =
                Load<uint32_t>(texels + static_cast<size_t>(ty) * pitch, tx) | forceAlpha;
            const uint32_t a = t >> 24;
            const int px = px0 + i;
            if (a == 255 || !blend) {
                Store<uint32_t>(dstRow, px, t | setFourth);
            } else if (a != 0) {
                const uint32_t out = Blend(t, PixelToArgb(rt->format, Load<uint32_t>(dstRow, px)));
                Store<uint32_t>(dstRow, px, out | setFourth);
            } else if (x8) {
                Store<uint32_t>(dstRow, px, Load<uint32_t>(dstRow, px) | 0xFF000000u);
            }
        }
        return;
    }
    if (tex->format == PixelFormat::A1R5G5B5 &&
        (rt->format == PixelFormat::A1R5G5B5 || rt->format == PixelFormat::R5G6B5)) {
        const uint16_t* to565 = rt->format == PixelFormat::A1R5G5B5 ? nullptr : T().a1555to565;
        for (int i = 0; i < n; ++i) {
            if (!inside[i]) continue;
            const int tx = txs[i], ty = tys[i];
            const uint16_t t = Load<uint16_t>(texels + static_cast<size_t>(ty) * pitch, tx);
            if (!(t & 0x8000) && blend) continue;
            Store<uint16_t>(dstRow, px0 + i, to565 ? to565[t] : t);
        }
        return;
    }
    for (int i = 0; i < n; ++i)
        if (inside[i]) PutPlainTexel(rt, dstRow, px0 + i, tex, txs[i], tys[i], blend);
}

inline uint32_t LerpColor(uint32_t c0, uint32_t c1, uint32_t c2, double w0, double w1, double w2) {
    uint32_t out = 0;
    for (int shift = 0; shift < 32; shift += 8) {
        double v =
            ((c0 >> shift) & 255) * w0 + ((c1 >> shift) & 255) * w1 + ((c2 >> shift) & 255) * w2;
        int iv = static_cast<int>(v + 0.5);
        out |= static_cast<uint32_t>(std::clamp(iv, 0, 255)) << shift;
    }
    return out;
}

}  // namespace

void SoftDevice::DrawQuad(const D3DVERTEX v[4]) {
    PixelBuffer* rt = lpRenderTarget;
    if (!rt || rt->Empty()) return;
    const PixelBuffer* tex = (lpTexture && !lpTexture->Empty()) ? lpTexture : nullptr;
    const bool axisAligned = v[0].x == v[1].x && v[2].x == v[3].x && v[0].y == v[2].y &&
                             v[1].y == v[3].y && v[0].u == v[1].u && v[2].u == v[3].u &&
                             v[0].v == v[2].v && v[1].v == v[3].v && v[0].diffuse == v[1].diffuse &&
                             v[0].diffuse == v[2].diffuse && v[0].diffuse == v[3].diffuse;
    if (axisAligned) {
        double left = v[0].x, right = v[2].x, uL = v[0].u, uR = v[2].u;
        double top = v[0].y, bottom = v[1].y, vT = v[0].v, vB = v[1].v;
        if (left > right) std::swap(left, right), std::swap(uL, uR);
        if (top > bottom) std::swap(top, bottom), std::swap(vT, vB);
        if (!(right > left) || !(bottom > top)) return;
        long long px0 = static_cast<long long>(std::ceil(left)),
                  px1 = static_cast<long long>(std::ceil(right));
        long long py0 = static_cast<long long>(std::ceil(top)),
                  py1 = static_cast<long long>(std::ceil(bottom));
        px0 = std::max<long long>(px0, 0);
        py0 = std::max<long long>(py0, 0);
        px1 = std::min<long long>(px1, rt->width);
        py1 = std::min<long long>(py1, rt->height);
        if (px0 >= px1 || py0 >= py1) return;
        const int n = static_cast<int>(px1 - px0);
        const uint32_t diffuse = v[0].diffuse;
        const bool blend = bAlphaBlend;
        thread_local std::vector<int> cols;
        cols.resize(static_cast<size_t>(n));
        bool contiguous = tex != nullptr;
        if (tex) {
            const double du = (uR - uL) / (right - left);
            int i = 0;
#if defined(__SSE2__)
            // Two columns at a time in the same double operations as one.
            const __m128d base = _mm_set1_pd(uL), edge = _mm_set1_pd(left), step = _mm_set1_pd(du),
                          size = _mm_set1_pd(tex->width);
            for (; i + 2 <= n; i += 2) {
                const __m128d px =
                    _mm_setr_pd(static_cast<double>(px0 + i), static_cast<double>(px0 + i + 1));
                const __m128d u = _mm_add_pd(base, _mm_mul_pd(_mm_sub_pd(px, edge), step));
                if (!WrapIndex2(u, size, tex->width - 1, &cols[static_cast<size_t>(i)])) break;
            }
#endif
            for (; i < n; ++i) {
                double u = uL + (static_cast<double>(px0 + i) - left) * du;
                cols[static_cast<size_t>(i)] = WrapIndex(u, tex->width);
            }
            for (i = 1; i < n && contiguous; ++i)
                if (cols[static_cast<size_t>(i)] != cols[0] + i) contiguous = false;
        }
        if (!tex) {
            // Without a texture every pixel shades alike: one value, its blend prepared once.
            const devrun::ConstantWriter writer(rt->format, Shade(Stage, 0xFFFFFFFF, diffuse),
                                                blend);
            for (long long py = py0; py < py1; ++py)
                writer.Write(rt->Row(static_cast<int>(py)), static_cast<int>(px0), n);
            return;
        }
        const double dv = (vB - vT) / (bottom - top);
        const bool plain = IsPlain(Stage, diffuse);
        const bool opaque = !plain && devrun::IsOpaqueCopy(Stage, diffuse);
        thread_local std::vector<uint32_t> shaded;
        if (!plain) shaded.resize(static_cast<size_t>(n));
        for (long long py = py0; py < py1; ++py) {
            uint8_t* dstRow = rt->Row(static_cast<int>(py));
            const int ty = WrapIndex(vT + (static_cast<double>(py) - top) * dv, tex->height);
            if (plain) {
                PlainSpan(rt, dstRow, static_cast<int>(px0), n, tex, tex->Row(ty), cols.data(),
                          contiguous, blend);
                continue;
            }
            if (opaque) {
                devrun::CopyOpaqueRow(*rt, dstRow, static_cast<int>(px0), n, *tex, tex->Row(ty),
                                      cols.data(), contiguous);
                continue;
            }
            devrun::FetchRow(*tex, tex->Row(ty), cols.data(), contiguous, n, shaded.data());
            devrun::ShadeRow(Stage, diffuse, shaded.data(), n);
            devrun::WriteRow(*rt, dstRow, static_cast<int>(px0), n, shaded.data(), nullptr, blend);
        }
        return;
    }
    // General quad: two triangles of the strip, each rasterised with edge functions.
    const int tris[2][3] = {{0, 1, 2}, {1, 3, 2}};
    for (const auto& tri : tris) {
        const D3DVERTEX& a = v[tri[0]];
        const D3DVERTEX& b = v[tri[1]];
        const D3DVERTEX& c = v[tri[2]];
        double area = (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
        if (area == 0 || !std::isfinite(area)) continue;
        const D3DVERTEX* p0 = &a;
        const D3DVERTEX* p1 = &b;
        const D3DVERTEX* p2 = &c;
        if (area < 0) std::swap(p1, p2), area = -area;
        double minX = std::min({p0->x, p1->x, p2->x}), maxX = std::max({p0->x, p1->x, p2->x});
        double minY = std::min({p0->y, p1->y, p2->y}), maxY = std::max({p0->y, p1->y, p2->y});
        // Wholly off the target: nothing to draw, and no far coordinate reaches an int.
        if (!(std::ceil(minX) <= rt->width - 1 && std::floor(maxX) >= 0 &&
              std::ceil(minY) <= rt->height - 1 && std::floor(maxY) >= 0))
            continue;
        int x0 = static_cast<int>(std::max(0.0, std::ceil(minX)));
        int x1 = static_cast<int>(std::min<double>(rt->width - 1, std::floor(maxX)));
        int y0 = static_cast<int>(std::max(0.0, std::ceil(minY)));
        int y1 = static_cast<int>(std::min<double>(rt->height - 1, std::floor(maxY)));
        // Edge i runs from vertex i to vertex i+1; top-left edges own the pixels on them.
        const D3DVERTEX* pv[3] = {p0, p1, p2};
        bool topLeft[3];
        for (int e = 0; e < 3; ++e) {
            const D3DVERTEX* s = pv[e];
            const D3DVERTEX* t = pv[(e + 1) % 3];
            double dx = t->x - s->x, dy = t->y - s->y;
            // With positive area in y-down coordinates the top edge runs rightwards and the left
            // edges run upwards.
            topLeft[e] = (dy == 0 && dx > 0) || dy < 0;
        }
        // Weight of vertex e at a pixel: the edge function of the edge opposite to it.
        auto weight = [&](int e, int px, int py) -> double {
            const D3DVERTEX* s = pv[(e + 1) % 3];
            const D3DVERTEX* t = pv[(e + 2) % 3];
            return (t->x - s->x) * (py - s->y) - (t->y - s->y) * (px - s->x);
        };
        auto inside = [&](int e, double we) {
            return !(we < 0 || (we == 0 && !topLeft[(e + 1) % 3]));
        };
        const bool plain = tex && IsPlain(Stage, p0->diffuse) && p0->diffuse == p1->diffuse &&
                           p0->diffuse == p2->diffuse;
        const bool uniform = p0->diffuse == p1->diffuse && p0->diffuse == p2->diffuse;
        TriangleRow edges{};
        for (int e = 0; e < 3; ++e) {
            const D3DVERTEX* s = pv[(e + 1) % 3];
            const D3DVERTEX* t = pv[(e + 2) % 3];
            edges.slope[e] = t->y - s->y;
            edges.originX[e] = s->x;
            edges.zeroInside[e] = topLeft[(e + 1) % 3];
            edges.u[e] = pv[e]->u;
            edges.v[e] = pv[e]->v;
        }
        edges.area = area;
        thread_local std::vector<int> txs, tys;
        thread_local std::vector<uint8_t> within;
        thread_local std::vector<uint32_t> shaded;
        for (int py = y0; py <= y1; ++py) {
            uint8_t* dstRow = rt->Row(py);
            // Along a row each edge function only rises or only falls, so the pixels inside the
            // triangle form one run: find its ends by bisection rather than testing every pixel
            // of the bounding box (the same tests, so the same pixels).
            int lo = x0, hi = x1 + 1;
            for (int e = 0; e < 3 && lo < hi; ++e) {
                const float slope = pv[(e + 2) % 3]->y - pv[(e + 1) % 3]->y;
                if (slope == 0) {
                    if (!inside(e, weight(e, lo, py))) hi = lo;
                    continue;
                }
                // slope > 0: inside on a prefix of the run; slope < 0: on a suffix.
                const bool prefix = slope > 0;
                int a = lo, b = hi;  // first pixel where the test flips lies in [a, b]
                while (a < b) {
                    const int mid = a + (b - a) / 2;
                    if (inside(e, weight(e, mid, py)) == prefix)
                        a = mid + 1;
                    else
                        b = mid;
                }
                if (prefix)
                    hi = a;
                else
                    lo = a;
            }
            if (lo >= hi) continue;
            if (tex && uniform) {
                // Sampled a run at a time: the same weights and texels as pixel by pixel.
                TriangleRow r = edges;
                for (int e = 0; e < 3; ++e) {
                    const D3DVERTEX* s = pv[(e + 1) % 3];
                    const D3DVERTEX* t = pv[(e + 2) % 3];
                    r.row[e] = (t->x - s->x) * (py - s->y);
                }
                const int n = hi - lo;
                txs.resize(static_cast<size_t>(n));
                tys.resize(static_cast<size_t>(n));
                within.resize(static_cast<size_t>(n));
                RowTexels(r, lo, n, tex->width, tex->height, txs.data(), tys.data(), within.data());
                if (plain) {
                    PlainRun(rt, dstRow, lo, n, tex, txs.data(), tys.data(), within.data(),
                             bAlphaBlend);
                    continue;
                }
                shaded.resize(static_cast<size_t>(n));
                devrun::FetchTexels(*tex, txs.data(), tys.data(), within.data(), n, shaded.data());
                devrun::ShadeRow(Stage, p0->diffuse, shaded.data(), n);
                devrun::WriteRow(*rt, dstRow, lo, n, shaded.data(), within.data(), bAlphaBlend);
                continue;
            }
            for (int px = lo; px < hi; ++px) {
                double w[3];
                bool inside3 = true;
                for (int e = 0; e < 3; ++e) {
                    w[e] = weight(e, px, py);
                    if (!inside(e, w[e])) inside3 = false;
                }
                if (!inside3) continue;
                double l0 = w[0] / area, l1 = w[1] / area, l2 = w[2] / area;
                uint32_t texel = 0xFFFFFFFF;
                if (tex) {
                    double u = p0->u * l0 + p1->u * l1 + p2->u * l2;
                    double vv = p0->v * l0 + p1->v * l1 + p2->v * l2;
                    const int tx = WrapIndex(u, tex->width), ty = WrapIndex(vv, tex->height);
                    if (plain) {
                        // The plain sprite's stage gives the texel itself.
                        PutPlainTexel(rt, dstRow, px, tex, tx, ty, bAlphaBlend);
                        continue;
                    }
                    texel = FetchTexel(tex, tx, ty);
                }
                uint32_t diffuse =
                    p0->diffuse == p1->diffuse && p0->diffuse == p2->diffuse
                        ? p0->diffuse
                        : LerpColor(p0->diffuse, p1->diffuse, p2->diffuse, l0, l1, l2);
                Put(rt, dstRow, px, Shade(Stage, texel, diffuse), bAlphaBlend);
            }
        }
    }
}

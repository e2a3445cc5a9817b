// Mosaic and blur: CPU filters over a rectangle of the source, written through cSurfaceLock.
// Only pixels inside the source surface are ever read; a rectangle that runs past the source
// simply has fewer pixels to take from there.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <type_traits>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#include <vector>

#include "base/report_log.h"
#include "gfx/dd_effect_pixels.h"
#include "gfx/dd_effects.h"
#include "platform/text_encoding.h"

namespace {

// Channels of a pixel scaled to 0..255 by table (16 bits) or taken as bytes (32 bits).
struct ScaledChannels {
    std::vector<int> r, g, b;
    ScaledChannels() {
        if (nDDBpp != 16) return;
        const fx::Maxima m = fx::LayoutMaxima();
        auto fill = [](std::vector<int>& t, int max) {
            t.resize(static_cast<size_t>(max) + 1);
            for (int c = 0; c <= max; ++c) t[static_cast<size_t>(c)] = ScaleTo255(c, max);
        };
        fill(r, m.r);
        fill(g, m.g);
        fill(b, m.b);
    }
    void Get(uint32_t p, int* cr, int* cg, int* cb) const {
        int ur, ug, ub;
        fx::SplitRgb(p, &ur, &ug, &ub);
        if (nDDBpp == 16) {
            *cr = r[static_cast<size_t>(ur)];
            *cg = g[static_cast<size_t>(ug)];
            *cb = b[static_cast<size_t>(ub)];
        } else {
            *cr = ur, *cg = ug, *cb = ub;
        }
    }
};

// One block's colour at 16 and 32 bits in DirectDraw: the average of its counted pixels.
// False when the block is not to be written.
bool AverageBlock(const cSurfaceLock& ls, const ScaledChannels& scale, int x0, int y0, int x1,
                  int y1, bool keyed, uint32_t* value) {
    const int bytes = ls.BytesPerPixel();
    int64_t sr = 0, sg = 0, sb = 0, count = 0;
    const fx::Maxima m = fx::LayoutMaxima();
    for (int py = y0; py < y1; ++py) {
        const uint8_t* row = fx::RowOf(ls, py);
        for (int px = x0; px < x1; ++px) {
            const uint32_t p = LoadPixel(row, px, bytes);
            if (keyed && IsTransmitPixel(p)) continue;
            int r, g, b;
            scale.Get(p, &r, &g, &b);
            sr += r;
            sg += g;
            sb += b;
            ++count;
        }
    }
    if (count == 0) return false;
    const int r = static_cast<int>(sr / count), g = static_cast<int>(sg / count),
              b = static_cast<int>(sb / count);
    if (nDDBpp == 16) {
        *value = Compose16(ScaleFrom255(r, m.r), ScaleFrom255(g, m.g), ScaleFrom255(b, m.b));
        return !(keyed && *value == dwDDTransmit);
    }
    *value = (static_cast<uint32_t>(r) << 16) | (static_cast<uint32_t>(g) << 8) |
             static_cast<uint32_t>(b);
    return !(keyed && *value == (dwDDTransmit & 0xFFFFFFu));
}

// Exact floor(s / c) for the blur's sums (s at most 255 * c) by multiplication: with
// m = ceil(2^32 / c) the product is exact while c * c * 255 < 2^32, so counts up to 4,096 use a
// table and larger ones divide.
class Divider {
public:
    explicit Divider(int64_t maxCount) {
        if (maxCount <= kTableMax)
            for (int64_t c = 1; c <= maxCount; ++c)
                m_.push_back(((uint64_t{1} << 32) + static_cast<uint64_t>(c) - 1) /
                             static_cast<uint64_t>(c));
    }
    // The multiplier of each count from 1, or null when the counts are too large and divide.
    const uint64_t* Table() const { return m_.empty() ? nullptr : m_.data(); }

private:
    static constexpr int64_t kTableMax = 4096;
    std::vector<uint64_t> m_;
};
}  // namespace

bool DDMosaic(DDSURFACEDATA* dst, int x, int y, int w, int h, int blockSize, DDSURFACEDATA* src,
              int sx, int sy, int colorKey) {
    if (blockSize <= 0) return true;
    cSurfaceLock ld, ls;
    if (!ld.Lock(dst) || !ls.Lock(src)) return false;
    if (w <= 0 || h <= 0) return true;
    const bool keyed = colorKey == 1;
    const bool average = !DDIsD3D() && (nDDBpp == 16 || nDDBpp == 32);
    const bool toFullScreenBack =
        DDIsD3D() && nDDBpp == 16 && DDIsFullScreenBackBuffer(ld.Surface());
    const int dBytes = ld.BytesPerPixel();
    const ScaledChannels scale;
    for (int64_t by = 0; by < h; by += blockSize) {
        const int bh = static_cast<int>(std::min<int64_t>(blockSize, h - by));
        // The block's rows inside the destination.
        const int64_t dy0 = std::max<int64_t>(y + by, 0);
        const int64_t dy1 = std::min<int64_t>(y + by + bh, ld.Height());
        for (int64_t bx = 0; bx < w; bx += blockSize) {
            const int bw = static_cast<int>(std::min<int64_t>(blockSize, w - bx));
            const int64_t dx0 = std::max<int64_t>(x + bx, 0);
            const int64_t dx1 = std::min<int64_t>(x + bx + bw, ld.Width());
            if (dx0 >= dx1 || dy0 >= dy1) continue;
            uint32_t value = 0;
            if (average) {
                // The block's pixels inside the source surface.
                const int64_t sx0 = std::max<int64_t>(sx + bx, 0);
                const int64_t sx1 = std::min<int64_t>(sx + bx + bw, ls.Width());
                const int64_t sy0 = std::max<int64_t>(sy + by, 0);
                const int64_t sy1 = std::min<int64_t>(sy + by + bh, ls.Height());
                if (sx0 >= sx1 || sy0 >= sy1) continue;
                if (!AverageBlock(ls, scale, static_cast<int>(sx0), static_cast<int>(sy0),
                                  static_cast<int>(sx1), static_cast<int>(sy1), keyed, &value))
                    continue;
            } else {
                // 8 bits and Direct3D: the block takes its top-left source pixel.
                if (!fx::Inside(ls, sx + bx, sy + by)) continue;
                const uint32_t p = ls.Get(static_cast<int>(sx + bx), static_cast<int>(sy + by));
                if (keyed && IsTransmitPixel(p)) continue;
                value = p;
                if (DDIsD3D() && nDDBpp == 32) value |= 0xFF000000u;
                if (toFullScreenBack) {
                    int r, g, b;
                    Split16(p, &r, &g, &b);
                    value = Compose16For(ld.Surface(), r, g, b);
                }
            }
            const bool keepFourth = !DDIsD3D() && nDDBpp == 32;
            for (int64_t py = dy0; py < dy1; ++py) {
                uint8_t* row = fx::RowOf(ld, static_cast<int>(py));
                for (int64_t px = dx0; px < dx1; ++px) {
                    uint32_t v = value;
                    if (keepFourth) v |= LoadPixel(row, static_cast<int>(px), dBytes) & 0xFF000000u;
                    StorePixel(row, static_cast<int>(px), dBytes, v);
                }
            }
        }
    }
    return true;
}

namespace {

// Channel sums of the blur. Counted: red, green, blue and the number of samples in 16-bit lanes
// of one word, while no sum can reach 65,536 (a lane never carries into the next, so one addition
// moves all four). Packed: red, green and blue in 21-bit lanes, enough for boxes of up to 8,223
// samples of 0..255, with the counts kept apart. Wide: three words for larger boxes.
struct CountedSums {
    uint64_t v = 0;
    static constexpr bool kCounted = true;
    static CountedSums Of(uint32_t r, uint32_t g, uint32_t b) {
        return {(uint64_t{r} << 48) | (uint64_t{g} << 32) | (uint64_t{b} << 16) | 1};
    }
    void operator+=(CountedSums o) { v += o.v; }
    void operator-=(CountedSums o) { v -= o.v; }
    int64_t R() const { return static_cast<int64_t>(v >> 48); }
    int64_t G() const { return static_cast<int64_t>((v >> 32) & 0xFFFF); }
    int64_t B() const { return static_cast<int64_t>((v >> 16) & 0xFFFF); }
    int64_t N() const { return static_cast<int64_t>(v & 0xFFFF); }
    static constexpr int64_t kMaxSum = 0xFFFF;
};
struct PackedSums {
    uint64_t v = 0;
    static constexpr bool kCounted = false;
    static PackedSums Of(uint32_t r, uint32_t g, uint32_t b) {
        return {(uint64_t{r} << 42) | (uint64_t{g} << 21) | b};
    }
    void operator+=(PackedSums o) { v += o.v; }
    void operator-=(PackedSums o) { v -= o.v; }
    int64_t R() const { return static_cast<int64_t>(v >> 42); }
    int64_t G() const { return static_cast<int64_t>((v >> 21) & 0x1FFFFF); }
    int64_t B() const { return static_cast<int64_t>(v & 0x1FFFFF); }
    static constexpr int64_t kMaxCount = 8223;
};
struct WideSums {
    int64_t r = 0, g = 0, b = 0;
    static constexpr bool kCounted = false;
    static WideSums Of(uint32_t cr, uint32_t cg, uint32_t cb) { return {cr, cg, cb}; }
    void operator+=(WideSums o) { r += o.r, g += o.g, b += o.b; }
    void operator-=(WideSums o) { r -= o.r, g -= o.g, b -= o.b; }
    int64_t R() const { return r; }
    int64_t G() const { return g; }
    int64_t B() const { return b; }
};

struct BlurJob {
    const cSurfaceLock* ld;
    const PixelBuffer* source;
    int sW, sH;
    int x, y, w, h, rx, ry, sx, sy;
    bool keyed;
};

// How the blur reads and writes pixels, copied out of the layer's globals once: stores go
// through byte pointers, which would otherwise make the compiler reload every global per pixel.
struct BlurPixels {
    int bytes;  // 2 or 4, both surfaces
    bool keyed, d3d;
    uint32_t transmit;
    PixelLayout in;  // SurfaceLayout
    PixelLayout out;
    bool fullScreenBack, alphaBit;
};

// How a source pixel becomes a sample: transparent under the key when (p & keyMask) == keyValue
// (never without the key), else its channels. A 16-bit pixel's channels are bit fields, so its
// sample is the sum of one entry for its high byte and one for its low byte (which alone carries
// the count of a counted sum).
template <typename Sums>
struct SampleRule {
    uint32_t keyMask, keyValue;
    const Sums* high;  // 16 bits: 256 entries each
    const Sums* low;
    int rs, gs, bs;  // 16 bits: the channels in SurfaceLayout
    uint32_t rm, gm, bm;
};

#if defined(__SSE2__)
// Counted samples of 16 bytes of pixels, two to a register (zero where transparent under the key):
// a 32-bit pixel's bytes b, g, r widened to 16-bit lanes move up one lane over a count of one; a
// 16-bit pixel's channels are cut out eight at a time and interleaved the same way.
template <int Bytes>
inline void CountedSamples(const uint8_t* at, const SampleRule<CountedSums>& rule,
                           __m128i out[16 / Bytes / 2]) {
    const __m128i p = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at));
    if constexpr (Bytes == 4) {
        const __m128i t =
            _mm_cmpeq_epi32(_mm_and_si128(p, _mm_set1_epi32(static_cast<int>(rule.keyMask))),
                            _mm_set1_epi32(static_cast<int>(rule.keyValue)));
        const __m128i zero = _mm_setzero_si128(), one = _mm_set_epi32(0, 1, 0, 1);
        out[0] =
            _mm_andnot_si128(_mm_unpacklo_epi32(t, t),
                             _mm_or_si128(_mm_slli_epi64(_mm_unpacklo_epi8(p, zero), 16), one));
        out[1] =
            _mm_andnot_si128(_mm_unpackhi_epi32(t, t),
                             _mm_or_si128(_mm_slli_epi64(_mm_unpackhi_epi8(p, zero), 16), one));
    } else {
        // The key at 16 bits: a value with bits the mask or the pixel lacks never matches.
        uint32_t km = rule.keyMask & 0xFFFF, kv = rule.keyValue;
        if ((kv & ~km) != 0) km = 0, kv = 1;
        const __m128i t = _mm_cmpeq_epi16(_mm_and_si128(p, _mm_set1_epi16(static_cast<short>(km))),
                                          _mm_set1_epi16(static_cast<short>(kv)));
        auto channel = [&p](int shift, uint32_t max) {
            return _mm_and_si128(_mm_srl_epi16(p, _mm_cvtsi32_si128(shift)),
                                 _mm_set1_epi16(static_cast<short>(max)));
        };
        const __m128i r = channel(rule.rs, rule.rm), g = channel(rule.gs, rule.gm),
                      b = channel(rule.bs, rule.bm), one = _mm_set1_epi16(1);
        const __m128i nbLo = _mm_unpacklo_epi16(one, b), grLo = _mm_unpacklo_epi16(g, r);
        const __m128i nbHi = _mm_unpackhi_epi16(one, b), grHi = _mm_unpackhi_epi16(g, r);
        const __m128i tLo = _mm_unpacklo_epi16(t, t), tHi = _mm_unpackhi_epi16(t, t);
        out[0] = _mm_andnot_si128(_mm_unpacklo_epi32(tLo, tLo), _mm_unpacklo_epi32(nbLo, grLo));
        out[1] = _mm_andnot_si128(_mm_unpackhi_epi32(tLo, tLo), _mm_unpackhi_epi32(nbLo, grLo));
        out[2] = _mm_andnot_si128(_mm_unpacklo_epi32(tHi, tHi), _mm_unpacklo_epi32(nbHi, grHi));
        out[3] = _mm_andnot_si128(_mm_unpackhi_epi32(tHi, tHi), _mm_unpackhi_epi32(nbHi, grHi));
    }
}

// The counted column sums of i0 .. i1 - 1 moved 16 bytes of pixels at a time; returns the first
// column left to the plain loop.
template <int Bytes>
int MoveRowsCounted(const uint8_t* a, const uint8_t* b, int sx, int i0, int i1, CountedSums* col,
                    const SampleRule<CountedSums>& rule) {
    constexpr int kStep = 16 / Bytes, kRegs = kStep / 2;
    int i = i0;
    for (; i + kStep <= i1; i += kStep) {
        const ptrdiff_t at = static_cast<ptrdiff_t>(sx + i) * Bytes;
        __m128i in[kRegs], out[kRegs];
        if (a) CountedSamples<Bytes>(a + at, rule, in);
        if (b) CountedSamples<Bytes>(b + at, rule, out);
        for (int k = 0; k < kRegs; ++k) {
            __m128i* const c = reinterpret_cast<__m128i*>(col + i + 2 * k);
            __m128i v = _mm_loadu_si128(c);
            if (a) v = _mm_add_epi64(v, in[k]);
            if (b) v = _mm_sub_epi64(v, out[k]);
            _mm_storeu_si128(c, v);
        }
    }
    return i;
}
#endif

template <int Bytes>
inline uint32_t LoadPixel(const uint8_t* row, int at) {
    std::conditional_t<Bytes == 2, uint16_t, uint32_t> v;
    std::memcpy(&v, row + static_cast<ptrdiff_t>(at) * Bytes, Bytes);
    return v;
}

template <typename Sums, int Bytes>
inline Sums SampleOf(uint32_t p, const Sums* high, const Sums* low) {
    if constexpr (Bytes == 2) {
        Sums s = high[p >> 8];
        s += low[p & 255];
        return s;
    } else {
        return Sums::Of((p >> 16) & 255, (p >> 8) & 255, p & 255);
    }
}

// Source row `a` enters the column sums of columns i0 .. i1 - 1, row `b` leaves them (either may
// be null). The rule comes by value so that nothing is reloaded around the stores.
template <typename Sums, int Bytes>
void MoveRows(const uint8_t* a, const uint8_t* b, int sx, int i0, int i1, Sums* col, int32_t* cnt,
              SampleRule<Sums> rule) {
    const uint32_t km = rule.keyMask, kv = rule.keyValue;
    const Sums* const high = rule.high;
    const Sums* const low = rule.low;
#if defined(__SSE2__)
    if constexpr (std::is_same_v<Sums, CountedSums>)
        i0 = MoveRowsCounted<Bytes>(a, b, sx, i0, i1, col, rule);
#endif
    if (a && b) {
        for (int i = i0; i < i1; ++i) {
            const uint32_t pa = LoadPixel<Bytes>(a, sx + i), pb = LoadPixel<Bytes>(b, sx + i);
            const bool ta = (pa & km) == kv, tb = (pb & km) == kv;
            Sums v = col[i];
            v += ta ? Sums{} : SampleOf<Sums, Bytes>(pa, high, low);
            v -= tb ? Sums{} : SampleOf<Sums, Bytes>(pb, high, low);
            col[i] = v;
            if constexpr (!Sums::kCounted)
                cnt[i] += static_cast<int32_t>(!ta) - static_cast<int32_t>(!tb);
        }
    } else if (a) {
        for (int i = i0; i < i1; ++i) {
            const uint32_t pa = LoadPixel<Bytes>(a, sx + i);
            const bool ta = (pa & km) == kv;
            col[i] += ta ? Sums{} : SampleOf<Sums, Bytes>(pa, high, low);
            if constexpr (!Sums::kCounted) cnt[i] += static_cast<int32_t>(!ta);
        }
    } else if (b) {
        for (int i = i0; i < i1; ++i) {
            const uint32_t pb = LoadPixel<Bytes>(b, sx + i);
            const bool tb = (pb & km) == kv;
            col[i] -= tb ? Sums{} : SampleOf<Sums, Bytes>(pb, high, low);
            if constexpr (!Sums::kCounted) cnt[i] -= static_cast<int32_t>(!tb);
        }
    }
}

// Each pixel costs the same whatever the radii: column sums move down a row at a time, the box
// along a row a column at a time. Everything the loops use is held in locals: the stores go through
// byte pointers, which would otherwise make the compiler reload it for every pixel.
template <typename Sums, int Bytes>
void BlurRows(const BlurJob& job, const BlurPixels& px) {
    using Pixel = std::conditional_t<Bytes == 2, uint16_t, uint32_t>;
    const cSurfaceLock& ld = *job.ld;
    const PixelBuffer* const source = job.source;
    const int w = job.w, h = job.h, rx = job.rx, ry = job.ry, sx = job.sx, sy = job.sy;
    const int sH = job.sH;
    // Columns of the rectangle inside the source; only they ever gather samples.
    const int i0 = static_cast<int>(std::clamp<int64_t>(-int64_t{sx}, 0, w));
    const int i1 = static_cast<int>(std::clamp<int64_t>(int64_t{job.sW} - sx, i0, w));
    // Per column of the rectangle: the channel sums and the number of samples in the rows of the
    // box. rx empty columns on either side let the box run past the rectangle's ends uncut.
    const size_t padded = static_cast<size_t>(w) + 2 * static_cast<size_t>(rx);
    std::vector<Sums> columnStore(padded);
    std::vector<int32_t> countStore(Sums::kCounted ? 0 : padded, 0);
    Sums* const col = columnStore.data() + rx;
    int32_t* const cnt = Sums::kCounted ? nullptr : countStore.data() + rx;

    // Transparent under the key: (p & keyMask) == keyValue; without the key nothing is.
    uint32_t keyMask = 0, keyValue = 1;
    if (px.keyed) {
        if (!px.d3d)
            keyMask = 0xFFFFFFFFu, keyValue = px.transmit;
        else
            keyMask = Bytes == 2 ? 0xA000u : 0xFF000000u, keyValue = 0;
    }
    const bool keyed = px.keyed;
    // Samples of the high and low bytes of a 16-bit pixel in SurfaceLayout.
    std::vector<Sums> byteSamples;
    if constexpr (Bytes == 2) {
        byteSamples.resize(512);
        const PixelLayout& in = px.in;
        auto channel = [](uint32_t bits, int shift, int max) {
            return (bits >> shift) & static_cast<uint32_t>(max);
        };
        for (uint32_t v = 0; v < 256; ++v) {
            for (uint32_t part = 0; part < 2; ++part) {
                const uint32_t bits = part == 0 ? v << 8 : v;
                Sums& entry = byteSamples[part * 256 + v];
                entry = Sums::Of(channel(bits, in.nRShift, in.nRMax),
                                 channel(bits, in.nGShift, in.nGMax),
                                 channel(bits, in.nBShift, in.nBMax));
                if (part == 0) entry -= Sums::Of(0, 0, 0);
            }
        }
    }
    const SampleRule<Sums> rule{keyMask,
                                keyValue,
                                byteSamples.empty() ? nullptr : byteSamples.data(),
                                byteSamples.empty() ? nullptr : byteSamples.data() + 256,
                                px.in.nRShift,
                                px.in.nGShift,
                                px.in.nBShift,
                                static_cast<uint32_t>(px.in.nRMax),
                                static_cast<uint32_t>(px.in.nGMax),
                                static_cast<uint32_t>(px.in.nBMax)};
    auto load = [](const uint8_t* row, int at) { return LoadPixel<Bytes>(row, at); };
    auto sourceRow = [&](int j) -> const uint8_t* {
        const int64_t row = int64_t{sy} + j;
        if (j < 0 || j >= h || row < 0 || row >= sH) return nullptr;
        return source->Row(static_cast<int>(row));
    };
    // Rectangle row `in` enters the column sums, row `out` leaves them (either may be absent).
    auto moveRows = [&](int in, int out) {
        MoveRows<Sums, Bytes>(sourceRow(in), sourceRow(out), sx, i0, i1, col, cnt, rule);
    };

    const Divider divide(int64_t{2} * rx * 2 * ry);
    const uint64_t* const quotient = divide.Table();
    // How a pixel is written: 16 bits composes the output layout by table, one entry per averaged
    // channel value (at most its maximum in SurfaceLayout), green doubled into the full-screen back
    // buffer; 32 bits keeps the fourth byte in DirectDraw and sets it in Direct3D.
    std::vector<uint32_t> composeStore;
    const uint32_t* outR = nullptr;
    const uint32_t* outG = nullptr;
    const uint32_t* outB = nullptr;
    if constexpr (Bytes == 2) {
        const PixelLayout& in = px.in;
        const PixelLayout& o = px.out;
        const size_t size = static_cast<size_t>(std::max({in.nRMax, in.nGMax, in.nBMax, 0})) + 1;
        composeStore.resize(3 * size);
        const uint32_t alpha = px.alphaBit ? uint32_t{1} << o.nAShift : 0u;
        const int greenUp = px.fullScreenBack ? 1 : 0;
        for (uint32_t c = 0; c < size; ++c) {
            composeStore[c] = ((c & static_cast<uint32_t>(o.nRMax)) << o.nRShift) | alpha;
            composeStore[size + c] = ((c << greenUp) & static_cast<uint32_t>(o.nGMax)) << o.nGShift;
            composeStore[2 * size + c] = (c & static_cast<uint32_t>(o.nBMax)) << o.nBShift;
        }
        outR = composeStore.data(), outG = outR + size, outB = outG + size;
    }
    const uint32_t keepFourth = px.d3d ? 0u : 0xFF000000u, setFourth = px.d3d ? 0xFF000000u : 0u;

    // Rows j - ry .. j + ry - 1 of the rectangle are summed for row j.
    for (int j = 0; j < std::min(ry, h); ++j) moveRows(j, -1);
    const int dx = job.x;
    const int c0 = static_cast<int>(std::clamp<int64_t>(-int64_t{dx}, 0, w));
    const int c1 = static_cast<int>(std::clamp<int64_t>(int64_t{ld.Width()} - dx, c0, w));
    const int dHeight = ld.Height();
    for (int j = 0; j < h; ++j) {
        if (j > 0) moveRows(j + ry - 1, j - ry - 1);
        const int64_t dyRow = int64_t{job.y} + j;
        if (dyRow < 0 || dyRow >= dHeight) continue;
        const int64_t srow = int64_t{sy} + j;
        const uint8_t* const centreRow =
            (srow >= 0 && srow < sH) ? source->Row(static_cast<int>(srow)) : nullptr;
        // Under the key a pixel whose source pixel is outside the source cannot be tested and is
        // left, as is one under a transparent source pixel.
        int start = c0, end = c1;
        if (keyed) {
            if (!centreRow) continue;
            start = std::max(start, i0), end = std::min(end, i1);
        }
        if (start >= end) continue;
        uint8_t* const d = fx::RowOf(ld, static_cast<int>(dyRow));
        // The box of column i spans columns i - rx .. i + rx (exclusive).
        Sums box{};
        int64_t count = 0;
        for (int k = start - rx; k < start + rx; ++k) {
            box += col[k];
            if constexpr (!Sums::kCounted) count += cnt[k];
        }
        for (int i = start; i < end; ++i) {
            if constexpr (Sums::kCounted) count = box.N();
            const bool skip =
                (keyed && (load(centreRow, sx + i) & keyMask) == keyValue) || count <= 0;
            if (!skip) {
                uint32_t r, g, b;
                if (quotient) {
                    const uint64_t m = quotient[count - 1];
                    r = static_cast<uint32_t>((static_cast<uint64_t>(box.R()) * m) >> 32);
                    g = static_cast<uint32_t>((static_cast<uint64_t>(box.G()) * m) >> 32);
                    b = static_cast<uint32_t>((static_cast<uint64_t>(box.B()) * m) >> 32);
                } else {
                    r = static_cast<uint32_t>(box.R() / count);
                    g = static_cast<uint32_t>(box.G() / count);
                    b = static_cast<uint32_t>(box.B() / count);
                }
                const int at = dx + i;
                uint32_t out;
                if constexpr (Bytes == 4)
                    out = setFourth | (load(d, at) & keepFourth) | (r << 16) | (g << 8) | b;
                else
                    out = outR[r] | outG[g] | outB[b];
                const Pixel value = static_cast<Pixel>(out);
                std::memcpy(d + static_cast<ptrdiff_t>(at) * Bytes, &value, Bytes);
            }
            box += col[i + rx];
            box -= col[i - rx];
            if constexpr (!Sums::kCounted) count += cnt[i + rx] - cnt[i - rx];
        }
    }
}

template <typename Sums>
void BlurRows(const BlurJob& job, const BlurPixels& px) {
    if (px.bytes == 2)
        BlurRows<Sums, 2>(job, px);
    else
        BlurRows<Sums, 4>(job, px);
}

}  // namespace

bool DDBlur(DDSURFACEDATA* dst, int x, int y, int w, int h, int radiusX, int radiusY,
            DDSURFACEDATA* src, int sx, int sy, int colorKey) {
    if (radiusX == 0 || radiusY == 0) return true;
    cSurfaceLock ld, ls;
    if (!ld.Lock(dst) || !ls.Lock(src)) return false;
    if (nDDBpp == 8) {
        WriteGameLog(SJ("8ビットぼかしは不可能！"));
        return true;
    }
    // A negative radius gathers no sample at all.
    if (radiusX < 0 || radiusY < 0 || w <= 0 || h <= 0) return true;
    // A box wider than the rectangle takes all of it: the result is the same.
    const int rx = std::min(radiusX, w), ry = std::min(radiusY, h);
    const PixelBuffer* source = ls.Buffer();
    PixelBuffer copy;
    if (source == ld.Buffer()) {
        // Reading what was just written would smear the picture: blur from a copy.
        copy = *source;
        source = &copy;
    }
    const BlurJob job{&ld, source, ls.Width(), ls.Height(),  x, y, w, h, rx,
                      ry,  sx,     sy,         colorKey == 1};
    BlurPixels px{ld.BytesPerPixel(), colorKey == 1, DDIsD3D(), dwDDTransmit,
                  SurfaceLayout,      SurfaceLayout, false,     false};
    if (px.bytes == 2 && px.d3d) {
        px.fullScreenBack = DDIsFullScreenBackBuffer(ld.Surface());
        if (px.fullScreenBack) px.out = BackBufferLayout;
        px.alphaBit = !px.fullScreenBack && (SurfaceLayout.nAMax & 1) != 0;
    }
    const int64_t boxSize = int64_t{2} * rx * 2 * ry;
    const int64_t channelMax =
        px.bytes == 2 ? std::max({SurfaceLayout.nRMax, SurfaceLayout.nGMax, SurfaceLayout.nBMax})
                      : 255;
    if (boxSize * std::max<int64_t>(channelMax, 1) <= CountedSums::kMaxSum)
        BlurRows<CountedSums>(job, px);
    else if (boxSize <= PackedSums::kMaxCount)
        BlurRows<PackedSums>(job, px);
    else
        BlurRows<WideSums>(job, px);
    return true;
}

// Mosaic and blur: CPU filters over a rectangle of the source, written through cSurfaceLock.
// Only pixels inside the source surface are ever read; a rectangle that runs past the source
// simply has fewer pixels to take from there.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

#include "app/report_log.h"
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
            const uint32_t p = fx::Load(row, px, bytes);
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
    int operator()(int64_t s, int64_t c) const {
        if (m_.empty()) return static_cast<int>(s / c);
        return static_cast<int>((static_cast<uint64_t>(s) * m_[static_cast<size_t>(c - 1)]) >> 32);
    }
    // Three sums by one count.
    void Divide3(int64_t a, int64_t b, int64_t c, int64_t count, uint32_t out[3]) const {
        if (m_.empty()) {
            out[0] = static_cast<uint32_t>(a / count);
            out[1] = static_cast<uint32_t>(b / count);
            out[2] = static_cast<uint32_t>(c / count);
            return;
        }
        const uint64_t m = m_[static_cast<size_t>(count - 1)];
        out[0] = static_cast<uint32_t>((static_cast<uint64_t>(a) * m) >> 32);
        out[1] = static_cast<uint32_t>((static_cast<uint64_t>(b) * m) >> 32);
        out[2] = static_cast<uint32_t>((static_cast<uint64_t>(c) * m) >> 32);
    }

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
    const bool average = !lpDTCon && (nDDBpp == 16 || nDDBpp == 32);
    const bool toFullScreenBack = lpDTCon && nDDBpp == 16 && DDIsFullScreenBackBuffer(ld.Surface());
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
                if (lpDTCon && nDDBpp == 32) value |= 0xFF000000u;
                if (toFullScreenBack) {
                    int r, g, b;
                    Split16(p, &r, &g, &b);
                    value = Compose16For(ld.Surface(), r, g, b);
                }
            }
            const bool keepFourth = !lpDTCon && nDDBpp == 32;
            for (int64_t py = dy0; py < dy1; ++py) {
                uint8_t* row = fx::RowOf(ld, static_cast<int>(py));
                for (int64_t px = dx0; px < dx1; ++px) {
                    uint32_t v = value;
                    if (keepFourth) v |= fx::Load(row, static_cast<int>(px), dBytes) & 0xFF000000u;
                    fx::Store(row, static_cast<int>(px), dBytes, v);
                }
            }
        }
    }
    return true;
}

namespace {

// Channel sums of the blur. Packed: red, green and blue in 21-bit lanes of one word, enough for
// boxes of up to 8,223 samples of 0..255 (a lane never carries into the next). Wide: three words
// for larger boxes.
struct PackedSums {
    uint64_t v = 0;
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

    uint32_t Compose16(uint32_t r, uint32_t g, uint32_t b) const {
        if (fullScreenBack) g <<= 1;
        return ((r & static_cast<uint32_t>(out.nRMax)) << out.nRShift) |
               ((g & static_cast<uint32_t>(out.nGMax)) << out.nGShift) |
               ((b & static_cast<uint32_t>(out.nBMax)) << out.nBShift) |
               (alphaBit ? uint32_t{1} << out.nAShift : 0u);
    }
};

// Each pixel costs the same whatever the radii: column sums move down a row at a time, the box
// along a row a column at a time.
template <typename Sums, int Bytes>
void BlurRows(const BlurJob& job, const BlurPixels& px) {
    const cSurfaceLock& ld = *job.ld;
    const int w = job.w, h = job.h, rx = job.rx, ry = job.ry, sx = job.sx, sy = job.sy;
    const size_t n = static_cast<size_t>(w);
    // Per column of the rectangle: the channel sums and the number of samples in the rows of
    // the box (only pixels inside the source, not transparent under the key, count).
    std::vector<Sums> column(n);
    std::vector<int32_t> counts(n, 0);
    const int i0 = static_cast<int>(std::clamp<int64_t>(-int64_t{sx}, 0, w));
    const int i1 = static_cast<int>(std::clamp<int64_t>(int64_t{job.sW} - sx, i0, w));
    const bool keyed = px.keyed;
    const int rs = px.in.nRShift, gs = px.in.nGShift, bs = px.in.nBShift;
    const uint32_t rm = static_cast<uint32_t>(px.in.nRMax), gm = static_cast<uint32_t>(px.in.nGMax),
                   bm = static_cast<uint32_t>(px.in.nBMax);
    auto load = [](const uint8_t* row, int at) {
        if constexpr (Bytes == 2) {
            uint16_t v;
            std::memcpy(&v, row + at * 2, 2);
            return uint32_t{v};
        } else {
            uint32_t v;
            std::memcpy(&v, row + at * 4, 4);
            return v;
        }
    };
    const bool d3d = px.d3d;
    const uint32_t transmit = px.transmit;
    auto transparent = [d3d, transmit](uint32_t p) {
        if (!d3d) return p == transmit;
        if constexpr (Bytes == 2) return (p & 0xA000) == 0;
        return (p >> 24) == 0;
    };
    // A source pixel as a sample, with its weight (0 when transparent under the key).
    auto sampleOf = [&](const uint8_t* row, int at, Sums* sample) -> int32_t {
        const uint32_t p = load(row, at);
        if (keyed && transparent(p)) {
            *sample = Sums{};
            return 0;
        }
        if constexpr (Bytes == 2)
            *sample = Sums::Of((p >> rs) & rm, (p >> gs) & gm, (p >> bs) & bm);
        else
            *sample = Sums::Of((p >> 16) & 255, (p >> 8) & 255, p & 255);
        return 1;
    };
    auto sourceRow = [&](int j) -> const uint8_t* {
        const int64_t row = int64_t{sy} + j;
        if (j < 0 || j >= h || row < 0 || row >= job.sH) return nullptr;
        return job.source->Row(static_cast<int>(row));
    };
    // Rectangle row `in` enters the column sums, row `out` leaves them (either may be absent).
    auto moveRows = [&](int in, int out) {
        const uint8_t* a = sourceRow(in);
        const uint8_t* b = sourceRow(out);
        Sums* col = column.data();
        int32_t* cnt = counts.data();
        Sums sa, sb;
        if (a && b) {
            for (int i = i0; i < i1; ++i) {
                const int32_t na = sampleOf(a, sx + i, &sa), nb = sampleOf(b, sx + i, &sb);
                col[i] += sa;
                col[i] -= sb;
                cnt[i] += na - nb;
            }
        } else if (a) {
            for (int i = i0; i < i1; ++i) {
                cnt[i] += sampleOf(a, sx + i, &sa);
                col[i] += sa;
            }
        } else if (b) {
            for (int i = i0; i < i1; ++i) {
                cnt[i] -= sampleOf(b, sx + i, &sb);
                col[i] -= sb;
            }
        }
    };
    const Divider divide(int64_t{2} * rx * 2 * ry);
    // Rows j - ry .. j + ry - 1 of the rectangle are summed for row j.
    for (int j = 0; j < std::min(ry, h); ++j) moveRows(j, -1);
    const int c0 = static_cast<int>(std::clamp<int64_t>(-int64_t{job.x}, 0, w));
    const int c1 = static_cast<int>(std::clamp<int64_t>(int64_t{ld.Width()} - job.x, c0, w));
    const int dHeight = ld.Height();
    for (int j = 0; j < h; ++j) {
        if (j > 0) moveRows(j + ry - 1, j - ry - 1);
        const int64_t dyRow = int64_t{job.y} + j;
        if (dyRow < 0 || dyRow >= dHeight || c0 >= c1) continue;
        uint8_t* d = fx::RowOf(ld, static_cast<int>(dyRow)) + static_cast<ptrdiff_t>(job.x) * Bytes;
        const int64_t srow = int64_t{sy} + j;
        const uint8_t* centreRow =
            (srow >= 0 && srow < job.sH) ? job.source->Row(static_cast<int>(srow)) : nullptr;
        // The box of column i spans columns i - rx .. i + rx (exclusive), cut to the rectangle.
        const Sums* col = column.data();
        const int32_t* cnt = counts.data();
        Sums box;
        int64_t count = 0;
        int lo = std::max(0, c0 - rx), hi = lo;
        for (int i = c0; i < c1; ++i) {
            for (const int end = std::min(w, i + rx); hi < end; ++hi) {
                box += col[hi];
                count += cnt[hi];
            }
            for (const int start = std::max(0, i - rx); lo < start; ++lo) {
                box -= col[lo];
                count -= cnt[lo];
            }
            if (keyed) {
                // The pixel under a transparent source pixel is left; one outside the source
                // cannot be tested and is left too.
                if (!centreRow || i < i0 || i >= i1) continue;
                if (transparent(load(centreRow, sx + i))) continue;
            }
            if (count <= 0) continue;
            uint32_t c[3];
            divide.Divide3(box.R(), box.G(), box.B(), count, c);
            uint32_t out;
            if constexpr (Bytes == 4) {
                out = (d3d ? 0xFF000000u : load(d, i) & 0xFF000000u) | (c[0] << 16) | (c[1] << 8) |
                      c[2];
            } else {
                out = px.Compose16(c[0], c[1], c[2]);
            }
            std::memcpy(d + i * Bytes, &out, Bytes);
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
    BlurPixels px{ld.BytesPerPixel(),
                  colorKey == 1,
                  lpDTCon != nullptr,
                  dwDDTransmit,
                  SurfaceLayout,
                  SurfaceLayout,
                  false,
                  false};
    if (px.bytes == 2 && px.d3d) {
        px.fullScreenBack = DDIsFullScreenBackBuffer(ld.Surface());
        if (px.fullScreenBack) px.out = BackBufferLayout;
        px.alphaBit = !px.fullScreenBack && (SurfaceLayout.nAMax & 1) != 0;
    }
    if (int64_t{2} * rx * 2 * ry <= PackedSums::kMaxCount)
        BlurRows<PackedSums>(job, px);
    else
        BlurRows<WideSums>(job, px);
    return true;
}

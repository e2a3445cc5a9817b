// Mosaic and blur: CPU filters over a rectangle of the source, written through cSurfaceLock.
// Only pixels inside the source surface are ever read; a rectangle that runs past the source
// simply has fewer pixels to take from there.
#include <algorithm>
#include <cstdint>
#include <vector>

#include "app/report_log.h"
#include "gfx/dd_effect_pixels.h"
#include "gfx/dd_effects.h"
#include "platform/text_encoding.h"

namespace {

// One block's colour at 16 and 32 bits in DirectDraw: the average of its counted pixels.
// False when the block is not to be written.
bool AverageBlock(const cSurfaceLock& ls, int x0, int y0, int x1, int y1, bool keyed,
                  uint32_t* value) {
    const int bytes = ls.BytesPerPixel();
    int64_t sr = 0, sg = 0, sb = 0, count = 0;
    const fx::Maxima m = fx::LayoutMaxima();
    for (int py = y0; py < y1; ++py) {
        const uint8_t* row = fx::RowOf(ls, py);
        for (int px = x0; px < x1; ++px) {
            const uint32_t p = fx::Load(row, px, bytes);
            if (keyed && IsTransmitPixel(p)) continue;
            int r, g, b;
            fx::SplitRgb(p, &r, &g, &b);
            if (nDDBpp == 16) {
                r = ScaleTo255(r, m.r);
                g = ScaleTo255(g, m.g);
                b = ScaleTo255(b, m.b);
            }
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
                if (!AverageBlock(ls, static_cast<int>(sx0), static_cast<int>(sy0),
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
    const bool keyed = colorKey == 1;
    const int sBytes = ls.BytesPerPixel(), dBytes = ld.BytesPerPixel();

    // The source rectangle's samples, one row at a time: channels and a weight (1 when the
    // pixel lies inside the source and is not transparent under the key).
    const PixelBuffer* source = ls.Buffer();
    PixelBuffer copy;
    if (source == ld.Buffer()) {
        // Reading what was just written would smear the picture: blur from a copy.
        copy = *source;
        source = &copy;
    }
    const int sW = ls.Width(), sH = ls.Height();
    const size_t n = static_cast<size_t>(w);
    std::vector<int64_t> cr(n, 0), cg(n, 0), cb(n, 0), cc(n, 0);
    std::vector<int64_t> pr(n + 1), pg(n + 1), pb(n + 1), pc(n + 1);
    // i0 .. i1: the columns of the rectangle that lie inside the source.
    const int i0 = static_cast<int>(std::clamp<int64_t>(-int64_t{sx}, 0, w));
    const int i1 = static_cast<int>(std::clamp<int64_t>(int64_t{sW} - sx, i0, w));
    auto addRow = [&](int j, int sign) {
        const int64_t row = int64_t{sy} + j;
        if (row < 0 || row >= sH) return;
        const uint8_t* s = source->Row(static_cast<int>(row));
        for (int i = i0; i < i1; ++i) {
            const uint32_t p = fx::Load(s, sx + i, sBytes);
            if (keyed && IsTransmitPixel(p)) continue;
            int r, g, b;
            fx::SplitRgb(p, &r, &g, &b);
            cr[static_cast<size_t>(i)] += sign * r;
            cg[static_cast<size_t>(i)] += sign * g;
            cb[static_cast<size_t>(i)] += sign * b;
            cc[static_cast<size_t>(i)] += sign;
        }
    };
    // Rows j - ry .. j + ry - 1 of the rectangle are summed for row j.
    for (int j = 0; j < std::min(ry, h); ++j) addRow(j, 1);
    for (int j = 0; j < h; ++j) {
        if (j > 0) {
            if (j + ry - 1 < h) addRow(j + ry - 1, 1);
            if (j - ry - 1 >= 0) addRow(j - ry - 1, -1);
        }
        const int64_t dyRow = int64_t{y} + j;
        if (dyRow < 0 || dyRow >= ld.Height()) continue;
        for (size_t i = 0; i < n; ++i) {
            pr[i + 1] = pr[i] + cr[i];
            pg[i + 1] = pg[i] + cg[i];
            pb[i + 1] = pb[i] + cb[i];
            pc[i + 1] = pc[i] + cc[i];
        }
        uint8_t* d = fx::RowOf(ld, static_cast<int>(dyRow));
        const int64_t srow = int64_t{sy} + j;
        const uint8_t* centreRow =
            (srow >= 0 && srow < sH) ? source->Row(static_cast<int>(srow)) : nullptr;
        const int c0 = static_cast<int>(std::clamp<int64_t>(-int64_t{x}, 0, w));
        const int c1 = static_cast<int>(std::clamp<int64_t>(int64_t{ld.Width()} - x, c0, w));
        for (int i = c0; i < c1; ++i) {
            if (keyed) {
                // The pixel under a transparent source pixel is left; one outside the source
                // cannot be tested and is left too.
                if (!centreRow || i < i0 || i >= i1) continue;
                if (IsTransmitPixel(fx::Load(centreRow, sx + i, sBytes))) continue;
            }
            const size_t lo = static_cast<size_t>(std::max(0, i - rx));
            const size_t hi = static_cast<size_t>(std::min(w, i + rx));
            const int64_t count = pc[hi] - pc[lo];
            if (count <= 0) continue;
            const int r = static_cast<int>((pr[hi] - pr[lo]) / count);
            const int g = static_cast<int>((pg[hi] - pg[lo]) / count);
            const int b = static_cast<int>((pb[hi] - pb[lo]) / count);
            const uint32_t old = fx::Load(d, x + i, dBytes);
            fx::Store(d, x + i, dBytes, fx::ComposeRgb(ld, old, r, g, b));
        }
    }
    return true;
}

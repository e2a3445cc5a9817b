// The disc, the lens and the rotation in every mode, against their arithmetic recomputed here.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>

#include "dd_effect_fixture.h"
#include "gfx/dd_internal.h"
#include "gfx/pixel_rules.h"

using namespace gfxtest;

namespace {

bool Diagonal(int x, int y) {
    return (x + y) % 4 == 0;
}
int Varied(int x, int y) {
    return (x * 5 + y * 3) % 13 == 0 ? 0 : 1 + (x * 41 + y * 67) % 254;
}

class ShapeTest : public EffectTest {
protected:
    // The disc as rows or bands of rectangle copies, straight from its definition.
    static void Disc(TagCanvas* want, int cx, int cy, int hw, int hh, int r, int band, int scx,
                     int scy, int srcW, int srcH, const std::function<bool(int, int)>& hole) {
        if (r <= 0 || band <= 0) return;
        const int64_t left = std::max<int64_t>(0, int64_t{scx} - hw);
        const int64_t right = std::min<int64_t>(int64_t{scx} + hw, srcW);
        auto span = [&](int64_t top, int64_t rows) {
            const int64_t mid = top + (rows >> 1);
            const int64_t v = int64_t{r} * r - mid * mid;
            int64_t s = v < 0 ? 0 : static_cast<int64_t>(std::sqrt(static_cast<double>(v)));
            if (s == r) s = r - 1;
            int64_t start = scx - s, width = 2 * s, shift = 0;
            if (start < left) shift = left - start, start = left, width -= shift;
            if (start + width > right) width = right - start;
            if (width <= 0) return;
            // Rows far off the canvas are cut here so the numbers stay small.
            int64_t y0 = cy + top, y1 = y0 + rows, sy0 = scy + top;
            if (y1 <= 0 || y0 >= want->height) return;
            if (y0 < 0) sy0 -= y0, y0 = 0;
            want->Paint(static_cast<int>(cx - s + shift), static_cast<int>(y0),
                        static_cast<int>(width),
                        static_cast<int>(std::min<int64_t>(y1, want->height) - y0),
                        static_cast<int>(start), static_cast<int>(sy0), srcW, srcH, hole);
        };
        if (band == 1) {
            for (int64_t dy = r - 1; dy >= -int64_t{r}; --dy) {
                if (dy >= hh) continue;
                if (dy < -hh) break;
                span(dy, 1);
            }
            return;
        }
        for (int64_t top = r - band; top >= -int64_t{r}; top -= band) {
            if (top >= hh) continue;
            if (top + band <= -hh) break;
            if (top + band > hh)
                top = hh - band;
            else if (top < -hh)
                top = -hh;
            span(top, band);
        }
    }
};

TEST_P(ShapeTest, CircleBlt) {
    struct Case {
        const char* name;
        int cx, cy, hw, hh, r, band, scx, scy, key;
    };
    const Case cases[] = {
        {"radius 6 in rows", 12, 10, 8, 8, 6, 1, 8, 7, 0},
        {"a half height below the radius cuts the rows", 12, 10, 8, 3, 6, 1, 8, 7, 0},
        {"bands of 3 moved inside the box", 12, 10, 9, 5, 7, 3, 8, 7, 0},
        {"bands of 4, the span cut to the half width", 12, 10, 3, 9, 7, 4, 8, 7, 1},
        {"the span cut by the source's left edge", 12, 10, 9, 9, 7, 1, 3, 7, 0},
        {"the span cut by the source's right edge", 12, 10, 9, 9, 7, 2, 13, 7, 1},
        {"a band taller than the box has no row inside the disc", 12, 10, 8, 1, 2, 9, 8, 7, 0},
        {"a huge radius inside a small box", 12, 10, 3, 4, 100000, 1, 8, 7, 0},
        {"a huge radius in bands", 12, 10, 5, 1000000, 1000000, 7, 8, 7, 0},
        {"a huge box and band", 12, 10, 5, INT_MAX, 9, INT_MAX / 2, 8, 7, 0},
        {"near the destination's top-left corner", 2, 1, 8, 8, 6, 2, 8, 7, 1},
        {"no band height", 12, 10, 8, 8, 6, 0, 8, 7, 0},
    };
    DDSURFACEDATA picture, keyed;
    MakeTagged(&picture, 16, 15);
    MakeTagged(&keyed, 16, 15, Diagonal);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DDSURFACEDATA dst;
        MakeTarget(&dst, 24, 20);
        DDCircleBlt(&dst, c.cx, c.cy, c.hw, c.hh, c.r, c.band, c.key ? &keyed : &picture, c.scx,
                    c.scy, c.key);
        TagCanvas want(24, 20);
        Disc(&want, c.cx, c.cy, c.hw, c.hh, c.r, c.band, c.scx, c.scy, 16, 15,
             c.key ? std::function<bool(int, int)>(Diagonal) : nullptr);
        EXPECT_TRUE(SameImage(Tags(&dst), want.tags, 24));
    }
    // Radius 1 draws nothing; radius 2 draws rows -1, 0 and 1, each 2 pixels from cx - 1.
    DDSURFACEDATA dst;
    MakeTarget(&dst, 24, 20);
    DDCircleBlt(&dst, 12, 10, 8, 8, 1, 1, &picture, 8, 7, 0);
    EXPECT_EQ(Tags(&dst), std::vector<int>(24 * 20, -1));
    DDCircleBlt(&dst, 12, 10, 8, 8, 2, 1, &picture, 8, 7, 0);
    TagCanvas want(24, 20);
    for (int dy = -1; dy <= 1; ++dy) want.Paint(11, 10 + dy, 2, 1, 7, 7 + dy, 16, 15);
    EXPECT_TRUE(SameImage(Tags(&dst), want.tags, 24));
}

TEST_P(ShapeTest, Lens) {
    DDSURFACEDATA src;
    MakePicture(&src, 20, 20, Varied);
    const std::vector<uint32_t> s = RawImage(&src);
    struct Case {
        const char* name;
        int cx, cy, r, d, scx, scy, key, clear;
    };
    const Case cases[] = {
        {"depth 0 samples the centre", 12, 12, 10, 0, 10, 10, 0, 0},
        {"radius 10, depth 5", 12, 12, 10, 5, 10, 10, 0, 0},
        {"radius 7, depth 3, with the key", 11, 13, 7, 3, 9, 8, 1, 0},
        {"past the destination's edges", 2, 21, 9, 4, 10, 10, 1, 0},
        {"reaching past the source", 12, 12, 11, 2, 2, 17, 0, 0},
        {"clearing the square", 12, 12, 8, 6, 3, 3, 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DDSURFACEDATA dst;
        MakeTarget(&dst, 24, 24);
        std::vector<uint32_t> want = RawImage(&dst);
        const int64_t L = static_cast<int64_t>(std::sqrt(double(c.r * c.r + c.d * c.d)));
        const bool clearing = D3D() && Mode().depth == 32 && c.clear;
        for (int dy = -c.r; dy <= c.r; ++dy)
            for (int dx = -c.r; dx <= c.r; ++dx) {
                const int px = c.cx + dx, py = c.cy + dy;
                if (px < 0 || py < 0 || px >= 24 || py >= 24) continue;
                uint32_t& out = want[static_cast<size_t>(py * 24 + px)];
                if (dx * dx + dy * dy > c.r * c.r) {
                    if (clearing) out = 0;
                    continue;
                }
                const double q = std::sqrt(double(L * L - (dx * dx + dy * dy)));
                int ox = dx, oy = dy;
                if (q != 0) {
                    ox = static_cast<int>(dx * c.d / q + 0.5);
                    oy = static_cast<int>(dy * c.d / q + 0.5);
                }
                const int qx = c.scx + ox, qy = c.scy + oy;
                if (qx < 0 || qy < 0 || qx >= 20 || qy >= 20) {
                    if (clearing) out = 0;
                    continue;
                }
                const uint32_t p = s[static_cast<size_t>(qy * 20 + qx)];
                if (!D3D()) {
                    if (p != dwDDTransmit) out = p;
                } else if (Mode().depth == 16) {
                    if (!(c.key && IsTransmitPixel(p))) out = p;
                } else if (clearing) {
                    out = (p >> 24) == 0 ? 0 : p;
                } else if ((p >> 24) != 0) {
                    out = p;
                }
            }
        EXPECT_TRUE(DDBltLens(&dst, c.cx, c.cy, c.r, c.d, &src, c.scx, c.scy, c.key, c.clear));
        EXPECT_TRUE(SameImage(RawImage(&dst), want, 24));
    }
    // Degenerate lenses draw nothing and say so; a huge radius stays inside the surface.
    DDSURFACEDATA dst;
    MakeTarget(&dst, 24, 24);
    const std::vector<uint32_t> blank = RawImage(&dst);
    EXPECT_FALSE(DDBltLens(&dst, 12, 12, 0, 3, &src, 10, 10, 0, 0));
    EXPECT_FALSE(DDBltLens(&dst, 12, 12, -1, 3, &src, 10, 10, 0, 0));
    EXPECT_FALSE(DDBltLens(&dst, 12, 12, 5, -1, &src, 10, 10, 0, 0));
    EXPECT_FALSE(DDBltLens(&dst, 12, 12, 4, 10, &src, 10, 10, 0, 0));  // L = 10 = depth
    EXPECT_EQ(RawImage(&dst), blank);
    EXPECT_TRUE(DDBltLens(&dst, 12, 12, INT_MAX, INT_MAX / 3, &src, 10, 10, 0, 0));
}

class RotateTest : public EffectTest {
protected:
    // The CPU rotation by its definition, into a copy of the destination's raw pixels.
    std::vector<uint32_t> Rotated(DDSURFACEDATA* dst, DDSURFACEDATA* src, int x, int y, int w,
                                  int h, int px, int py, int angle, int sx, int sy, bool keyed) {
        std::vector<uint32_t> out = RawImage(dst);
        const std::vector<uint32_t> s = RawImage(src);
        const double rad = angle * M_PI / 180.0;
        const int Sf = static_cast<int>(std::sin(rad) * 1024),
                  Cf = static_cast<int>(std::cos(rad) * 1024);
        const int Si = static_cast<int>(std::sin(-rad) * 1024),
                  Ci = static_cast<int>(std::cos(-rad) * 1024);
        int minX = INT_MAX, maxX = INT_MIN, minY = INT_MAX, maxY = INT_MIN;
        for (auto [cxp, cyp] : {std::pair{0, 0}, {w - 1, 0}, {0, h - 1}, {w - 1, h - 1}}) {
            const int dx = cxp - px, dy = cyp - py;
            const int tx = ((dx * Cf - dy * Sf) >> 10) + px, ty = ((dx * Sf + dy * Cf) >> 10) + py;
            minX = std::min(minX, tx), maxX = std::max(maxX, tx);
            minY = std::min(minY, ty), maxY = std::max(maxY, ty);
        }
        const uint32_t transmit = D3D() ? 0u : dwDDTransmit;
        for (int yy = minY - 2; yy < maxY + 2; ++yy)
            for (int xx = minX - 2; xx < maxX + 2; ++xx) {
                const int dx = x + xx - px, dy = y + yy - py;
                if (dx < 0 || dy < 0 || dx >= dst->nWidth || dy >= dst->nHeight) continue;
                const int u = (((xx - px) * Ci - (yy - py) * Si) >> 10) + px;
                const int v = (((yy - py) * Ci + (xx - px) * Si) >> 10) + py;
                if (u < 0 || u >= w || v < 0 || v >= h) continue;
                if (sx + u < 0 || sy + v < 0 || sx + u >= src->nWidth || sy + v >= src->nHeight)
                    continue;
                const uint32_t p = s[static_cast<size_t>((sy + v) * src->nWidth + sx + u)];
                if (keyed && p == transmit) continue;
                out[static_cast<size_t>(dy * dst->nWidth + dx)] = p;
            }
        return out;
    }
};

TEST_P(RotateTest, CpuRotationByItsArithmetic) {
    // DirectDraw, and Direct3D with a source the device cannot draw.
    const int memory = D3D() ? DTMEMORYTYPE_SYSTEM : DTMEMORYTYPE_VIDEO_RT;
    DDSURFACEDATA src;
    MakePicture(&src, 20, 16, Varied, memory);
    struct Case {
        const char* name;
        int x, y, w, h, angle, sx, sy, key;
    };
    const Case cases[] = {
        {"angle 0", 12, 12, 10, 8, 0, 2, 3, 1},
        {"angle 90", 12, 12, 10, 8, 90, 0, 0, 1},
        {"angle 45", 12, 12, 12, 9, 45, 4, 2, 1},
        {"angle -30, opaque", 12, 12, 16, 12, -30, 0, 0, 0},
        {"angle 180", 12, 12, 9, 7, 180, 1, 1, 1},
        {"angle 400", 12, 12, 10, 10, 400, 3, 3, 0},
        {"past the edges", 1, 22, 14, 12, 20, 0, 0, 1},
        {"past the source", 12, 12, 14, 12, 10, 12, 10, 0},
        {"before the source", 12, 12, 14, 12, 70, -4, -3, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DDSURFACEDATA dst;
        MakeTarget(&dst, 26, 26);
        const std::vector<uint32_t> want =
            Rotated(&dst, &src, c.x, c.y, c.w, c.h, c.w >> 1, c.h >> 1, c.angle, c.sx, c.sy, c.key);
        EXPECT_TRUE(DDBltRotate(&dst, c.x, c.y, c.w, c.h, c.w >> 1, c.h >> 1, c.angle, &src, c.sx,
                                c.sy, c.key));
        EXPECT_TRUE(SameImage(RawImage(&dst), want, 26));
    }
}

TEST_P(RotateTest, PivotLandsOnThePointAndTurnsClockwise) {
    // Both paths: the device's quad (video-memory source) and the CPU mapping.
    for (int memory : {DTMEMORYTYPE_VIDEO_RT, DTMEMORYTYPE_SYSTEM}) {
        if (!D3D() && memory == DTMEMORYTYPE_SYSTEM) continue;
        SCOPED_TRACE(memory);
        DDSURFACEDATA picture;
        MakeTagged(&picture, 16, 15, nullptr, memory);
        DDSURFACEDATA dst;
        MakeTarget(&dst, 24, 24);
        // Angle 0: the 8 x 6 rectangle at (2, 3), pivot (4, 3) on (12, 12).
        EXPECT_TRUE(DDBltRotate(&dst, 12, 12, 8, 6, 4, 3, 0, &picture, 2, 3, 1));
        TagCanvas want(24, 24);
        want.Paint(8, 9, 8, 6, 2, 3, 16, 15);
        EXPECT_TRUE(SameImage(Tags(&dst), want.tags, 24));
        // Angle 90: the source pixel one right of what the pivot shows lands one below it, the
        // one below lands one left. The CPU turns about the pivot pixel itself; the device turns
        // the quad about the pivot's corner, which moves the picture by half a pixel each way.
        MakeTarget(&dst, 24, 24);
        EXPECT_TRUE(DDBltRotate(&dst, 12, 12, 8, 6, 4, 3, 90, &picture, 2, 3, 1));
        const std::vector<int> tags = Tags(&dst);
        auto at = [&](int x, int y) { return tags[static_cast<size_t>(y * 24 + x)]; };
        const int pivot = (2 + 4) + kTagWidth * (3 + 3);
        const bool device = memory == DTMEMORYTYPE_VIDEO_RT;
        EXPECT_EQ(at(12, 12), device && D3D() ? pivot - kTagWidth : pivot);
        EXPECT_EQ(at(12, 13), at(12, 12) + 1);
        EXPECT_EQ(at(11, 12), at(12, 12) + kTagWidth);
        // The 8-pixel side now runs from 4 above the pivot to 3 below it.
        EXPECT_NE(at(12, 8), -1);
        EXPECT_EQ(at(12, 7), -1);
        EXPECT_EQ(at(12, 16), -1);
    }
}

INSTANTIATE_TEST_SUITE_P(Modes, ShapeTest, ::testing::ValuesIn(kAllModes), ModeName);
INSTANTIATE_TEST_SUITE_P(Modes, RotateTest, ::testing::ValuesIn(kAllModes), ModeName);

}  // namespace

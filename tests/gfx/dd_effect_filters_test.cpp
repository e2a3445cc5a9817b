// Mosaic and blur in every mode, value for value against their arithmetic recomputed here.
#include <gtest/gtest.h>

#include "base/report_log.h"
#include "dd_effect_fixture.h"
#include "gfx/pixel_rules.h"

using namespace gfxtest;

namespace {

// A picture with some variety in every channel and a few transparent pixels.
int Varied(int x, int y) {
    return (x * 7 + y * 3) % 11 == 0 ? 0 : 1 + (x * 37 + y * 91) % 254;
}
int Opaque(int x, int y) {
    return 1 + (x * 37 + y * 91) % 254;
}

struct Image {
    int w, h;
    std::vector<uint32_t> px;
    uint32_t At(int x, int y) const { return px[static_cast<size_t>(y * w + x)]; }
    bool Has(int x, int y) const { return x >= 0 && y >= 0 && x < w && y < h; }
};

class FilterTest : public EffectTest {
protected:
    Image Snap(DDSURFACEDATA* sd) { return {sd->nWidth, sd->nHeight, RawImage(sd)}; }
    bool Transparent(uint32_t p) const { return IsTransmitPixel(p); }
    bool DirectDraw() const { return !D3D(); }

    // The mosaic written into a copy of the destination.
    Image Mosaic(Image dst, const Image& src, int x, int y, int w, int h, int n, bool keyed,
                 bool fullScreenBack = false) {
        for (int by = 0; by < h; by += n)
            for (int bx = 0; bx < w; bx += n) {
                const int bw = std::min(n, w - bx), bh = std::min(n, h - by);
                uint32_t value = 0;
                bool write = true;
                if (DirectDraw() && Mode().depth != 8) {
                    long sr = 0, sg = 0, sb = 0, count = 0;
                    for (int j = 0; j < bh; ++j)
                        for (int i = 0; i < bw; ++i) {
                            if (!src.Has(bx + i + sx_, by + j + sy_)) continue;
                            const uint32_t p = src.At(bx + i + sx_, by + j + sy_);
                            if (keyed && Transparent(p)) continue;
                            int r, g, b;
                            Channels(p, &r, &g, &b);
                            sr += r, sg += g, sb += b, ++count;
                        }
                    if (count == 0) continue;
                    value = Average(sr / count, sg / count, sb / count);
                    write = !(keyed && (value & 0xFFFFFF) == (dwDDTransmit & 0xFFFFFF));
                } else {
                    if (!src.Has(bx + sx_, by + sy_)) continue;
                    value = src.At(bx + sx_, by + sy_);
                    if (keyed && Transparent(value)) continue;
                    if (D3D() && Mode().depth == 32) value |= 0xFF000000u;
                    if (fullScreenBack) {
                        int r, g, b;
                        Split16(value, &r, &g, &b);
                        value = static_cast<uint32_t>(r << 11 | (g << 1) << 5 | b);
                    }
                }
                if (!write) continue;
                for (int j = 0; j < bh; ++j)
                    for (int i = 0; i < bw; ++i) {
                        const int dx = x + bx + i, dy = y + by + j;
                        if (!dst.Has(dx, dy)) continue;
                        uint32_t& d = dst.px[static_cast<size_t>(dy * dst.w + dx)];
                        d = (DirectDraw() && Mode().depth == 32) ? (d & 0xFF000000u) | value
                                                                 : value;
                    }
            }
        return dst;
    }
    // Channels scaled to 0..255 (DirectDraw averages).
    void Channels(uint32_t p, int* r, int* g, int* b) const {
        if (Mode().depth == 16) {
            *r = (p >> 11 & 31) * 255 / 31;
            *g = (p >> 5 & 63) * 255 / 63;
            *b = (p & 31) * 255 / 31;
        } else {
            *r = p >> 16 & 255, *g = p >> 8 & 255, *b = p & 255;
        }
    }
    uint32_t Average(long r, long g, long b) const {
        if (Mode().depth == 16)
            return static_cast<uint32_t>((r * 31 / 255) << 11 | (g * 63 / 255) << 5 |
                                         (b * 31 / 255));
        return static_cast<uint32_t>(r << 16 | g << 8 | b);
    }

    // The blur by its definition: a box of 2rx x 2ry samples per pixel.
    Image Blur(Image dst, const Image& src, int x, int y, int w, int h, int rx, int ry,
               bool keyed) {
        for (int j = 0; j < h; ++j)
            for (int i = 0; i < w; ++i) {
                if (keyed && (!src.Has(sx_ + i, sy_ + j) || Transparent(src.At(sx_ + i, sy_ + j))))
                    continue;
                long sum[3] = {0, 0, 0}, count = 0;
                for (int dy = -ry; dy < ry; ++dy)
                    for (int dx = -rx; dx < rx; ++dx) {
                        if (i + dx < 0 || i + dx >= w || j + dy < 0 || j + dy >= h) continue;
                        if (!src.Has(sx_ + i + dx, sy_ + j + dy)) continue;
                        const uint32_t p = src.At(sx_ + i + dx, sy_ + j + dy);
                        if (keyed && Transparent(p)) continue;
                        int c[3];
                        if (Mode().depth == 16)
                            Split16(p, &c[0], &c[1], &c[2]);
                        else
                            c[0] = p >> 16 & 255, c[1] = p >> 8 & 255, c[2] = p & 255;
                        for (int k = 0; k < 3; ++k) sum[k] += c[k];
                        ++count;
                    }
                if (count == 0 || !dst.Has(x + i, y + j)) continue;
                uint32_t& d = dst.px[static_cast<size_t>((y + j) * dst.w + x + i)];
                const int r = static_cast<int>(sum[0] / count),
                          g = static_cast<int>(sum[1] / count),
                          b = static_cast<int>(sum[2] / count);
                if (Mode().depth == 16) {
                    d = Compose16(r, g, b) | (D3D() ? 0x8000u : 0u);
                } else {
                    d = (D3D() ? 0xFF000000u : (d & 0xFF000000u)) |
                        static_cast<uint32_t>(r << 16 | g << 8 | b);
                }
            }
        return dst;
    }
    int sx_ = 0, sy_ = 0;
};

TEST_P(FilterTest, Mosaic) {
    struct Case {
        const char* name;
        int x, y, w, h, n, sx, sy, key;
    };
    const Case cases[] = {
        {"blocks of 1 take each pixel", 2, 1, 12, 10, 1, 0, 0, 0},
        {"blocks of 3, the last ones cut", 0, 0, 14, 11, 3, 1, 2, 0},
        {"blocks of 4 with the key", 3, 2, 16, 12, 4, 0, 0, 1},
        {"past the destination's edges", -5, -3, 20, 16, 5, 0, 0, 0},
        {"a rectangle running past the source reads only the source", 0, 0, 20, 14, 4, 6, 5, 1},
        {"a negative source position", 1, 1, 12, 9, 3, -4, -2, 0},
        {"a block larger than the rectangle", 2, 2, 7, 5, 50, 3, 3, 0},
    };
    DDSURFACEDATA src;
    MakePicture(&src, 16, 12, Varied);
    const Image source = Snap(&src);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DDSURFACEDATA dst;
        MakeTarget(&dst, 18, 14);
        const Image before = Snap(&dst);
        EXPECT_TRUE(DDMosaic(&dst, c.x, c.y, c.w, c.h, c.n, &src, c.sx, c.sy, c.key));
        sx_ = c.sx, sy_ = c.sy;
        const Image want = Mosaic(before, source, c.x, c.y, c.w, c.h, c.n, c.key == 1);
        EXPECT_TRUE(SameImage(RawImage(&dst), want.px, 18));
    }
    // Block size 0 or below draws nothing and succeeds.
    DDSURFACEDATA dst;
    MakeTarget(&dst, 18, 14);
    const std::vector<uint32_t> blank = RawImage(&dst);
    EXPECT_TRUE(DDMosaic(&dst, 0, 0, 16, 12, 0, &src, 0, 0, 0));
    EXPECT_TRUE(DDMosaic(&dst, 0, 0, 16, 12, -2, &src, 0, 0, 0));
    EXPECT_EQ(RawImage(&dst), blank);
}

TEST_P(FilterTest, Blur) {
    struct Case {
        const char* name;
        int x, y, w, h, rx, ry, sx, sy, key;
    };
    const Case cases[] = {
        {"radius 1 averages the pixel with its left and upper neighbours", 1, 1, 16, 12, 1, 1, 0, 0,
         0},
        {"radii 2 and 1", 0, 0, 16, 12, 2, 1, 0, 0, 0},
        {"radii 3 with the key", 2, 1, 14, 11, 3, 3, 1, 1, 1},
        {"past the destination's edges", -4, -2, 16, 12, 2, 2, 0, 0, 1},
        {"a rectangle running past the source reads only the source", 0, 0, 18, 14, 2, 2, 5, 4, 0},
        {"the same with the key", 0, 0, 18, 14, 1, 2, -3, -2, 1},
        {"a box wider than the rectangle", 3, 3, 6, 5, 40, 30, 2, 2, 0},
    };
    DDSURFACEDATA src;
    MakePicture(&src, 16, 12, Varied);
    const Image source = Snap(&src);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DDSURFACEDATA dst;
        MakeTarget(&dst, 18, 14);
        const Image before = Snap(&dst);
        EXPECT_TRUE(DDBlur(&dst, c.x, c.y, c.w, c.h, c.rx, c.ry, &src, c.sx, c.sy, c.key));
        if (Mode().depth == 8 && DirectDraw()) {
            // The 8-bit screen has no channels to average.
            EXPECT_EQ(RawImage(&dst), before.px);
            continue;
        }
        sx_ = c.sx, sy_ = c.sy;
        const Image want = Blur(before, source, c.x, c.y, c.w, c.h, c.rx, c.ry, c.key == 1);
        EXPECT_TRUE(SameImage(RawImage(&dst), want.px, 18));
    }
    // A zero or negative radius draws nothing and succeeds.
    DDSURFACEDATA dst;
    MakeTarget(&dst, 18, 14);
    const std::vector<uint32_t> blank = RawImage(&dst);
    EXPECT_TRUE(DDBlur(&dst, 0, 0, 16, 12, 0, 3, &src, 0, 0, 0));
    EXPECT_TRUE(DDBlur(&dst, 0, 0, 16, 12, -1, 3, &src, 0, 0, 0));
    EXPECT_EQ(RawImage(&dst), blank);
}

TEST_P(FilterTest, LargeBoxes) {
    // Boxes past the sums that fit one word with their count, and past those that fit one word.
    if (Mode().depth == 8) GTEST_SKIP() << "no blur at 8 bits";
    struct Case {
        const char* name;
        int x, y, w, h, rx, ry, sx, sy, key;
    };
    const Case cases[] = {
        {"288 samples with the key", 2, 1, 40, 30, 9, 8, 1, 0, 1},
        {"2,304 samples past the edges", -3, 2, 60, 40, 24, 24, 4, 3, 0},
        {"8,464 samples with the key", 3, 2, 90, 46, 46, 46, 0, 0, 1},
    };
    DDSURFACEDATA src;
    MakePicture(&src, 96, 48, Varied);
    const Image source = Snap(&src);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DDSURFACEDATA dst;
        MakeTarget(&dst, 100, 52);
        const Image before = Snap(&dst);
        EXPECT_TRUE(DDBlur(&dst, c.x, c.y, c.w, c.h, c.rx, c.ry, &src, c.sx, c.sy, c.key));
        sx_ = c.sx, sy_ = c.sy;
        const Image want = Blur(before, source, c.x, c.y, c.w, c.h, c.rx, c.ry, c.key == 1);
        EXPECT_TRUE(SameImage(RawImage(&dst), want.px, 100));
    }
}

TEST_P(FilterTest, RadiusOneIsTheTwoByTwoBox) {
    if (Mode().depth == 8) GTEST_SKIP() << "no blur at 8 bits";
    // Four pixels of known colours: the bottom-right one becomes their average.
    DDSURFACEDATA src, dst;
    MakePicture(&src, 2, 2, [](int x, int y) { return 1 + x * 64 + y * 128; });
    MakeTarget(&dst, 2, 2);
    ASSERT_TRUE(DDBlur(&dst, 0, 0, 2, 2, 1, 1, &src, 0, 0, 0));
    const std::vector<uint32_t> raw = RawImage(&src);
    int sum[3] = {0, 0, 0};
    for (uint32_t p : raw) {
        int c[3];
        if (Mode().depth == 16)
            Split16(p, &c[0], &c[1], &c[2]);
        else
            c[0] = p >> 16 & 255, c[1] = p >> 8 & 255, c[2] = p & 255;
        for (int k = 0; k < 3; ++k) sum[k] += c[k];
    }
    const uint32_t got = Raw(&dst, 1, 1);
    int c[3];
    if (Mode().depth == 16)
        Split16(got, &c[0], &c[1], &c[2]);
    else
        c[0] = got >> 16 & 255, c[1] = got >> 8 & 255, c[2] = got & 255;
    for (int k = 0; k < 3; ++k) EXPECT_EQ(c[k], sum[k] / 4) << k;
    // The top-left pixel has only itself.
    const uint32_t colour = Mode().depth == 32 ? 0xFFFFFFu : D3D() ? 0x7FFFu : 0xFFFFu;
    EXPECT_EQ(Raw(&dst, 0, 0) & colour, raw[0] & colour);
}

TEST_P(FilterTest, FullPictureOfTheScreenSize) {
    // The screen effects run over the whole back buffer from a work surface.
    DDSURFACEDATA src;
    MakePicture(&src, 640, 480, Opaque);
    const Image source = Snap(&src);
    DDFillRect(&BackBuffer, 0, 0, 640, 480, 16);
    const Image before = Snap(&BackBuffer);
    ASSERT_TRUE(DDMosaic(&BackBuffer, 0, 0, 640, 480, 7, &src, 0, 0, 1));
    sx_ = sy_ = 0;
    EXPECT_TRUE(
        SameImage(RawImage(&BackBuffer), Mosaic(before, source, 0, 0, 640, 480, 7, true).px, 640));
}

INSTANTIATE_TEST_SUITE_P(Modes, FilterTest, ::testing::ValuesIn(kAllModes), ModeName);

TEST(FilterFullScreenTest, SixteenBitBackBufferTakesDoubledGreen) {
    quorvex::test::TempDir dir;
    const std::vector<uint8_t> palette = PaletteBitmap();
    dir.WriteFile("bmp/plt/Palette.bmp", std::string(palette.begin(), palette.end()));
    ASSERT_TRUE(StartLayer({"D3D16", 1, 16}, 0));
    WriteBmp24(dir, "g.bmp", 2, 2, {0x00FF00, 0x00FF00, 0x00FF00, 0x00FF00});
    DDSURFACEDATA sd;
    ASSERT_EQ(DDCreateSurfaceFromFile(&sd, "g.bmp", 0, 16, 0, 0, 0, 0, 0, 0, 0), DDCSF_OK);
    EXPECT_TRUE(DDMosaic(&BackBuffer, 0, 0, 2, 2, 2, &sd, 0, 0, 0));
    EXPECT_EQ(Raw(&BackBuffer, 1, 1), 62u << 5);
    EXPECT_TRUE(DDBlur(&BackBuffer, 4, 0, 2, 2, 1, 1, &sd, 0, 0, 0));
    EXPECT_EQ(Raw(&BackBuffer, 5, 1), 62u << 5);
    StopLayer();
}

}  // namespace

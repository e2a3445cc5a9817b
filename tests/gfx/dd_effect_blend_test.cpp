// The blend table file, the pull toward a colour, the half-transparent blit and the tint, in
// every mode, against their arithmetic recomputed here.
#include <gtest/gtest.h>

#include <cstring>

#include "app/frame_backend.h"
#include "dd_effect_fixture.h"
#include "gfx/pixel_rules.h"
#include "gfx/soft_device.h"

using namespace gfxtest;

namespace {

// A blend table with no structure the code could guess: every entry differs from its neighbours.
std::vector<uint8_t> MakeTable() {
    std::vector<uint8_t> t(kBlendTableSize);
    for (int a = 0; a < 256; ++a)
        for (int b = 0; b < 256; ++b)
            t[static_cast<size_t>(a * 256 + b)] =
                static_cast<uint8_t>((a * 7 + b * 13 + (a ^ b)) % 251 + 1);
    return t;
}

int Holes(int x, int y) {
    return (x + 2 * y) % 5 == 0 ? 0 : 1 + (x * 29 + y * 53) % 254;
}

class BlendTest : public EffectTest {
protected:
    void SetUp() override {
        EffectTest::SetUp();
        table_ = MakeTable();
    }
    // Unscaled channels of a raw pixel and back (SurfaceLayout; bytes at 32 bits).
    void Split(uint32_t p, int c[3]) const {
        if (Mode().depth == 16)
            Split16(p, &c[0], &c[1], &c[2]);
        else
            c[0] = p >> 16 & 255, c[1] = p >> 8 & 255, c[2] = p & 255;
    }
    int Max(int k) const { return Mode().depth == 32 ? 255 : k == 1 && !D3D() ? 63 : 31; }
    uint32_t Join(const int c[3], uint32_t fourth) const {
        if (Mode().depth == 16) return Compose16(c[0], c[1], c[2]) | fourth;
        return fourth | static_cast<uint32_t>(c[0] << 16 | c[1] << 8 | c[2]);
    }
    // Destination and source snapshots with the pixel loop of the CPU mixes: `mix` gets the
    // source and destination pixels and returns the new destination pixel, or false to leave it.
    template <typename Mix>
    std::vector<uint32_t> Expect(DDSURFACEDATA* dst, DDSURFACEDATA* src, int x, int y, int w, int h,
                                 int sx, int sy, Mix mix) {
        std::vector<uint32_t> d = RawImage(dst);
        const std::vector<uint32_t> s = RawImage(src);
        for (int j = 0; j < h; ++j)
            for (int i = 0; i < w; ++i) {
                const int dx = x + i, dy = y + j, px = sx + i, py = sy + j;
                if (dx < 0 || dy < 0 || dx >= dst->nWidth || dy >= dst->nHeight) continue;
                if (px < 0 || py < 0 || px >= src->nWidth || py >= src->nHeight) continue;
                uint32_t& out = d[static_cast<size_t>(dy * dst->nWidth + dx)];
                uint32_t value;
                if (mix(s[static_cast<size_t>(py * src->nWidth + px)], out, &value)) out = value;
            }
        return d;
    }
    std::vector<uint8_t> table_;
};

TEST_P(BlendTest, PullTowardAColourOnTheCpu) {
    // DirectDraw and, in Direct3D, a system-memory source (the device cannot draw it).
    const int memory = D3D() ? DTMEMORYTYPE_SYSTEM : DTMEMORYTYPE_VIDEO_RT;
    DDSURFACEDATA src;
    MakePicture(&src, 12, 10, Holes, memory);
    const uint8_t colour = 77;
    struct Case {
        const char* name;
        int level, key, x, y;
    };
    const Case cases[] = {
        {"level 1", 1, 1, 2, 1},
        {"level 2", 2, 0, 0, 0},
        {"level 3 with the key", 3, 1, 3, 2},
        {"a level far past the colour", 40, 1, 0, 0},
        {"cut at the edges", 2, 1, -3, 6},
        {"a negative level", -1, 1, 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DDSURFACEDATA dst;
        MakeTarget(&dst, 14, 12);
        const PALETTEENTRY& e = BasePaletteTable[colour];
        auto pull = [&](uint32_t s, uint32_t, uint32_t* out) {
            if (c.key && IsTransmitPixel(s)) return false;
            if (c.level < 0 && !D3D()) return *out = s, true;
            if (Mode().depth == 8) {
                uint32_t p = s;
                for (int n = 0; n < c.level; ++n) p = table_[p * 256 + colour];
                return *out = p, true;
            }
            int ch[3];
            Split(s, ch);
            const int k[3] = {e.peRed, e.peGreen, e.peBlue};
            for (int i = 0; i < 3; ++i) {
                const int max = Max(i);
                if (!D3D()) {
                    int v = Mode().depth == 16 ? ch[i] * 255 / max : ch[i];
                    const int kk = Mode().depth == 16 ? k[i] * 255 / max : k[i];
                    for (int n = 0; n < c.level; ++n) v = (v + kk) >> 1;
                    ch[i] = Mode().depth == 16 ? v * max / 255 : v;
                } else {
                    const int kk = k[i] * max / 255;
                    const float a = (c.level == 2 ? 0x40 : c.level == 3 ? 0x20 : 0) / 255.0f;
                    ch[i] = c.level == 1 ? (ch[i] + kk) >> 1
                                         : static_cast<int>(static_cast<float>(ch[i]) * a +
                                                            static_cast<float>(kk) * (1.0f - a)) &
                                               max;
                }
            }
            const uint32_t fourth =
                D3D() ? (Mode().depth == 32 ? 0xFF000000u : 0x8000u) : (s & 0xFF000000u);
            return *out = Join(ch, Mode().depth == 16 && !D3D() ? 0 : fourth), true;
        };
        const std::vector<uint32_t> want = (c.level <= 0 && D3D())
                                               ? RawImage(&dst)
                                               : Expect(&dst, &src, c.x, c.y, 12, 10, 0, 0, pull);
        EXPECT_TRUE(DDBltBlend(&dst, c.x, c.y, 12, 10, &src, 0, 0, c.key, BasePaletteTable,
                               table_.data(), colour, c.level));
        EXPECT_TRUE(SameImage(RawImage(&dst), want, 14));
    }
    // Level 0 draws nothing.
    DDSURFACEDATA dst;
    MakeTarget(&dst, 14, 12);
    const std::vector<uint32_t> blank = RawImage(&dst);
    EXPECT_TRUE(
        DDBltBlend(&dst, 0, 0, 12, 10, &src, 0, 0, 0, BasePaletteTable, table_.data(), colour, 0));
    EXPECT_EQ(RawImage(&dst), blank);
}

TEST_P(BlendTest, WhiteTowardBlackAtLevelOneIsHalfGrey) {
    if (Mode().depth != 32 || D3D()) GTEST_SKIP() << "the 32-bit DirectDraw case";
    WriteBmp24(dir_, "white.bmp", 1, 1, {0xFFFFFF});
    DDSURFACEDATA src, dst;
    ASSERT_EQ(DDCreateSurfaceFromFile(&src, "white.bmp", 0, 32, 0, 0, 0, 0, 0, 0, 0), DDCSF_OK);
    MakeTarget(&dst, 1, 1);
    PALETTEENTRY black[256];
    ASSERT_TRUE(DDBltBlend(&dst, 0, 0, 1, 1, &src, 0, 0, 0, black, BlendTable, 0, 1));
    EXPECT_EQ(Raw(&dst, 0, 0) & 0xFFFFFF, 0x7F7F7Fu);
}

TEST_P(BlendTest, HalfTransparentOnTheCpu) {
    const int memory = D3D() ? DTMEMORYTYPE_SYSTEM : DTMEMORYTYPE_VIDEO_RT;
    DDSURFACEDATA src;
    MakePicture(&src, 12, 10, Holes, memory);
    for (int key : {0, 1}) {
        SCOPED_TRACE(key);
        // A destination with transmit-coloured (index 0) pixels where y == 2.
        DDSURFACEDATA dst;
        MakePicture(&dst, 14, 12, [](int x, int y) { return y == 2 ? 0 : 100 + x + y; });
        const uint32_t transmit = Raw(&dst, 0, 2);
        auto half = [&](uint32_t s, uint32_t d, uint32_t* out) {
            if (Mode().depth == 8) {
                if (key && s == 0) return false;
                return *out = d == 0 ? s : table_[d * 256 + s], true;
            }
            if (key && IsTransmitPixel(s)) return false;
            if (!D3D() && d == transmit) {
                return *out = Mode().depth == 32 ? (d & 0xFF000000u) | (s & 0xFFFFFF) : s, true;
            }
            int cs[3], cd[3], c[3];
            Split(s, cs);
            Split(d, cd);
            for (int i = 0; i < 3; ++i) {
                if (!D3D() && Mode().depth == 16) {
                    c[i] = ((cs[i] * 255 / Max(i) + cd[i] * 255 / Max(i)) >> 1) * Max(i) / 255;
                } else {
                    c[i] = (cs[i] + cd[i]) >> 1;
                }
            }
            const uint32_t fourth = D3D() ? (Mode().depth == 32 ? 0xFF000000u : 0x8000u)
                                          : (Mode().depth == 32 ? d & 0xFF000000u : 0);
            return *out = Join(c, fourth), true;
        };
        const std::vector<uint32_t> want = Expect(&dst, &src, 1, 1, 12, 10, 0, 0, half);
        // The alpha argument is not used on the CPU: always half and half.
        EXPECT_TRUE(DDBltAlpha(&dst, 1, 1, 12, 10, &src, 0, 0, key, table_.data(), 0));
        EXPECT_TRUE(SameImage(RawImage(&dst), want, 14));
    }
}

TEST_P(BlendTest, ChangeColorIsDirect3DOnly) {
    DDFillRect(&BackBuffer, 0, 0, 640, 480, 40);
    const uint32_t before = Raw(&BackBuffer, 5, 5);
    EXPECT_EQ(DDChangeColor(&BackBuffer, 0, 0, 640, 480, 55, 200, 100, 50), 1);
    if (!D3D()) {
        EXPECT_EQ(Raw(&BackBuffer, 5, 5), before);
        return;
    }
    // On the back buffer the quad is the colour itself, 255 - alpha opaque, over the picture.
    const PixelFormat format =
        D3D() && Mode().depth == 16 ? PixelFormat::A1R5G5B5 : PixelFormat::X8R8G8B8;
    const uint32_t d = PixelToArgb(format, before);
    const uint32_t colour[3] = {200, 100, 50};
    uint32_t want = 0xFF000000u;
    for (int i = 0; i < 3; ++i) {
        const uint32_t dc = d >> (16 - 8 * i) & 255;
        want |= ((colour[i] * 200 + dc * 55 + 127) / 255) << (16 - 8 * i);
    }
    EXPECT_EQ(Raw(&BackBuffer, 5, 5), ArgbToPixel(format, want));
    EXPECT_EQ(Raw(&BackBuffer, 639, 479), ArgbToPixel(format, want));
}

INSTANTIATE_TEST_SUITE_P(Modes, BlendTest, ::testing::ValuesIn(kAllModes), ModeName);

// The device paths of Direct3D: a render-target destination and a source in video memory.
class BlendDeviceTest : public EffectTest {};

TEST_P(BlendDeviceTest, BlendFactorByLevel) {
    DDSURFACEDATA src;
    MakePicture(&src, 8, 4, [](int x, int) { return x == 0 ? 0 : 33 + x; });
    const uint8_t colour = 150;
    const PALETTEENTRY& e = PaletteTable[colour];
    const uint32_t c = 0xFF000000u | uint32_t{e.peRed} << 16 | uint32_t{e.peGreen} << 8 | e.peBlue;
    PixelFormat format{};
    {
        cSurfaceLock lock;
        ASSERT_TRUE(lock.Lock(&src));
        format = lock.Buffer()->format;
    }
    for (int level : {1, 2, 5, 9}) {
        SCOPED_TRACE(level);
        DDSURFACEDATA dst;
        MakeTarget(&dst, 10, 6);
        const uint32_t blank = Raw(&dst, 1, 1);
        EXPECT_TRUE(
            DDBltBlend(&dst, 1, 1, 8, 4, &src, 0, 0, 1, PaletteTable, BlendTable, colour, level));
        // The transparent column stays as it was.
        EXPECT_EQ(Raw(&dst, 1, 1), blank);
        const uint32_t f = level == 1 ? 0x80 : level == 2 ? 0x50 : 0;
        const uint32_t t = PixelToArgb(format, Raw(&src, 3, 0));
        uint32_t want = 0xFF000000u;
        for (int shift = 0; shift < 24; shift += 8) {
            const uint32_t tc = t >> shift & 255, cc = c >> shift & 255;
            want |= ((tc * f + cc * (255 - f) + 127) / 255) << shift;
        }
        // Level 5 and above: the plain colour where the picture is opaque.
        if (level >= 5) {
            EXPECT_EQ(want & 0xFFFFFF, c & 0xFFFFFF);
        }
        EXPECT_EQ(Raw(&dst, 4, 1), ArgbToPixel(format, want));
    }
}

TEST_P(BlendDeviceTest, HalfDrawsWithDiffuseAlpha127) {
    DDSURFACEDATA src, dst;
    MakePicture(&src, 4, 1, [](int x, int) { return x == 0 ? 0 : 200 + x; });
    MakeTarget(&dst, 4, 1, 90);
    PixelFormat format{};
    {
        cSurfaceLock lock;
        ASSERT_TRUE(lock.Lock(&dst));
        format = lock.Buffer()->format;
    }
    const uint32_t d = PixelToArgb(format, Raw(&dst, 2, 0));
    const uint32_t s = PixelToArgb(format, Raw(&src, 2, 0));
    EXPECT_TRUE(DDBltHalf(&dst, 0, 0, 4, 1, &src, 0, 0, 1, BlendTable));
    uint32_t want = 0;
    const uint32_t a = 255 * 127 / 255;  // texel alpha 255 times diffuse alpha 127
    for (int shift = 0; shift < 32; shift += 8) {
        const uint32_t sc = shift == 24 ? a : s >> shift & 255, dc = d >> shift & 255;
        want |= ((sc * a + dc * (255 - a) + 127) / 255) << shift;
    }
    EXPECT_EQ(Raw(&dst, 2, 0), ArgbToPixel(format, want));
    EXPECT_EQ(Raw(&dst, 0, 0), ArgbToPixel(format, d));
    // The layer's alpha stage is back to the texture's own alpha.
    EXPECT_EQ(lpDevice->Stage.nAlphaOp, D3DTOP_SELECTARG1);
    EXPECT_EQ(lpDevice->Stage.nAlphaArg1, D3DTA_TEXTURE);
}

const GfxMode kD3DModes[] = {{"D3D16", 1, 16}, {"D3D32", 1, 32}};
INSTANTIATE_TEST_SUITE_P(Modes, BlendDeviceTest, ::testing::ValuesIn(kD3DModes), ModeName);

class BlendTableTest : public ::testing::Test {
protected:
    void Start(const GfxMode& mode) {
        const std::vector<uint8_t> palette = PaletteBitmap();
        dir_.WriteFile("bmp/plt/Palette.bmp", std::string(palette.begin(), palette.end()));
        ASSERT_TRUE(StartLayer(mode));
    }
    void TearDown() override { StopLayer(); }
    void Write(const std::string& name, size_t size) {
        const std::vector<uint8_t> t = MakeTable();
        std::string bytes(t.begin(), t.end());
        bytes.resize(size, '\x55');
        dir_.WriteFile(name, bytes);
    }
    quorvex::test::TempDir dir_;
};

TEST_F(BlendTableTest, WholeTablesOnlyAndThroughTheStartUpDoor) {
    Start({"DD8", 0, 8});
    std::memset(BlendTable, 9, sizeof BlendTable);
    const std::vector<uint8_t> want = MakeTable();
    // A missing file and a short one are refused; the table keeps what it had.
    EXPECT_FALSE(DDLoadBlendTable(BlendTable, "bmp\\hbt\\hbt03.dat"));
    Write("bmp/hbt/hbt03.dat", 1000);
    EXPECT_FALSE(DDLoadBlendTable(BlendTable, "bmp\\hbt\\hbt03.dat"));
    Write("bmp/hbt/hbt03.dat", kBlendTableSize - 1);
    EXPECT_FALSE(DDLoadBlendTable(BlendTable, "bmp\\hbt\\hbt03.dat"));
    EXPECT_EQ(BlendTable[0], 9);
    EXPECT_EQ(BlendTable[kBlendTableSize - 1], 9);
    // A whole table (anything after it is ignored), found whatever the letter case.
    Write("bmp/hbt/HBT05.DAT", kBlendTableSize + 7);
    EXPECT_TRUE(DDLoadBlendTable(BlendTable, "bmp\\hbt\\hbt05.dat"));
    EXPECT_TRUE(std::equal(want.begin(), want.end(), BlendTable));
    // Start-up and the option scene load it through the frame's door.
    std::memset(BlendTable, 9, sizeof BlendTable);
    EXPECT_TRUE(GetFrameBackend().LoadBlendTable("bmp\\hbt\\hbt05.dat"));
    EXPECT_EQ(BlendTable[1234], want[1234]);
    EXPECT_FALSE(GetFrameBackend().LoadBlendTable("bmp\\hbt\\hbt03.dat"));
}

TEST_F(BlendTableTest, Direct3DNeedsNoTable) {
    Start({"D3D32", 1, 32});
    std::memset(BlendTable, 9, sizeof BlendTable);
    EXPECT_TRUE(DDLoadBlendTable(BlendTable, "bmp\\hbt\\missing.dat"));
    EXPECT_EQ(BlendTable[5], 9);
}

TEST(BlendFullScreenTest, HalfIntoTheSixteenBitBackBufferDoublesTheTexelsGreen) {
    quorvex::test::TempDir dir;
    const std::vector<uint8_t> palette = PaletteBitmap();
    dir.WriteFile("bmp/plt/Palette.bmp", std::string(palette.begin(), palette.end()));
    ASSERT_TRUE(StartLayer({"D3D16", 1, 16}, 0));
    WriteBmp24(dir, "g.bmp", 1, 1, {0x00FF00});
    DDSURFACEDATA sd;
    ASSERT_EQ(DDCreateSurfaceFromFile(&sd, "g.bmp", 0, 16, 0, DTMEMORYTYPE_SYSTEM, 0, 0, 0, 0, 0),
              DDCSF_OK);
    DDFillRectEx(&BackBuffer, 0, 0, 1, 1, 0xFF000000u | 0x0000FF);  // blue 31, green 0
    EXPECT_TRUE(DDBltHalf(&BackBuffer, 0, 0, 1, 1, &sd, 0, 0, 0, BlendTable));
    // Green (62 + 0) >> 1 = 31 of 63, blue (0 + 31) >> 1 = 15.
    EXPECT_EQ(Raw(&BackBuffer, 0, 0), (31u << 5) | 15u);
    StopLayer();
}

}  // namespace

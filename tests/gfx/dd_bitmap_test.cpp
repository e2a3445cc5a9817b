// The bitmap reader and surfaces made from bitmap files.
#include <gtest/gtest.h>

#include <cstring>

#include "dd_fixture.h"
#include "gfx/bitmap_file.h"
#include "gfx/surface_lock.h"
#include "platform/le_bytes.h"

using namespace gfxtest;

namespace {

using platform::PutLe16;
using platform::PutLe32;

// A bitmap built by hand: info header, optional colour table or masks, then `bits`.
std::vector<uint8_t> HandBuilt(int w, int h, int bitCount, int compression,
                               const std::vector<uint32_t>& table, const std::vector<uint8_t>& bits,
                               const std::vector<uint32_t>& masks = {}) {
    std::vector<uint8_t> b = {'B', 'M'};
    const uint32_t off = 14 + 40 + static_cast<uint32_t>(masks.size() * 4 + table.size() * 4);
    PutLe32(b, off + static_cast<uint32_t>(bits.size()));
    PutLe32(b, 0);
    PutLe32(b, off);
    PutLe32(b, 40);
    PutLe32(b, static_cast<uint32_t>(w));
    PutLe32(b, static_cast<uint32_t>(h));
    PutLe16(b, 1);
    PutLe16(b, static_cast<uint32_t>(bitCount));
    PutLe32(b, static_cast<uint32_t>(compression));
    PutLe32(b, static_cast<uint32_t>(bits.size()));
    PutLe32(b, 0);
    PutLe32(b, 0);
    PutLe32(b, static_cast<uint32_t>(table.size()));
    PutLe32(b, 0);
    for (uint32_t m : masks) PutLe32(b, m);
    for (uint32_t c : table) PutLe32(b, c);
    b.insert(b.end(), bits.begin(), bits.end());
    return b;
}

TEST(BitmapReaderTest, EveryStoredForm) {
    struct Case {
        const char* name;
        std::vector<uint8_t> file;
        int width, height;
        std::vector<uint32_t> expected;  // top-down
    };
    const std::vector<uint32_t> two = {0x000000, 0xFFFFFF};
    const std::vector<uint32_t> four = {0x102030, 0x405060, 0x708090, 0xA0B0C0};
    const Case cases[] = {
        // 1 bit, 3 x 2: rows padded to 4 bytes, bottom row first.
        {"1bit",
         HandBuilt(3, 2, 1, 0, two, {0xA0, 0, 0, 0, 0x40, 0, 0, 0}),
         3,
         2,
         {0, 0xFFFFFF, 0, 0xFFFFFF, 0, 0xFFFFFF}},
        {"4bit",
         HandBuilt(3, 1, 4, 0, four, {0x12, 0x30, 0, 0}),
         3,
         1,
         {0x405060, 0x708090, 0xA0B0C0}},
        {"rle8",
         HandBuilt(4, 2, 8, 1, four, {2, 1, 2, 3, 0, 0, 0, 4, 0, 1, 2, 3, 0, 1}),
         4,
         2,
         {0x102030, 0x405060, 0x708090, 0xA0B0C0, 0x405060, 0x405060, 0xA0B0C0, 0xA0B0C0}},
        {"rle4",
         HandBuilt(3, 1, 4, 2, four, {3, 0x12, 0, 1}),
         3,
         1,
         {0x405060, 0x708090, 0x405060}},
        {"16bit-555",
         HandBuilt(2, 1, 16, 0, {}, {0x00, 0x7C, 0x1F, 0x00}),
         2,
         1,
         {0xFF0000, 0x0000FF}},
        {"16bit-565",
         HandBuilt(2, 1, 16, 3, {}, {0xE0, 0x07, 0x00, 0xF8}, {0xF800, 0x07E0, 0x001F}),
         2,
         1,
         {0x00FF00, 0xFF0000}},
        {"32bit", HandBuilt(1, 1, 32, 0, {}, {0x33, 0x22, 0x11, 0x80}), 1, 1, {0x112233}},
        {"24bit-odd",
         EncodeBitmap24(5, 2, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}),
         5,
         2,
         {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BitmapImage img;
        std::string error;
        ASSERT_TRUE(ReadBitmap(c.file.data(), c.file.size(), &img, &error)) << error;
        EXPECT_EQ(img.width, c.width);
        EXPECT_EQ(img.height, c.height);
        EXPECT_EQ(img.pixels, c.expected);
    }
    // Top-down (negative height) rows come first in the file.
    std::vector<uint8_t> topDown = HandBuilt(1, 2, 24, 0, {}, {1, 0, 0, 0, 2, 0, 0, 0});
    const int32_t minusTwo = -2;
    std::memcpy(&topDown[22], &minusTwo, 4);
    BitmapImage img;
    ASSERT_TRUE(ReadBitmap(topDown.data(), topDown.size(), &img, nullptr));
    EXPECT_EQ(img.pixels, (std::vector<uint32_t>{1, 2}));
}

TEST(BitmapReaderTest, FewBitChannelsWidenByRepeatingTheirHighBits) {
    // Every 5-bit and 6-bit level of a 565 picture, and 2-bit and 3-bit bit fields: a level
    // widens to its bits repeated from the top.
    std::vector<uint8_t> bits;
    std::vector<uint32_t> expected;
    for (uint32_t c = 0; c < 64; ++c) {
        const uint32_t five = c & 31;
        const uint32_t v = five << 11 | c << 5 | (31 - five);
        bits.push_back(static_cast<uint8_t>(v));
        bits.push_back(static_cast<uint8_t>(v >> 8));
        const uint32_t r = five << 3 | five >> 2, g = c << 2 | c >> 4,
                       b = (31 - five) << 3 | (31 - five) >> 2;
        expected.push_back(r << 16 | g << 8 | b);
    }
    BitmapImage img;
    std::string error;
    const auto file = HandBuilt(64, 1, 16, 3, {}, bits, {0xF800, 0x07E0, 0x001F});
    ASSERT_TRUE(ReadBitmap(file.data(), file.size(), &img, &error)) << error;
    EXPECT_EQ(img.pixels, expected);
    EXPECT_EQ(img.pixels[16], 0x84417Bu);  // 10000 -> 10000100, 010000 -> 01000001
    // A 32-bit picture with 2-bit red, 3-bit green and 1-bit blue fields.
    const auto small =
        HandBuilt(2, 1, 32, 3, {}, {0x2D, 0, 0, 0, 0x12, 0, 0, 0}, {0x30, 0x0E, 0x01});
    ASSERT_TRUE(ReadBitmap(small.data(), small.size(), &img, &error)) << error;
    // 0x2D = 10 110 1: red 10 -> 10101010, green 110 -> 11011011, blue 1 -> 11111111.
    // 0x12 = 01 001 0: red 01 -> 01010101, green 001 -> 00100100, blue 0.
    EXPECT_EQ(img.pixels, (std::vector<uint32_t>{0xAADBFF, 0x552400}));
}

TEST(BitmapReaderTest, HostileFilesAreRefused) {
    const std::vector<uint8_t> good =
        EncodeBitmap8(4, 4, {0, 0xFFFFFF}, std::vector<uint8_t>(16, 1));
    struct Case {
        const char* name;
        size_t offset;  // where to write
        uint32_t value;
        size_t truncateTo;
    };
    const Case cases[] = {
        {"not a bitmap", 0, 0x5858, 0},
        {"header past the end", 14, 100000, 0},
        {"huge width", 18, 1000000, 0},
        {"zero height", 22, 0, 0},
        {"depth 0", 28, 0, 0},
        {"depth 7", 28, 7, 0},
        {"unknown compression", 30, 9, 0},
        {"pixel offset past the end", 10, 5000, 0},
        {"truncated pixels", 0, 'B' | ('M' << 8), 60 + 8},
        {"truncated colour table", 0, 'B' | ('M' << 8), 14 + 40 + 4},
        {"too short for a header", 0, 'B' | ('M' << 8), 20},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<uint8_t> bad = good;
        if (c.name[0] == 'd' || c.name[0] == 'u') {
            bad[c.offset] = static_cast<uint8_t>(c.value);
            bad[c.offset + 1] = static_cast<uint8_t>(c.value >> 8);
        } else {
            std::memcpy(&bad[c.offset], &c.value, c.name[0] == 'n' ? 2 : 4);
        }
        if (c.truncateTo) bad.resize(c.truncateTo);
        BitmapImage img;
        std::string error;
        EXPECT_FALSE(ReadBitmap(bad.data(), bad.size(), &img, &error));
        EXPECT_FALSE(error.empty());
    }
}

TEST(BitmapReaderTest, MissingFileNamesTheFile) {
    quorvex::test::TempDir dir;
    BitmapImage img;
    std::string error;
    EXPECT_FALSE(LoadBitmapFile("bmp\\Nothing.bmp", &img, &error));
    EXPECT_NE(error.find("Nothing.bmp"), std::string::npos);
}

// ---- Surfaces from files ------------------------------------------------------------------

class BitmapSurfaceTest : public LayerTest {};

TEST_P(BitmapSurfaceTest, TwentyFourBitPictureKeepsItsRows) {
    // Width 5: rows of 15 bytes padded to 16.
    std::vector<uint32_t> pixels(5 * 3);
    for (size_t i = 0; i < pixels.size(); ++i)
        pixels[i] = static_cast<uint32_t>((i * 16) << 16 | (255 - i * 8) << 8 | (i * 4));
    WriteBmp24(dir_, "odd.bmp", 5, 3, pixels);
    DDSURFACEDATA sd;
    const int code = DDCreateSurfaceFromFile(&sd, "odd.bmp", 0, Mode().depth, 0, 0, 0, 0, 0, 0, 0);
    if (Mode().depth == 8 && !D3D()) {
        // Palette indices need a colour table.
        EXPECT_EQ(code, DDCSF_LOADIMAGE_ERR);
        return;
    }
    ASSERT_EQ(code, DDCSF_OK);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 5; ++x) {
            const uint32_t p = pixels[static_cast<size_t>(y * 5 + x)];
            uint32_t expected = ShownColor(Mode(), p);
            if (!D3D() && Mode().depth == 16) {
                // The 24-bit conversion at 16 bits scales with c * max / 255.
                const uint32_t r = ((p >> 16) & 255) * 31 / 255, g = ((p >> 8) & 255) * 63 / 255,
                               b = (p & 255) * 31 / 255;
                expected = ((r * 255 / 31) << 16) | ((g * 255 / 63) << 8) | (b * 255 / 31);
            }
            EXPECT_EQ(Rgb(&sd, x, y), expected) << x << "," << y;
        }
}

TEST_P(BitmapSurfaceTest, MirrorCells) {
    // 100 columns, cells of 32: three whole cells flip in place, the last 4 columns are a cut cell.
    std::vector<uint8_t> indices(100 * 2);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 100; ++x)
            indices[static_cast<size_t>(y * 100 + x)] = static_cast<uint8_t>(1 + x);
    WriteBmp8(dir_, "sheet.bmp", 100, 2, indices);
    DDSURFACEDATA sd;
    ASSERT_EQ(DDCreateSurfaceFromFile(&sd, "sheet.bmp", 1, Mode().depth, 0, 0, 0, 0, 32, 0, 0),
              DDCSF_OK);
    for (int x : {0, 5, 31, 32, 63, 64, 95}) {
        const int shown = (x / 32 + 1) * 32 - (x % 32) - 1;
        EXPECT_EQ(Rgb(&sd, x, 1), ShownColor(Mode(), PaletteColor(1 + shown))) << x;
    }
    for (int x = 96; x < 100; ++x) {
        if (D3D()) {
            EXPECT_EQ(Raw(&sd, x, 0), 0u) << x;  // the mirrored copy leaves the cut cell empty
        } else {
            EXPECT_EQ(Raw(&sd, x, 0), PalNumToRGB(0)) << x;  // as the new surface was
        }
    }
    EXPECT_EQ(sd.nMirrorWidth, 32);
}

TEST_P(BitmapSurfaceTest, TransmitColourInFileTextures) {
    // Index 0 is the transmit colour.
    WriteBmp8(dir_, "keyed.bmp", 3, 1, {0, 7, 0});
    DDSURFACEDATA keyed, plain;
    ASSERT_EQ(DDCreateSurfaceFromFile(&keyed, "keyed.bmp", 1, Mode().depth, 0, 0, 0, 0, 0, 0, 0),
              DDCSF_OK);
    ASSERT_EQ(DDCreateSurfaceFromFile(&plain, "keyed.bmp", 0, Mode().depth, 0, 0, 0, 0, 0, 0, 0),
              DDCSF_OK);
    if (D3D()) {
        // Every file texture is keyed: transparent black even without the colour-key flag.
        EXPECT_EQ(Raw(&keyed, 0, 0), 0u);
        EXPECT_EQ(Raw(&plain, 0, 0), 0u);
        EXPECT_NE(Raw(&plain, 1, 0), 0u);
    } else {
        EXPECT_EQ(Raw(&keyed, 0, 0), dwDDTransmit);
        EXPECT_EQ(Raw(&keyed, 1, 0), PalNumToRGB(7) & (Mode().depth == 8 ? 0xFFu : 0xFFFFFFu));
    }
}

TEST_P(BitmapSurfaceTest, IndexMapGivesTheFirstMatchingEntry) {
    WriteBmp8(dir_, "map.bmp", 4, 2, {5, 200, 77, 1, 0, 9, 255, 3});
    DDSURFACEDATA sd;
    ASSERT_EQ(DDCreateSurfaceFromFile(&sd, "map.bmp", 1, Mode().depth, 0, 0, 0, 1, 0, 0, 0),
              DDCSF_OK);
    const std::vector<uint8_t>* map = DDGetIndexMap(&sd);
    if (Mode().depth == 8) {
        // 8-bit surfaces hold the indices themselves.
        EXPECT_EQ(map, nullptr);
        EXPECT_EQ(Raw(&sd, 1, 0), 200u);
        return;
    }
    ASSERT_NE(map, nullptr);
    cSurfaceLock lock;
    ASSERT_TRUE(lock.Lock(&sd));
    const size_t pitch = static_cast<size_t>(lock.Pitch());
    lock.Unlock();
    EXPECT_EQ((*map)[0], 5);
    EXPECT_EQ((*map)[1], 200);
    EXPECT_EQ((*map)[3], 1);
    EXPECT_EQ((*map)[pitch + 1], 9);
    EXPECT_EQ((*map)[pitch + 2], 255);
    EXPECT_EQ((*map)[pitch], 0);  // transmit colour
}

INSTANTIATE_TEST_SUITE_P(Modes, BitmapSurfaceTest, ::testing::ValuesIn(kAllModes), ModeName);

TEST(BitmapSurfaceDD16Test, ColourThatPacksToTheKeyMovesOneBlueStep) {
    quorvex::test::TempDir dir;
    const std::vector<uint8_t> palette = PaletteBitmap();
    dir.WriteFile("bmp/plt/Palette.bmp", std::string(palette.begin(), palette.end()));
    ASSERT_TRUE(StartLayer({"DD16", 0, 16}));
    ASSERT_NE(lpDDCon, nullptr);
    lpDDCon->rgbTransmit16 = {255, 0, 255};  // the key colour of 24-bit pictures
    // (255, 3, 255) packs to 0xF81F like the key; (255, 0, 255) is the key itself.
    WriteBmp24(dir, "k.bmp", 3, 1, {0xFF00FF, 0xFF03FF, 0x000000});
    DDSURFACEDATA sd;
    ASSERT_EQ(DDCreateSurfaceFromFile(&sd, "k.bmp", 1, 16, 0, 0, 0, 0, 0, 0, 0), DDCSF_OK);
    EXPECT_EQ(Raw(&sd, 0, 0), 0xF81Fu);
    EXPECT_EQ(Raw(&sd, 1, 0), 0xF81Eu);  // blue at its maximum steps down
    EXPECT_EQ(Raw(&sd, 2, 0), 0u);
    int tooLarge = -1;
    EXPECT_EQ(DDIsBitmapTooLarge(&tooLarge, "k.bmp", 2, 1), 1);
    EXPECT_EQ(tooLarge, 1);
    EXPECT_EQ(DDIsBitmapTooLarge(&tooLarge, "k.bmp", 3, 1), 1);
    EXPECT_EQ(tooLarge, 0);
    EXPECT_EQ(DDIsBitmapTooLarge(&tooLarge, "none.bmp", 3, 1), 0);
    StopLayer();
}

}  // namespace

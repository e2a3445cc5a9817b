// Blits, clipping, scaling, mirroring, fills and the batches, checked pixel by pixel in every mode.
#include <gtest/gtest.h>

#include "dd_fixture.h"
#include "gfx/surface_lock.h"

using namespace gfxtest;

namespace {

class BlitTest : public LayerTest {
protected:
    // Colour of palette index i as the mode shows it on a surface.
    uint32_t Shown(int i) const { return ShownColor(Mode(), PaletteColor(i)); }
    // A keyed source of one row (or `rows` rows) whose column x holds index 1 + x (0 = transparent
    // where `holes` says so).
    void MakeSheet(DDSURFACEDATA* sd, int width, int rows = 1, bool holes = false,
                   int memoryType = 0) {
        std::vector<uint8_t> indices(static_cast<size_t>(width * rows));
        for (int y = 0; y < rows; ++y)
            for (int x = 0; x < width; ++x)
                indices[static_cast<size_t>(y * width + x)] =
                    static_cast<uint8_t>(holes && x % 2 == 0 ? 0 : 1 + x + 40 * y);
        WriteBmp8(dir_, "sheet.bmp", width, rows, indices);
        ASSERT_EQ(
            DDCreateSurfaceFromFile(sd, "sheet.bmp", 1, Mode().depth, 0, memoryType, 0, 0, 0, 0, 0),
            DDCSF_OK);
    }
    // A destination of w x h that shows the transmit colour everywhere (fresh surface).
    void MakeTarget(DDSURFACEDATA* sd, int w, int h) {
        ASSERT_TRUE(DDCreateSurface(sd, w, h, 0, 0, 0, 0, 0));
    }
    // Columns of row y of `dst`: the source column each shows (1 + x pattern), -1 where untouched.
    std::vector<int> Columns(DDSURFACEDATA* dst, int y, int width) {
        std::vector<int> out;
        for (int x = 0; x < width; ++x) {
            const uint32_t c = Rgb(dst, x, y);
            int found = -1;
            for (int k = 0; k < 120 && found < 0; ++k)
                if (c == Shown(1 + k)) found = k;
            out.push_back(found);
        }
        return out;
    }
};

TEST_P(BlitTest, KeyedAndOpaqueCopies) {
    DDSURFACEDATA sheet;
    MakeSheet(&sheet, 4, 1, true);  // columns: key, 2, key, 4
    DDFillRect(&BackBuffer, 0, 0, 8, 2, 3);
    DDBlt(&BackBuffer, 0, 0, 4, 1, &sheet, 0, 0, 1);
    DDBlt(&BackBuffer, 0, 1, 4, 1, &sheet, 0, 0, 0);
    const std::vector<uint32_t> keyed = {Shown(3), Shown(2), Shown(3), Shown(4)};
    // An opaque copy shows the transmit colour where the sheet is transparent.
    const std::vector<uint32_t> opaque = {0xFF00FF, Shown(2), 0xFF00FF, Shown(4)};
    for (int x = 0; x < 4; ++x) {
        EXPECT_EQ(Rgb(&BackBuffer, x, 0), keyed[static_cast<size_t>(x)]) << x;
        EXPECT_EQ(Rgb(&BackBuffer, x, 1), opaque[static_cast<size_t>(x)]) << x;
    }
}

TEST_P(BlitTest, ClippingAtEveryEdge) {
    struct Case {
        const char* name;
        int x, y, w, h, sx, sy;
        std::vector<int> row0;  // source columns shown in destination row 0 (16 wide)
    };
    const std::vector<int> none(16, -1);
    auto cols = [](std::initializer_list<std::pair<int, int>> runs) {
        std::vector<int> v(16, -1);
        for (auto [dx, sx] : runs) v[static_cast<size_t>(dx)] = sx;
        return v;
    };
    std::vector<int> left(16, -1), wide(16, -1), fromNegative(16, -1), right(16, -1);
    for (int i = 0; i < 8; ++i) left[static_cast<size_t>(i)] = 8 + i;
    for (int i = 0; i < 16; ++i) wide[static_cast<size_t>(i)] = 4 + i;
    for (int i = 0; i < 4; ++i) fromNegative[static_cast<size_t>(6 + i)] = i;
    for (int i = 0; i < 6; ++i) right[static_cast<size_t>(10 + i)] = 20 + i;
    const Case cases[] = {
        {"x -8 copies from sx + 8", -8, 0, 16, 1, 0, 0, left},
        {"past the right edge draws nothing", 20, 0, 8, 1, 0, 0, none},
        {"wider than the row is cut on both sides", -4, 0, 32, 1, 0, 0, wide},
        {"a negative source start moves the copy", 2, 0, 8, 1, -4, 0, fromNegative},
        {"the right edge cuts", 10, 0, 10, 1, 20, 0, right},
        {"above the top", 0, -1, 16, 1, 0, 0, none},
        {"single pixel", 3, 0, 1, 1, 7, 0, cols({{3, 7}})},
    };
    DDSURFACEDATA sheet;
    MakeSheet(&sheet, 40, 2);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DDSURFACEDATA dst;
        MakeTarget(&dst, 16, 2);
        DDBlt(&dst, c.x, c.y, c.w, c.h, &sheet, c.sx, c.sy, 0);
        EXPECT_EQ(Columns(&dst, 0, 16), c.row0);
    }
    // Vertically: y = -1 copies the source's second row into row 0.
    DDSURFACEDATA dst;
    MakeTarget(&dst, 16, 2);
    const uint32_t blank = Rgb(&dst, 1, 1);
    DDBlt(&dst, 0, -1, 2, 2, &sheet, 0, 0, 0);
    EXPECT_EQ(Rgb(&dst, 1, 0), Shown(1 + 1 + 40));
    EXPECT_EQ(Rgb(&dst, 1, 1), blank);
}

TEST_P(BlitTest, ScaledAndMirrored) {
    DDSURFACEDATA sheet;
    MakeSheet(&sheet, 8);
    DDSURFACEDATA dst;
    MakeTarget(&dst, 16, 1);
    // Twice as wide: every source column twice.
    DDBltCore(&dst, 0, 0, 16, 1, &sheet, 0, 0, 8, 1, 0);
    std::vector<int> twice;
    for (int k = 0; k < 16; ++k) twice.push_back(k / 2);
    EXPECT_EQ(Columns(&dst, 0, 16), twice);
    // Half as wide: the device samples at pixel centres (odd columns), DirectDraw takes
    // floor(k * sw / w) (even columns).
    MakeTarget(&dst, 16, 1);
    DDBltCore(&dst, 0, 0, 4, 1, &sheet, 0, 0, 8, 1, 0);
    const std::vector<int> halfD3D = {1, 3, 5, 7}, halfDD = {0, 2, 4, 6};
    std::vector<int> got = Columns(&dst, 0, 4);
    EXPECT_EQ(got, D3D() ? halfD3D : halfDD);
    // A negative source width mirrors in Direct3D and draws nothing in DirectDraw.
    MakeTarget(&dst, 16, 1);
    DDBltCore(&dst, 0, 0, 4, 1, &sheet, 4, 0, -4, 1, 0);
    const std::vector<int> mirrored = {3, 2, 1, 0}, nothing = {-1, -1, -1, -1};
    EXPECT_EQ(Columns(&dst, 0, 4), D3D() ? mirrored : nothing);
    // Scaled past the destination's edges: nothing is written outside, the visible part keeps
    // the scale.
    MakeTarget(&dst, 16, 1);
    DDBltCore(&dst, -4, 0, 32, 1, &sheet, 0, 0, 8, 1, 0);
    got = Columns(&dst, 0, 16);
    for (int k = 0; k < 16; ++k) EXPECT_EQ(got[static_cast<size_t>(k)], (k + 4) / 4) << k;
}

TEST_P(BlitTest, FillsClipAndUseThePalette) {
    // 300 wide at x = -100: Direct3D keeps the width (0..299), DirectDraw cuts it (0..199).
    DDFillRect(&BackBuffer, 0, 0, 640, 1, 4);
    DDFillRect(&BackBuffer, -100, 0, 300, 1, 9);
    const int end = D3D() ? 300 : 200;
    EXPECT_EQ(Rgb(&BackBuffer, 0, 0), Shown(9));
    EXPECT_EQ(Rgb(&BackBuffer, end - 1, 0), Shown(9));
    EXPECT_EQ(Rgb(&BackBuffer, end, 0), Shown(4));
    // Past the right and bottom edges nothing is overrun.
    DDFillRect(&BackBuffer, 630, 475, 100, 100, 11);
    EXPECT_EQ(Rgb(&BackBuffer, 639, 479), Shown(11));
    // Off the left and top and past the right and bottom at once: cut on all four sides.
    DDFillRect(&BackBuffer, -10, 470, 700, 50, 13);
    EXPECT_EQ(Rgb(&BackBuffer, 0, 470), Shown(13));
    EXPECT_EQ(Rgb(&BackBuffer, 639, 479), Shown(13));
    EXPECT_NE(Rgb(&BackBuffer, 639, 469), Shown(13));
    // Entirely above the surface: DirectDraw draws nothing, Direct3D moves the rectangle in
    // without shortening it (as it does at x = -100).
    DDFillRect(&BackBuffer, -5, -5, 2000, 3, 14);
    EXPECT_EQ(Rgb(&BackBuffer, 639, 0), D3D() ? Shown(14) : Shown(4));
    EXPECT_NE(Rgb(&BackBuffer, 639, 3), Shown(14));
    DDSetPixel(&BackBuffer, 640, 0, 12);
    DDSetPixel(&BackBuffer, 5, 5, 12);
    EXPECT_EQ(Rgb(&BackBuffer, 5, 5), Shown(12));
    // Index 0 in Direct3D is transparent black: on a keyed surface it clears to 0.
    DDSURFACEDATA keyed;
    ASSERT_TRUE(DDCreateSurface(&keyed, 4, 4, 1, 0, 0, 0, 0));
    DDFillRect(&keyed, 0, 0, 4, 4, 7);
    DDFillRect(&keyed, 1, 1, 2, 2, 0);
    EXPECT_EQ(Raw(&keyed, 1, 1), D3D() ? 0u : dwDDTransmit);
    EXPECT_EQ(Rgb(&keyed, 0, 0), Shown(7));
    // An index past the table fills with 0.
    DDFillRect(&keyed, 0, 0, 1, 1, 999);
    EXPECT_EQ(Raw(&keyed, 0, 0), D3D() ? 0u : PalNumToRGB(0));
}

TEST_P(BlitTest, FillBatchAndFrames) {
    DDSURFACEDATA dst;
    MakeTarget(&dst, 6, 6);
    DDFillRect(&dst, 0, 0, 6, 6, 2);
    DDDrawFrame(&dst, 0, 0, 6, 6, 1, 5);
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(Rgb(&dst, i, 0), Shown(5));
        EXPECT_EQ(Rgb(&dst, i, 5), Shown(5));
        EXPECT_EQ(Rgb(&dst, 0, i), Shown(5));
        EXPECT_EQ(Rgb(&dst, 5, i), Shown(5));
    }
    EXPECT_EQ(Rgb(&dst, 1, 1), Shown(2));
    EXPECT_EQ(Rgb(&dst, 4, 4), Shown(2));
    // A framed blit draws the frame outside the picture.
    DDSURFACEDATA sheet;
    MakeSheet(&sheet, 2, 2);
    DDBltFramed(&dst, 2, 2, 2, 2, &sheet, 1, 6);
    EXPECT_EQ(Rgb(&dst, 2, 2), Shown(1));
    EXPECT_EQ(Rgb(&dst, 1, 1), Shown(6));
    EXPECT_EQ(Rgb(&dst, 4, 4), Shown(6));
}

TEST_P(BlitTest, NumbersFromADigitStrip) {
    // Digits 0..9 in cells of 2 x 1; digit d shows index 1 + 2d.
    DDSURFACEDATA digits;
    MakeSheet(&digits, 20);
    struct Case {
        int number, minDigits, centre;
        std::vector<int> cells;  // digit per cell of 2 columns, -1 empty
    };
    const Case cases[] = {
        {0, 1, 0, {0, -1, -1, -1}}, {7, 3, 1, {-1, 7, -1, -1}},   {7, 3, 0, {-1, -1, 7, -1}},
        {305, 1, 0, {3, 0, 5, -1}}, {-12, 1, 0, {0, -1, -1, -1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.number);
        DDSURFACEDATA dst;
        MakeTarget(&dst, 8, 1);
        DDDrawNumber(&dst, 0, 0, 2, 1, &digits, 0, 0, 1, c.number, c.minDigits, c.centre);
        const std::vector<int> got = Columns(&dst, 0, 8);
        for (size_t k = 0; k < 4; ++k)
            EXPECT_EQ(got[2 * k], c.cells[k] < 0 ? -1 : 2 * c.cells[k]) << k;
    }
}

TEST_P(BlitTest, GlyphTextCellsAndWrapping) {
    // 16 x 16 cells of 40 x 1: cell (c, r) shows index 1 + c + 16 * r (wrapped into 1..255).
    std::vector<uint8_t> indices(640 * 16);
    for (int r = 0; r < 16; ++r)
        for (int x = 0; x < 640; ++x)
            indices[static_cast<size_t>(r * 640 + x)] =
                static_cast<uint8_t>(1 + (x / 40 + 16 * r) % 255);
    WriteBmp8(dir_, "glyphs.bmp", 640, 16, indices);
    DDSURFACEDATA sheet;
    ASSERT_EQ(DDCreateSurfaceFromFile(&sheet, "glyphs.bmp", 1, Mode().depth, 0, 0, 0, 0, 0, 0, 0),
              DDCSF_OK);
    auto cellColour = [&](int c, int r) { return Shown(1 + (c + 16 * r) % 255); };
    DDDrawGlyphText(&BackBuffer, 0, 0, 40, 1, &sheet,
                    "\xB1\xC1"
                    "A\nB");
    EXPECT_EQ(Rgb(&BackBuffer, 0, 0), cellColour(1, 1));   // 0xB1: column 1, row 1
    EXPECT_EQ(Rgb(&BackBuffer, 40, 0), cellColour(1, 8));  // 0xC1: column 1, row 8
    EXPECT_EQ(Rgb(&BackBuffer, 80, 0), cellColour(1, 4));  // 'A'
    EXPECT_EQ(Rgb(&BackBuffer, 0, 1), cellColour(2, 4));   // line feed, then 'B'
    // Sixteen cells reach the screen width: the seventeenth starts the next line at x.
    DDDrawGlyphTextF(&BackBuffer, 0, 5, 40, 1, &sheet, "%s", std::string(17, 'C').c_str());
    EXPECT_EQ(Rgb(&BackBuffer, 600, 5), cellColour(3, 4));
    EXPECT_EQ(Rgb(&BackBuffer, 0, 6), cellColour(3, 4));
    EXPECT_NE(Rgb(&BackBuffer, 40, 6), cellColour(3, 4));
}

TEST_P(BlitTest, CircleOutlines) {
    DDSURFACEDATA dst;
    MakeTarget(&dst, 12, 12);
    DDCircle(&dst, 5, 5, 0, 8);
    DDCircle(&dst, 5, 5, 1, 8);
    int count = 0;
    for (int y = 0; y < 12; ++y)
        for (int x = 0; x < 12; ++x) count += Rgb(&dst, x, y) == Shown(8);
    EXPECT_EQ(count, 4);
    EXPECT_EQ(Rgb(&dst, 4, 5), Shown(8));
    EXPECT_EQ(Rgb(&dst, 5, 6), Shown(8));
    EXPECT_NE(Rgb(&dst, 5, 5), Shown(8));
    // Radius 3 at the corner: points outside are skipped; the midpoint steps give these.
    MakeTarget(&dst, 12, 12);
    DDCircle(&dst, 0, 0, 3, 8);
    std::vector<std::pair<int, int>> points;
    for (int y = 0; y < 12; ++y)
        for (int x = 0; x < 12; ++x)
            if (Rgb(&dst, x, y) == Shown(8)) points.emplace_back(x, y);
    EXPECT_EQ(points, (std::vector<std::pair<int, int>>{{3, 0}, {3, 1}, {2, 2}, {0, 3}, {1, 3}}));
}

INSTANTIATE_TEST_SUITE_P(Modes, BlitTest, ::testing::ValuesIn(kAllModes), ModeName);

// ---- Direct3D only ------------------------------------------------------------------------

const GfxMode kD3DModes[] = {{"D3D16", 1, 16}, {"D3D32", 1, 32}};

class DeviceTest : public BlitTest {};

TEST_P(DeviceTest, SpriteBatchOrder) {
    DDSURFACEDATA a, b;
    WriteBmp8(dir_, "a.bmp", 1, 1, {10});
    WriteBmp8(dir_, "b.bmp", 1, 1, {20});
    ASSERT_EQ(DDCreateSurfaceFromFile(&a, "a.bmp", 1, Mode().depth, 0, 0, 0, 0, 0, 0, 0), DDCSF_OK);
    ASSERT_EQ(DDCreateSurfaceFromFile(&b, "b.bmp", 1, Mode().depth, 0, 0, 0, 0, 0, 0, 0), DDCSF_OK);
    DDFillRect(&BackBuffer, 0, 0, 1, 1, 3);
    for (int sort : {1, 0}) {
        SCOPED_TRACE(sort);
        DDBeginSpriteBatch(sort);
        DDGetBatchKey(&a);
        DDGetBatchKey(&b);
        EXPECT_EQ(DDGetBatchKey(&a), sort ? 100000 : 0);
        EXPECT_EQ(DDGetBatchKey(&b), sort ? 200000 : 0);
        DDBlt(&BackBuffer, 0, 0, 1, 1, &a, 0, 0, 1);
        DDBlt(&BackBuffer, 0, 0, 1, 1, &b, 0, 0, 1);
        DDBlt(&BackBuffer, 0, 0, 1, 1, &a, 0, 0, 1);
        EXPECT_EQ(Rgb(&BackBuffer, 0, 0), Shown(3));  // nothing drawn before the flush
        DDFlushSpriteBatch();
        // Sorted: A, A, B (B ends on top); in submission order A ends on top.
        EXPECT_EQ(Rgb(&BackBuffer, 0, 0), sort ? Shown(20) : Shown(10));
        DDFillRect(&BackBuffer, 0, 0, 1, 1, 3);
    }
}

TEST_P(DeviceTest, DrawColourAndOperations) {
    DDSURFACEDATA sheet;
    MakeSheet(&sheet, 2);
    DDFillRect(&BackBuffer, 0, 0, 4, 1, 3);
    // Modulate by half-transparent white: the picture blends half over the background.
    DDBLTOPS ops;
    ops.dwDrawColor = 0x80FFFFFF;
    DDSetAlphaOp(D3DTOP_MODULATE);
    DDBltOp(&BackBuffer, 0, 0, 1, 1, &sheet, 0, 0, 1, &ops);
    DDResetAlphaOp();
    const uint32_t bg = Rgb(&BackBuffer, 1, 0), fg = Shown(1), got = Rgb(&BackBuffer, 0, 0);
    for (int shift : {0, 8, 16}) {
        const int expect = (static_cast<int>((fg >> shift) & 255) * 128 +
                            static_cast<int>((bg >> shift) & 255) * 127 + 127) /
                           255;
        EXPECT_NEAR(static_cast<int>((got >> shift) & 255), expect, Mode().depth == 16 ? 9 : 0)
            << shift;
    }
    // The draw state is back to normal after the call.
    EXPECT_EQ(lpDTCon->dwDrawColor, 0xFFFFFFFFu);
    EXPECT_EQ(lpDTCon->nColorOp, D3DTOP_MODULATE);
}

TEST_P(DeviceTest, VirtualBackBuffer) {
    DDFillRect(&BackBuffer, 0, 0, 4, 1, 3);
    DDSetVirtualBackBuffer(1);
    DDFillRect(&BackBuffer, 0, 0, 4, 1, 9);
    // The drawing landed in the virtual back buffer; the real one is untouched.
    EXPECT_EQ(Rgb(&VirBackBuffer, 0, 0), Shown(9));
    EXPECT_EQ(Rgb(&BackBuffer, 0, 0), Shown(9));  // reads redirect too
    lpDTCon->bVirtualBackBuffer = 0;
    EXPECT_EQ(Rgb(&BackBuffer, 0, 0), Shown(3));
    lpDTCon->bVirtualBackBuffer = 1;
    // Switching off shows the last frame drawn into it.
    DDSetVirtualBackBuffer(0);
    EXPECT_EQ(Rgb(&BackBuffer, 0, 0), Shown(9));
}

TEST_P(DeviceTest, SystemMemorySourcesTakeTheCpuPath) {
    DDSURFACEDATA sheet;
    MakeSheet(&sheet, 4, 1, true, DTMEMORYTYPE_SYSTEM);
    DDFillRect(&BackBuffer, 0, 0, 4, 2, 3);
    DDBlt(&BackBuffer, 0, 0, 4, 1, &sheet, 0, 0, 1);
    DDBlt(&BackBuffer, 0, 1, 4, 1, &sheet, 0, 0, 0);
    EXPECT_EQ(Rgb(&BackBuffer, 0, 0), Shown(3));
    EXPECT_EQ(Rgb(&BackBuffer, 1, 0), Shown(2));
    EXPECT_EQ(Raw(&BackBuffer, 0, 1), 0u);  // the raw keyed texel, copied as it is
    // Mirrored on the CPU: samples backwards from the edge.
    DDBltCore(&BackBuffer, 0, 0, 4, 1, &sheet, 4, 0, -4, 1, 0);
    EXPECT_EQ(Rgb(&BackBuffer, 0, 0), Shown(4));
    EXPECT_EQ(Rgb(&BackBuffer, 2, 0), Shown(2));
}

INSTANTIATE_TEST_SUITE_P(Modes, DeviceTest, ::testing::ValuesIn(kD3DModes), ModeName);

TEST(DeviceFullScreenTest, CpuCopyIntoTheSixteenBitBackBufferDoublesGreen) {
    quorvex::test::TempDir dir;
    const std::vector<uint8_t> palette = PaletteBitmap();
    dir.WriteFile("bmp/plt/Palette.bmp", std::string(palette.begin(), palette.end()));
    const GfxMode mode{"D3D16", 1, 16};
    ASSERT_TRUE(StartLayer(mode, 0));
    WriteBmp24(dir, "g.bmp", 1, 1, {0x00FF00});
    DDSURFACEDATA sd;
    ASSERT_EQ(DDCreateSurfaceFromFile(&sd, "g.bmp", 0, 16, 0, DTMEMORYTYPE_SYSTEM, 0, 0, 0, 0, 0),
              DDCSF_OK);
    DDBlt(&BackBuffer, 0, 0, 1, 1, &sd, 0, 0, 0);
    EXPECT_EQ(Raw(&BackBuffer, 0, 0), 62u << 5);  // green 31 of the texture becomes 62 of 63
    StopLayer();
}

}  // namespace

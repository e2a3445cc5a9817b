// Start-up of the layer in every mode, the palette and the transmit colour, blank surfaces and
// the fixed surface set.
#include <gtest/gtest.h>

#include "dd_fixture.h"
#include "gfx/soft_device.h"
#include "platform/text_encoding.h"
#include "platform/video/video.h"

using namespace gfxtest;

namespace {

struct LayoutCase {
    int d3d, depth, window;
    PixelLayout surface;
    PixelLayout back;  // checked for Direct3D at 16 bits only
};

TEST(DDInitTest, LayoutsAndLayerSurfacesPerMode) {
    quorvex::test::TempDir dir;
    const LayoutCase cases[] = {
        {0, 16, 1, {11, 5, 0, 0, 31, 63, 31, 0}, {}},
        {0, 32, 0, {16, 8, 0, 0, 255, 255, 255, 0}, {}},
        {1, 16, 1, {10, 5, 0, 15, 31, 31, 31, 1}, {10, 5, 0, 15, 31, 31, 31, 1}},
        {1, 16, 0, {10, 5, 0, 15, 31, 31, 31, 1}, {11, 5, 0, 16, 31, 63, 31, 0}},
        {1, 32, 1, {16, 8, 0, 24, 255, 255, 255, 255}, {}},
    };
    platform::video::SetHeadless(true);
    for (const LayoutCase& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "d3d " << c.d3d << " depth " << c.depth << " window " << c.window);
        ASSERT_TRUE(DDInit(c.d3d, 640, 480, c.depth, 0, c.window, 1, 60, 0, FixedSurface,
                           SurfaceFileTable, 71));
        const PixelLayout& l = SurfaceLayout;
        EXPECT_EQ((std::vector<int>{l.nRShift, l.nGShift, l.nBShift, l.nAShift, l.nRMax, l.nGMax,
                                    l.nBMax, l.nAMax}),
                  (std::vector<int>{c.surface.nRShift, c.surface.nGShift, c.surface.nBShift,
                                    c.surface.nAShift, c.surface.nRMax, c.surface.nGMax,
                                    c.surface.nBMax, c.surface.nAMax}));
        if (c.d3d && c.depth == 16) {
            EXPECT_EQ(BackBufferLayout.nRShift, c.back.nRShift);
            EXPECT_EQ(BackBufferLayout.nGMax, c.back.nGMax);
            EXPECT_EQ(BackBufferLayout.nAMax, c.back.nAMax);
        }
        EXPECT_EQ(DDIsD3D(), c.d3d != 0);
        EXPECT_EQ(BackBuffer.nWidth, 640);
        EXPECT_EQ(BackBuffer.nHeight, 480);
        EXPECT_EQ(BackBuffer.strName, "BackBuffer");
        if (c.d3d) {
            EXPECT_EQ(VirBackBuffer.strName, "VirBackBuffer");
            EXPECT_EQ(WorkSD.strName, "WorkSD");
            EXPECT_EQ(lpDTCon->nAlphaOp, D3DTOP_SELECTARG1);
            EXPECT_EQ(lpDTCon->dwDrawColor, 0xFFFFFFFFu);
        } else {
            EXPECT_EQ(FadeSD.nWidth, 640);
            EXPECT_EQ(FadeSD.nMemory, DDMEMORY_SYSTEM);
        }
        DDRelease();
        EXPECT_FALSE(DDIsD3D());
        EXPECT_EQ(lpDDCon, nullptr);
        EXPECT_EQ(bDDInitialized, 0);
    }
}

TEST(DDInitTest, FailuresReportFailureAndLeaveNothing) {
    quorvex::test::TempDir dir;
    platform::video::SetHeadless(true);
    // Depth 24 has no Direct3D back buffer; a window mode that is neither window nor full screen
    // starts nothing.
    EXPECT_FALSE(DDInit(1, 640, 480, 24, 0, 1, 1, 60, 0, FixedSurface, SurfaceFileTable, 71));
    DDRelease();
    EXPECT_FALSE(DDInit(0, 640, 480, 32, 0, 2, 1, 60, 0, FixedSurface, SurfaceFileTable, 71));
    DDRelease();
    // A device that cannot be made: released, then the DirectDraw retry works.
    DDTestCaps caps;
    caps.bFailDevice = 1;
    DDSetTestCaps(caps);
    EXPECT_FALSE(DDInit(1, 640, 480, 32, 0, 1, 1, 60, 0, FixedSurface, SurfaceFileTable, 71));
    DDRelease();
    EXPECT_FALSE(DDIsD3D());
    EXPECT_TRUE(DDInit(0, 640, 480, 32, 0, 1, 1, 60, 0, FixedSurface, SurfaceFileTable, 71));
    EXPECT_FALSE(DDIsD3D());
    EXPECT_NE(lpDDCon, nullptr);
    DDRelease();
    // Every DirectDraw start code fails the start.
    for (int code : {1, 2, 3, 4, 5, 6, 7, 10, 11, 12, 99}) {
        caps = DDTestCaps{};
        caps.nFailDirectDrawCode = code;
        DDSetTestCaps(caps);
        EXPECT_FALSE(DDInit(0, 640, 480, 16, 0, 1, 1, 60, 0, FixedSurface, SurfaceFileTable, 71))
            << code;
        DDRelease();
    }
    DDSetTestCaps(DDTestCaps{});
    EXPECT_TRUE(DDErrorName(0));
}

TEST(DDInitTest, WindowVSyncOffAtAnotherRefreshRate) {
    quorvex::test::TempDir dir;
    platform::video::SetHeadless(true);
    DDTestCaps caps;
    caps.nRefreshRate = 75;
    DDSetTestCaps(caps);
    ASSERT_TRUE(DDInit(1, 640, 480, 32, 1, 1, 1, 60, 1, FixedSurface, SurfaceFileTable, 71));
    EXPECT_EQ(bDDVSync, 0);
    DDRelease();
    DDSetTestCaps(DDTestCaps{});
}

TEST(DDInitTest, TextureSizeRulesOfTheDevice) {
    quorvex::test::TempDir dir;
    platform::video::SetHeadless(true);
    DDTestCaps caps;
    caps.bPow2 = 1;
    DDSetTestCaps(caps);
    ASSERT_TRUE(DDInit(1, 640, 480, 32, 0, 1, 1, 60, 0, FixedSurface, SurfaceFileTable, 71));
    DDSURFACEDATA sd;
    ASSERT_TRUE(DDCreateSurface(&sd, 640, 480, 1, 0, 0, 0, 0));
    EXPECT_EQ(sd.nWidth, 640);
    EXPECT_EQ(sd.nTexWidth, 1024);
    EXPECT_EQ(sd.nTexHeight, 512);
    int w = 100, h = 64;
    DDAdjustTextureSize(&w, &h);
    EXPECT_EQ(w, 128);
    EXPECT_EQ(h, 64);
    DDReleaseSurface(&sd);
    DDRelease();
    caps = DDTestCaps{};
    caps.bSquare = 1;
    caps.bPow2 = 1;
    DDSetTestCaps(caps);
    ASSERT_TRUE(DDInit(1, 640, 480, 32, 0, 1, 1, 60, 0, FixedSurface, SurfaceFileTable, 71));
    ASSERT_TRUE(DDCreateSurface(&sd, 256, 960, 1, 0, 0, 0, 0));
    EXPECT_EQ(sd.nTexWidth, 1024);
    EXPECT_EQ(sd.nTexHeight, 1024);
    // Sizes from data that are not positive make no surface.
    EXPECT_FALSE(DDCreateSurface(&sd, 0, 10, 1, 0, 0, 0, 0));
    EXPECT_FALSE(DDCreateSurface(&sd, 10, -1, 1, 0, 0, 0, 0));
    DDReleaseSurface(&sd);
    DDRelease();
    DDSetTestCaps(DDTestCaps{});
}

// ---- Palette and transmit colour, every mode --------------------------------------------

TEST_P(LayerTest, PaletteTableFromThePaletteBitmap) {
    for (int i : {1, 17, 100, 255}) {
        SCOPED_TRACE(i);
        const uint32_t c = PaletteColor(i);
        const PALETTEENTRY& e = PaletteTable[i];
        uint32_t r = c >> 16, g = (c >> 8) & 255, b = c & 255;
        if (!D3D() && Mode().depth == 16) {
            // DirectDraw at 16 bits keeps the surface's own channel values.
            r >>= 3, g >>= 2, b >>= 3;
        } else if (D3D() && Mode().depth == 16) {
            r = (r >> 3) * 255 / 31, g = (g >> 3) * 255 / 31, b = (b >> 3) * 255 / 31;
        }
        EXPECT_EQ(e.peRed, r);
        EXPECT_EQ(e.peGreen, g);
        EXPECT_EQ(e.peBlue, b);
        if (!D3D() && Mode().depth == 8) {
            EXPECT_EQ(e.peFlags, (i >= 10 && i <= 245) ? 1 : 2);
        }
        if (D3D()) {
            EXPECT_EQ(e.peFlags, 255);
        }
    }
    if (D3D()) {
        // Entry 0 is the transmit colour: its swatch pixel is transparent, so the colour-table
        // value stays.
        EXPECT_EQ(PaletteTable[0].peRed, 255);
        EXPECT_EQ(PaletteTable[0].peBlue, 255);
    }
}

TEST_P(LayerTest, TransmitColourForms) {
    switch (Mode().depth + (D3D() ? 100 : 0)) {
        case 8:
            EXPECT_EQ(dwDDTransmit, 0u);
            break;
        case 16:
            EXPECT_EQ(dwDDTransmit, 0xF81Fu);
            break;
        case 32:
            EXPECT_EQ(dwDDTransmit, 0xFF00FFu);
            EXPECT_EQ(lpDDCon->rgbTransmit.rgbtRed, 255);
            break;
        case 116:
            EXPECT_EQ(lpDTCon->rgbTransmit.rgbtRed, 31);  // masked, not widened
            EXPECT_EQ(lpDTCon->rgbTransmit16.rgbtRed, 255);
            EXPECT_EQ(lpDTCon->rgbTransmit16.rgbtBlue, 255);
            EXPECT_EQ(lpDTCon->wTransmitBack_16, 0xFC1Fu);
            EXPECT_EQ(lpDTCon->wTransmit_16, 0u);
            break;
        case 132:
            EXPECT_EQ(lpDTCon->dwTransmitBack, 0xFFFF00FFu);
            EXPECT_EQ(lpDTCon->dwTransmit, 0u);
            break;
    }
    // Index to pixel: index 0 in Direct3D is transparent black whatever the entry holds; an
    // index past the table gives 0.
    if (D3D()) {
        EXPECT_EQ(PalNumToRGB(0), 0u);
        EXPECT_EQ(PalNumToRGB(5), 0xFF000000u | ((uint32_t{PaletteTable[5].peRed} << 16) |
                                                 (uint32_t{PaletteTable[5].peGreen} << 8) |
                                                 PaletteTable[5].peBlue));
    } else if (Mode().depth == 8) {
        EXPECT_EQ(PalNumToRGB(77), 77u);
    } else if (Mode().depth == 16) {
        EXPECT_EQ(PalNumToRGB(0), dwDDTransmit);
        EXPECT_EQ(PalNumToRGB(9), DDPalToRGB16(PaletteTable[9]));
    }
    EXPECT_EQ(PalNumToRGB(256), 0u);
}

TEST(DDTransmitTest, SetTransmitForms) {
    quorvex::test::TempDir dir;
    const std::vector<uint8_t> palette = PaletteBitmap();
    dir.WriteFile("bmp/plt/Palette.bmp", std::string(palette.begin(), palette.end()));
    ASSERT_TRUE(StartLayer({"DD32", 0, 32}));
    DDSetTransmit(255, 0, 128);
    EXPECT_EQ(dwDDTransmit, 0xFF0080u);
    // A bitmap pixel of that colour is transparent in a keyed blit.
    WriteBmp24(dir, "k.bmp", 2, 1, {0xFF0080, 0x123456});
    DDSURFACEDATA sd, target;
    ASSERT_EQ(DDCreateSurfaceFromFile(&sd, "k.bmp", 1, 32, 0, 0, 0, 0, 0, 0, 0), 0);
    ASSERT_TRUE(DDCreateSurface(&target, 2, 1, 0, 0, 0, 0, 0));
    DDFillRectEx(&target, 0, 0, 2, 1, 0x00AABBCC);
    DDBlt(&target, 0, 0, 2, 1, &sd, 0, 0, 1);
    EXPECT_EQ(Raw(&target, 0, 0), 0xAABBCCu);
    EXPECT_EQ(Raw(&target, 1, 0), 0x123456u);
    StopLayer();
    ASSERT_TRUE(StartLayer({"DD16", 0, 16}));
    DDSetTransmit(255, 0, 128);
    EXPECT_EQ(dwDDTransmit, static_cast<uint32_t>((31 << 11) | (0 << 5) | (128 * 31 / 255)));
    StopLayer();
    // An 8-bit restart with a project colour (which sets nothing at 8 bits) keys index 0, not
    // the 16-bit value of the earlier start.
    ASSERT_TRUE(DDInit(0, 640, 480, 8, 0, 1, 1, 60, 0, FixedSurface, SurfaceFileTable,
                       FIXED_SURFACE_COUNT));
    DDSetTransmit(255, 0, 128);
    EXPECT_EQ(dwDDTransmit, 0u);
    StopLayer();
}

TEST(DDPaletteTest, PaletteBitmapWithoutColourTableAtEightBitsFails) {
    quorvex::test::TempDir dir;
    const std::vector<uint8_t> palette = PaletteBitmap();
    dir.WriteFile("bmp/plt/Palette.bmp", std::string(palette.begin(), palette.end()));
    ASSERT_TRUE(StartLayer({"DD8", 0, 8}));
    WriteBmp24(dir, "p24.bmp", 16, 24, std::vector<uint32_t>(16 * 24, 0x102030));
    PALETTEENTRY table[256];
    EXPECT_FALSE(DDLoadPaletteFromFile(table, "p24.bmp"));
    StopLayer();
    // A palette picture too small for the swatch is refused instead of read past its end.
    ASSERT_TRUE(StartLayer({"DD32", 0, 32}));
    WriteBmp8(dir, "small.bmp", 15, 20, std::vector<uint8_t>(15 * 20, 3));
    EXPECT_FALSE(DDLoadPaletteFromFile(table, "small.bmp"));
    EXPECT_FALSE(DDLoadPaletteFromFile(table, "missing.bmp"));
    StopLayer();
}

TEST_P(LayerTest, BlankSurfacesAndTheLiveList) {
    cSurfaceVector surfaces;
    cSurfaceFileVector files;
    // Growing the vector moves the records; the live list follows them.
    for (int i = 0; i < 40; ++i) ASSERT_TRUE(DDAddSurface(surfaces, files, 8 + i, 8, 1, 1, 0, 0));
    EXPECT_EQ(files.size(), 40u);
    if (D3D()) {
        size_t found = 0;
        for (DDSURFACEDATA* sd : LiveSurfaceList)
            for (DDSURFACEDATA& s : surfaces) found += sd == &s;
        EXPECT_EQ(found, 40u);
        EXPECT_EQ(surfaces[3].strFile, "E");
    }
    // A new DirectDraw surface shows palette colour 0.
    if (!D3D()) {
        EXPECT_EQ(Raw(&surfaces[5], 0, 0), PalNumToRGB(0));
    }
    DDReleaseSurfaces(surfaces);
    for (DDSURFACEDATA& s : surfaces) EXPECT_EQ(DDSurfacePixels(&s), nullptr);
    surfaces.clear();
    if (D3D()) {
        EXPECT_EQ(LiveSurfaceList.size(), 2u);  // VirBackBuffer and WorkSD
    }

    cSurfaceList list;
    cSurfaceFileList listFiles;
    ASSERT_TRUE(DDAddSurfaceToList(list, listFiles, 4, 4, 1, 0, 0, 0));
    ASSERT_TRUE(DDInsertSurface(list, listFiles, -3, 5, 5, 0, 0, 0, 0));
    ASSERT_TRUE(DDInsertSurface(list, listFiles, 9, 6, 6, 0, 0, 0, 0));
    EXPECT_EQ(list.front().nWidth, 5);
    EXPECT_EQ(list.back().nWidth, 6);
    DDSURFACEDATA stranger;
    EXPECT_EQ(DDRemoveSurface(list, listFiles, &stranger), 0);
    EXPECT_EQ(list.size(), 3u);
    EXPECT_EQ(DDRemoveSurface(list, listFiles, &list.front()), 1);
    EXPECT_EQ(list.size(), 2u);
    EXPECT_EQ(listFiles.size(), 2u);
    EXPECT_EQ(list.front().nWidth, 4);
}

// A new DirectDraw surface is palette colour 0 everywhere: filled when that colour is not the
// pixel value 0, left as the zeroed memory comes otherwise; also where the memory just freed
// held other pixels.
TEST_P(LayerTest, NewBlankSurfaceIsColourZeroEverywhere) {
    if (D3D()) GTEST_SKIP() << "a Direct3D blank surface starts as the transmit colour";
    const PALETTEENTRY saved = PaletteTable[0];
    for (const bool black : {false, true}) {
        SCOPED_TRACE(black ? "colour 0 black" : "colour 0 magenta");
        if (black) PaletteTable[0] = PALETTEENTRY{0, 0, 0, 0};
        const uint32_t want = PalNumToRGB(0);
        EXPECT_EQ(want == 0, black || Mode().depth == 8);
        for (int round = 0; round < 3; ++round) {
            DDSURFACEDATA sd;
            ASSERT_TRUE(DDCreateSurface(&sd, 300 + round, 200, 1, DDMEMORY_SYSTEM, 0, 0, 0));
            const PixelBuffer* p = DDSurfacePixels(&sd);
            ASSERT_NE(p, nullptr);
            int wrong = 0;
            for (int y = 0; y < p->height; ++y)
                for (int x = 0; x < p->width; ++x) wrong += p->Get(x, y) != want;
            EXPECT_EQ(wrong, 0) << "round " << round;
            DDFillRect(&sd, 0, 0, sd.nWidth, sd.nHeight, 7);  // leave dirty memory behind
            DDReleaseSurface(&sd);
        }
    }
    PaletteTable[0] = saved;
}

TEST_P(LayerTest, FixedSurfacesLoadFromTheGameFolder) {
    // Windows paths of any case: the files on disk are named in another case.
    std::vector<uint8_t> cells(64 * 32);
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 64; ++x)
            cells[static_cast<size_t>(y * 64 + x)] = static_cast<uint8_t>(x < 32 ? 1 + y : 0);
    WriteBmp8(dir_, "bmp/DEBUG.BMP", 64, 32, cells);
    WriteBmp8(dir_, "bmp/symbol.bmp", 64, 32, cells);
    const int startup[] = {FS_DEBUG_GLYPHS, FS_SYMBOL};
    ASSERT_TRUE(DDLoadSurfaces(FixedSurface, startup, 2));
    for (int n : startup) {
        SCOPED_TRACE(n);
        EXPECT_EQ(FixedSurface[n].nWidth, 64);
        EXPECT_EQ(FixedSurface[n].strFile, SurfaceFileTable[n].szFile);
        EXPECT_EQ(Rgb(&FixedSurface[n], 3, 5), ShownColor(Mode(), PaletteColor(6)));
    }
    // Loading again re-creates.
    ASSERT_TRUE(DDLoadSurfaces(FixedSurface, startup, 1));
    EXPECT_EQ(Rgb(&FixedSurface[FS_DEBUG_GLYPHS], 31, 31), ShownColor(Mode(), PaletteColor(32)));

    // The play list: required files missing stop the load; optional ones are skipped.
    const int play[] = {FS_BLOCK,      FS_BLOCK_SYS, FS_CHARA2,  FS_CHARA2_MIRROR,
                        FS_SHOT_SHEET, FS_WORK,      FS_WORK_SYS};
    EXPECT_FALSE(DDLoadSurfaces(FixedSurface, play, 2));
    WriteBmp8(dir_, "bmp/block.BMP", 64, 32, cells);
    ASSERT_TRUE(DDLoadSurfaces(FixedSurface, play, 7));
    EXPECT_EQ(DDSurfacePixels(&FixedSurface[FS_CHARA2]), nullptr);  // optional Character2 missing
    EXPECT_EQ(FixedSurface[FS_SHOT_SHEET].nWidth, 256);
    EXPECT_EQ(FixedSurface[FS_SHOT_SHEET].nHeight, 960);
    EXPECT_EQ(Rgb(&FixedSurface[FS_BLOCK_SYS], 0, 2), ShownColor(Mode(), PaletteColor(3)));
    if (D3D()) {
        // Aliases share the texture of their target; releasing one leaves the target intact.
        EXPECT_EQ(FixedSurface[FS_BLOCK_SYS].lpAlias, &FixedSurface[FS_BLOCK]);
        EXPECT_EQ(DDSurfacePixels(&FixedSurface[FS_BLOCK_SYS]),
                  DDSurfacePixels(&FixedSurface[FS_BLOCK]));
        EXPECT_EQ(DDSurfacePixels(&FixedSurface[FS_WORK_SYS]),
                  DDSurfacePixels(&FixedSurface[FS_WORK]));
        DDReleaseSurface(&FixedSurface[FS_BLOCK_SYS]);
        EXPECT_NE(DDSurfacePixels(&FixedSurface[FS_BLOCK]), nullptr);
    } else {
        EXPECT_NE(DDSurfacePixels(&FixedSurface[FS_BLOCK_SYS]),
                  DDSurfacePixels(&FixedSurface[FS_BLOCK]));
    }
}

INSTANTIATE_TEST_SUITE_P(Modes, LayerTest, ::testing::ValuesIn(kAllModes), ModeName);

}  // namespace

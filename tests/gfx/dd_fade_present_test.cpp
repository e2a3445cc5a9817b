// Fades, palette tint and rotation, presenting frames and recovering lost surfaces.
#include <gtest/gtest.h>

#include <cmath>

#include "base/message_box.h"
#include "dd_fixture.h"
#include "gfx/soft_device.h"
#include "platform/video/video.h"

using namespace gfxtest;

namespace {

class FadeTest : public LayerTest {
protected:
    uint32_t Shown(int i) const { return ShownColor(Mode(), PaletteColor(i)); }
};

TEST_P(FadeTest, TenStepsThenDoneAndTheNextFadeStartsAgain) {
    DDFillRect(&BackBuffer, 0, 0, 640, 480, 200);
    for (int round = 0; round < 2; ++round) {
        for (int call = 1; call <= 10; ++call) {
            const bool done = DDFadeOut(BasePaletteTable, 0, 255, 0, 0, 0, 10, PaletteTable, false);
            EXPECT_EQ(done, call == 10) << "round " << round << " call " << call;
        }
    }
    // The end state is black: on the screen, or in the display palette at 8 bits.
    if (Mode().depth == 8 && !D3D()) {
        PALETTEENTRY shown[256];
        DDGetPaletteEntries(0, 256, shown);
        EXPECT_EQ(shown[200].peRed + shown[200].peGreen + shown[200].peBlue, 0);
    } else {
        EXPECT_EQ(Rgb(&BackBuffer, 10, 10), 0u);
    }
    // The fade-in returns to the full picture (DirectDraw fades the back buffer it finds).
    DDFillRect(&BackBuffer, 0, 0, 640, 480, 200);
    for (int call = 1; call <= 10; ++call)
        EXPECT_EQ(DDFadeIn(BasePaletteTable, 0, 255, 0, 0, 0, 10, PaletteTable, false), call == 10);
    if (Mode().depth == 8 && !D3D()) {
        PALETTEENTRY shown[256];
        DDGetPaletteEntries(0, 256, shown);
        EXPECT_EQ(shown[200].peRed, PaletteTable[200].peRed);
    } else if (Mode().depth == 32 && !D3D()) {
        EXPECT_EQ(Rgb(&BackBuffer, 10, 10), Shown(200));
    } else if (!D3D()) {
        // At 16 bits each channel goes to 0..255 and back with truncation both ways.
        const uint32_t raw = DDPalToRGB16(PaletteTable[200]);
        auto round = [&](int shift, int max) {
            return static_cast<uint32_t>((((raw >> shift) & static_cast<uint32_t>(max)) * 255 /
                                          static_cast<uint32_t>(max)) *
                                         static_cast<uint32_t>(max) / 255)
                   << shift;
        };
        EXPECT_EQ(Raw(&BackBuffer, 10, 10), round(11, 31) | round(5, 63) | round(0, 31));
    }
}

TEST_P(FadeTest, FirstStepArithmetic) {
    DDFillRect(&BackBuffer, 0, 0, 640, 480, 200);
    const uint32_t before = Rgb(&BackBuffer, 3, 3);
    // Second call: the angle is 80 degrees.
    DDFadeOut(BasePaletteTable, 0, 255, 0, 0, 0, 10, PaletteTable, false);
    DDFadeOut(BasePaletteTable, 0, 255, 0, 0, 0, 10, PaletteTable, false);
    const double s = std::sin(80.0 * 3.14159265358979323846 / 180.0);
    auto channel = [](uint32_t c, int shift) { return static_cast<int>((c >> shift) & 255); };
    if (D3D()) {
        const int a = static_cast<int>(s * 255);
        const uint32_t got = Rgb(&BackBuffer, 3, 3);
        for (int shift : {0, 8, 16}) {
            const int expect = (channel(before, shift) * a + 127) / 255;
            EXPECT_NEAR(channel(got, shift), expect, Mode().depth == 16 ? 8 : 0);
        }
    } else if (Mode().depth == 8) {
        const int level = static_cast<int>(s * 256);
        EXPECT_EQ(BasePaletteTable[200].peRed, (PaletteTable[200].peRed * level) >> 8);
        EXPECT_EQ(BasePaletteTable[200].peFlags, 1);
    } else if (Mode().depth == 32) {
        const int level = static_cast<int>(s * 256);
        EXPECT_EQ(channel(Rgb(&BackBuffer, 3, 3), 16), (channel(before, 16) * level) >> 8);
    } else {
        const int level = static_cast<int>(s * 256);
        const uint32_t raw = Raw(&FadeSD, 3, 3);
        const int r = static_cast<int>((raw >> 11) & 31) * 255 / 31;
        const int expect = ((r * level) >> 8) * 31 / 255;
        EXPECT_EQ(static_cast<int>((Raw(&BackBuffer, 3, 3) >> 11) & 31), expect);
    }
}

TEST_P(FadeTest, FinishDrawsTheEndStateAtOnce) {
    DDFillRect(&BackBuffer, 0, 0, 640, 480, 200);
    EXPECT_TRUE(DDFadeOut(BasePaletteTable, 0, 255, 0, 0, 0, 10, PaletteTable, true));
    if (Mode().depth != 8 || D3D()) {
        EXPECT_EQ(Rgb(&BackBuffer, 0, 0), 0u);
    }
    // And the next fade-out starts from the beginning: nine more calls before it is done.
    for (int call = 1; call <= 10; ++call)
        EXPECT_EQ(DDFadeOut(BasePaletteTable, 0, 255, 0, 0, 0, 10, PaletteTable, false),
                  call == 10);
}

INSTANTIATE_TEST_SUITE_P(Modes, FadeTest, ::testing::ValuesIn(kAllModes), ModeName);

TEST(FadeDirectDrawTest, FadeInTakesTheBackBufferOnlyOnItsFirstCall) {
    quorvex::test::TempDir dir;
    const std::vector<uint8_t> palette = PaletteBitmap();
    dir.WriteFile("bmp/plt/Palette.bmp", std::string(palette.begin(), palette.end()));
    for (const GfxMode mode : {GfxMode{"DD16", 0, 16}, GfxMode{"DD32", 0, 32}}) {
        SCOPED_TRACE(mode.name);
        ASSERT_TRUE(StartLayer(mode));
        DDFillRect(&BackBuffer, 0, 0, 640, 480, 100);
        DDFadeIn(BasePaletteTable, 0, 255, 0, 0, 0, 10, PaletteTable, false);
        const uint32_t saved = Raw(&FadeSD, 0, 0);
        DDFillRect(&BackBuffer, 0, 0, 640, 480, 50);
        DDFadeIn(BasePaletteTable, 0, 255, 0, 0, 0, 10, PaletteTable, false);
        EXPECT_EQ(Raw(&FadeSD, 0, 0), saved);
        EXPECT_EQ(DDFade_UnPal(&BackBuffer, 256, 0, 0, 0, &FadeSD), true);
        if (mode.depth == 32) {
            EXPECT_EQ(Raw(&BackBuffer, 0, 0), saved);
        }
        StopLayer();
    }
}

TEST(PaletteOperationsTest, TintLevels) {
    PALETTEENTRY in[256], out[256];
    for (int i = 0; i < 256; ++i) in[i] = {static_cast<uint8_t>(i), 200, 10, 2};
    struct Case {
        int level;
        uint8_t red;
    };
    for (const Case c : {Case{256, 100}, Case{0, 30}, Case{128, 65}}) {
        SCOPED_TRACE(c.level);
        std::fill(out, out + 256, PALETTEENTRY{9, 9, 9, 9});
        DDTintPalette(out, 100, 101, c.level, 30, 40, 50, in);
        EXPECT_EQ(out[100].peRed, c.red);
        EXPECT_EQ(out[100].peGreen, (40 * (256 - c.level) + 200 * c.level) >> 8);
        EXPECT_EQ(out[100].peFlags, 1);
        EXPECT_EQ(out[99].peRed, 9);  // outside the range
        EXPECT_EQ(out[102].peRed, 9);
    }
    DDTintPalette(out, 5, 4, 0, 1, 1, 1, in);  // first > last: nothing
    EXPECT_EQ(out[5].peRed, 9);
}

TEST(PaletteOperationsTest, Rotation) {
    quorvex::test::TempDir dir;
    const std::vector<uint8_t> palette = PaletteBitmap();
    dir.WriteFile("bmp/plt/Palette.bmp", std::string(palette.begin(), palette.end()));
    ASSERT_TRUE(StartLayer({"DD8", 0, 8}));
    PALETTEENTRY in[256], out[256];
    for (int i = 0; i < 256; ++i) in[i] = {static_cast<uint8_t>(i), 0, 0, 0};
    struct Case {
        int first, last, count, direction;
        std::vector<int> expect;  // entries first.. after the rotation
    };
    const Case cases[] = {
        {0, 3, 1, 0, {3, 0, 1, 2}},
        {0, 3, 1, 1, {1, 2, 3, 0}},
        {10, 13, 6, 0, {2, 3, 0, 1}},  // a count past the range turns round it
        {0, 3, 1, 7, {0, 1, 2, 3}},    // an unknown direction copies
    };
    for (const Case& c : cases) {
        DDRotatePalette(out, c.first, c.last, c.count, c.direction, in);
        for (size_t k = 0; k < c.expect.size(); ++k)
            EXPECT_EQ(out[c.first + static_cast<int>(k)].peRed, c.first + c.expect[k])
                << c.first << " " << k;
        EXPECT_EQ(out[c.last + 1].peRed, c.last + 1);
    }
    StopLayer();
}

// ---- Present and restore ------------------------------------------------------------------

class PresentTest : public LayerTest {};

TEST_P(PresentTest, FramesReachThePresenter) {
    DDFillRect(&BackBuffer, 0, 0, 640, 480, 77);
    const uint64_t before = platform::video::FramesPresented();
    EXPECT_EQ(DDFlip(60, 0, 0), 1);
    if (!D3D()) DDPresent();
    EXPECT_EQ(platform::video::FramesPresented(), before + 1);
    int w = 0, h = 0;
    const std::vector<uint32_t> frame = platform::video::LastFrame(&w, &h);
    ASSERT_EQ(w, 640);
    ASSERT_EQ(h, 480);
    EXPECT_EQ(frame[1000] & 0xFFFFFF, ShownColor(Mode(), PaletteColor(77)));
    if (!D3D() && Mode().depth == 8) {
        // At 8 bits the display palette decides: a palette change shows without redrawing.
        PALETTEENTRY red[256];
        DDGetPaletteEntries(0, 256, red);
        red[77] = {255, 0, 0, 1};
        DDSetPaletteEntries(77, 1, red);
        DDPresent();
        EXPECT_EQ(platform::video::LastFrame(&w, &h)[1000] & 0xFFFFFF, 0xFF0000u);
    }
}

TEST_P(PresentTest, LostSurfacesComeBack) {
    WriteBmp8(dir_, "pic.bmp", 2, 1, {0, 33});
    DDSURFACEDATA* file = &FixedSurface[FS_BLOCK];
    DDSURFACEDATA* blank = &FixedSurface[FS_WORK];
    DDSURFACEDATA* system = &FixedSurface[FS_WORLD_EVENT];
    ASSERT_EQ(DDCreateSurfaceFromFile(file, "pic.bmp", 1, Mode().depth, 0, 0, 0, 0, 0, 0, 0),
              DDCSF_OK);
    ASSERT_EQ(DDCreateSurfaceFromFile(system, "pic.bmp", 1, Mode().depth, 1, 1, 0, 0, 0, 0, 0),
              DDCSF_OK);
    ASSERT_TRUE(DDCreateSurface(blank, 4, 4, 1, 0, 0, 0, 0));
    DDFillRect(system, 0, 0, 1, 1, 44);
    const uint32_t picture = Rgb(file, 1, 0);
    const uint32_t systemPixel = Rgb(system, 0, 0);
    DDSimulateDeviceLost(false);
    if (D3D()) {
        EXPECT_EQ(DDFlip(60, 0, 0), 0);
        // Not yet resettable: the restore fails and may be asked again.
        EXPECT_EQ(DDRestoreSurface(), 0);
        EXPECT_EQ(DDSurfacePixels(file), nullptr);
        DDSetDeviceResettable(true);
        EXPECT_EQ(DDRestoreSurface(), 1);
        EXPECT_EQ(DDFlip(60, 0, 0), 1);
        EXPECT_EQ(blank->bLost, 1);
        EXPECT_EQ(file->bLost, 0);
    } else {
        EXPECT_EQ(DDBlt(&BackBuffer, 0, 0, 2, 1, file, 0, 0, 0), static_cast<int>(0x887601C2));
        EXPECT_TRUE(DDRestore());
        EXPECT_EQ(blank->bLost, 1);  // a blank video surface has nothing to reload
    }
    EXPECT_EQ(Rgb(file, 1, 0), picture);
    EXPECT_EQ(Rgb(system, 0, 0), systemPixel);  // system memory survives without reloading
    // Drawing from the restored surface works again.
    DDBlt(&BackBuffer, 0, 0, 2, 1, file, 0, 0, 0);
    EXPECT_EQ(Rgb(&BackBuffer, 1, 0), picture);
}

INSTANTIATE_TEST_SUITE_P(Modes, PresentTest, ::testing::ValuesIn(kAllModes), ModeName);

TEST(MessageBoxTest, WindowModeShowsAPlainBox) {
    quorvex::test::TempDir dir;
    const std::vector<uint8_t> palette = PaletteBitmap();
    dir.WriteFile("bmp/plt/Palette.bmp", std::string(palette.begin(), palette.end()));
    ASSERT_TRUE(StartLayer({"DD32", 0, 32}));
    EXPECT_EQ(DDSetDialogMode(1), 1);
    EXPECT_EQ(DDMesBox("text", "caption", 0), 1);
    StopLayer();
}

TEST(MessageBoxTest, FullScreenBoxesGoThroughTheLayerAndKeepTheirAnswer) {
    quorvex::test::TempDir dir;
    const std::vector<uint8_t> palette = PaletteBitmap();
    dir.WriteFile("bmp/plt/Palette.bmp", std::string(palette.begin(), palette.end()));
    ASSERT_TRUE(StartLayer({"D3D32", 1, 32}, 0));
    EXPECT_TRUE(platform::video::IsFullScreen());
    // Without a display a Yes/No box answers its default, No; the answer comes back through the
    // layer and the full screen is taken again afterwards.
    EXPECT_EQ(MesBox("quit?", "caption", MB_YESNO), IDNO);
    EXPECT_TRUE(platform::video::IsFullScreen());
    StopLayer();
    EXPECT_EQ(MesBox("plain", "caption", MB_OK), IDOK);
}

}  // namespace

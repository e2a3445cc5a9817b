// A frame of text in the three fonts with a command window and its cursor, in every drawing
// mode, saved for looking at. Runs when QUORVEX_SCREENSHOT_DIR names a folder (under Xvfb
// with SDL_VIDEODRIVER=x11 it goes through the real window); skipped otherwise.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "app/menu_commands.h"
#include "font_test_layer.h"
#include "gfx/font.h"
#include "gfx/menu_cursor.h"
#include "platform/video/video.h"

namespace {

void SetColour(int i, int r, int g, int b, const LayerMode& mode) {
    PALETTEENTRY e{static_cast<uint8_t>(r), static_cast<uint8_t>(g), static_cast<uint8_t>(b), 0};
    if (!mode.d3d && mode.depth == 16) {
        e.peRed = static_cast<uint8_t>(r * SurfaceLayout.nRMax / 255);
        e.peGreen = static_cast<uint8_t>(g * SurfaceLayout.nGMax / 255);
        e.peBlue = static_cast<uint8_t>(b * SurfaceLayout.nBMax / 255);
    }
    PaletteTable[i] = BasePaletteTable[i] = e;
}

void DrawTestCard(const LayerMode& mode) {
    DDFillRect(&BackBuffer, 0, 0, 640, 480, 16);
    SysFont[0].DrawF(&BackBuffer, 16, 12, "Font 0 (%s): %s", mode.name,
                     SJ("小さい文字 ABCabc 0123 ｱｲｳｴｵ ￥\\ （括弧）").c_str());
    SysFont[1].Draw(&BackBuffer, 16, 32,
                    SJ("フォント１：ゲームを始めます。 Medium text {x}(y) ﾊﾝｶｸ　全角空白\n"
                       "二行目：漢字とかなカナ、記号※→↑↓←★ 鬱蒼"));
    SysFont[2].Draw(&BackBuffer, 16, 72, SJ("大きい文字 Large 123"));
    SysFont[1].DrawBox(&BackBuffer, 16, 120, 0, 0, SJ("ウインドウ枠の中の文章です。\nSecond line"),
                       8);

    std::vector<cCmd> menu = {{1, SJ("はじめから")},
                              {1, SJ("つづきから")},
                              {0, SJ("隠し")},
                              {1, SJ("オプション")},
                              {1, "Quit"}};
    const int x = GetCmdWindowX(320, menu), y = 200;
    DrawCmdWindow(&BackBuffer, x, y, menu);
    MenuCursor.Reset();
    MenuCursor.Move(8, x, y, 0, 16, 0, CountEnabledCmds(menu));
    MenuCursor.Move(8, x, y, 0, 16, 0, CountEnabledCmds(menu));
    SysFont[1].Draw(&BackBuffer, MenuCursor.Top()->x, MenuCursor.Top()->y, SJ("→"));

    for (int i = 0; i < 3; ++i)
        DDBlt(&BackBuffer, 16, 300 + 40 * i, DigitSheet[i].nWidth, DigitSheet[i].nHeight,
              &DigitSheet[i], 0, 0, 1);
    SysFont[2].DrawBoxF(&BackBuffer, 360, 320, 0, 0, "%s", SJ("Ｐゴシック").c_str());
}

}  // namespace

TEST(FontScreenshot, ThreeFontsInEveryMode) {
    const char* dir = std::getenv("QUORVEX_SCREENSHOT_DIR");
    if (!dir || !*dir) GTEST_SKIP() << "set QUORVEX_SCREENSHOT_DIR to save the frames";
    for (const LayerMode& mode : kLayerModes) {
        SCOPED_TRACE(mode.name);
        ASSERT_TRUE(StartTestLayer(mode));
        SetColour(16, 16, 24, 64, mode);
        SetColour(240, 200, 200, 220, mode);
        SetColour(241, 255, 255, 255, mode);
        for (int k = 0; k < 4; ++k) SetColour(20 + k, 24 + 4 * k, 40, 110 + 4 * k, mode);
        DDSetPaletteEntries(0, 256, PaletteTable);
        DDSURFACEDATA* box = &FixedSurface[FS_WINDOW];
        ASSERT_TRUE(DDCreateSurface(box, 640, 480, 1, DDMEMORY_VIDEO, DTMEMORYTYPE_VIDEO_RT, 0, 0));
        for (int x = 0; x < 640; ++x) DDFillRect(box, x, 0, 1, 480, 20 + (x / 4) % 4);
        FontDef saved[FONT_COUNT];
        std::copy(std::begin(FontTable), std::end(FontTable), saved);
        const bool ok = SetupFonts(SJ("ＭＳ Ｐゴシック"), 1, 1, 0, 0);
        std::copy(std::begin(saved), std::end(saved), FontTable);
        ASSERT_TRUE(ok);
        DrawTestCard(mode);
        if (mode.d3d)
            DDFlip(60, 0, 0);
        else
            DDPresent();
        const std::string path = std::string(dir) + "/font_" + mode.name + ".bmp";
        std::string error;
        EXPECT_TRUE(platform::video::SaveFrameBmp(path, &error)) << error;
        StopTestLayer();
    }
}

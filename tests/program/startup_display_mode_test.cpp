#include <gtest/gtest.h>

#include "platform/text_encoding.h"
#include "program/startup_display_mode.h"

namespace {

TEST(StartupDisplayMode, DecisionTable) {
    enum Error { None, WindowText, GeneralText };
    struct Case {
        const char* name;
        DisplayModeInput in;
        int windowed, bits, vsync;
        Error error;
        bool resizable;
    };
    // d3d, windowMode, bpp, vsync, desktop, d3dDepth, ddDepth, colorMode
    const Case cases[] = {
        {"d3d window, desktop depth", {1, 1, 0, 2, 32, 0, 0, 0}, 1, 32, 1, None, false},
        {"d3d resizable window", {1, 2, 0, 0, 32, 0, 0, 0}, 1, 32, 0, None, true},
        {"d3d full screen default 32", {1, 0, 0, 3, 32, 0, 0, 0}, 0, 32, 1, None, false},
        {"d3d full screen code 1", {1, 0, 0, 1, 32, 1, 0, 0}, 0, 16, 1, None, false},
        {"d3d full screen code 2 is 32", {1, 0, 0, 1, 32, 2, 0, 0}, 0, 32, 1, None, false},
        {"d3d cannot do 8", {1, 0, 8, 1, 32, 0, 0, 0}, 0, 8, 1, GeneralText, false},
        {"dd window: no vsync", {0, 1, 0, 1, 32, 0, 0, 0}, 1, 32, 0, None, false},
        {"dd window 16 on 32 desktop", {0, 1, 16, 0, 32, 0, 0, 0}, 1, 16, 0, WindowText, false},
        {"dd window 8 never", {0, 1, 8, 0, 32, 0, 0, 0}, 1, 8, 0, GeneralText, false},
        {"dd full screen 24", {0, 0, 24, 0, 32, 0, 0, 0}, 0, 24, 0, GeneralText, false},
        {"dd full screen auto vsync off", {0, 0, 0, 2, 32, 0, 0, 0}, 0, 32, 0, None, false},
        {"dd full screen code 2: 8 bits", {0, 0, 0, 1, 32, 0, 2, 0}, 0, 8, 1, None, false},
        {"dd code 2 in full colour: 32", {0, 0, 0, 1, 32, 0, 2, 1}, 0, 32, 1, None, false},
        {"dd 8 bits in full colour", {0, 0, 8, 1, 32, 0, 0, 1}, 0, 8, 1, GeneralText, false},
        {"dd full screen code 1", {0, 0, 0, 0, 32, 0, 1, 0}, 0, 16, 0, None, false},
        {"16-bit desktop window", {0, 1, 0, 0, 16, 0, 0, 0}, 1, 16, 0, None, false},
        {"d3d resizable needs a valid mode",
         {1, 2, 16, 0, 32, 0, 0, 0},
         1,
         16,
         0,
         WindowText,
         false},
    };
    const std::string windowText =
        SJ("画面モードが不正です！\nウインドウモードではSystem."
           "iniの設定と画面の色の設定を合わせて下さい！");
    const std::string generalText =
        SJ("画面モードが不正です！\nSystem.iniと画面の設定を見直して下さい！");
    for (const Case& c : cases) {
        const DisplayModeResult r = DecideDisplayMode(c.in);
        EXPECT_EQ(r.bWindowed, c.windowed) << c.name;
        EXPECT_EQ(r.nColorBits, c.bits) << c.name;
        EXPECT_EQ(r.nBpp, c.bits) << c.name;
        EXPECT_EQ(r.nVSync, c.vsync) << c.name;
        EXPECT_EQ(r.bValid, c.error == None) << c.name;
        EXPECT_EQ(r.strError, c.error == None         ? ""
                              : c.error == WindowText ? windowText
                                                      : generalText)
            << c.name;
        EXPECT_EQ(r.bResizable, c.resizable) << c.name;
    }
}

}  // namespace

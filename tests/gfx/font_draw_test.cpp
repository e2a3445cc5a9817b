// Fonts on a headless drawing layer: glyph placement on the cell grid, glyph sheets, symbols,
// window boxes, digit sheets and the command window, in the drawing modes.
#include <gtest/gtest.h>

#include <cstdlib>

#include "app/menu_commands.h"
#include "base/close_request.h"
#include "base/cp932_text.h"
#include "base/report_log.h"
#include "font_test_layer.h"
#include "gfx/font.h"
#include "support/temp_dir.h"

namespace {

const std::string kGothic = "\x82\x6C\x82\x72\x20\x83\x53\x83\x56\x83\x62\x83\x4E";
const std::string kPGothic = "\x82\x6C\x82\x72\x20\x82\x6F\x83\x53\x83\x56\x83\x62\x83\x4E";
constexpr uint32_t kBack = 16;  // background palette index of target surfaces

// A target surface filled with the background colour.
void MakeTarget(DDSURFACEDATA* sd, int w, int h, int memoryType) {
    ASSERT_TRUE(DDCreateSurface(sd, w, h, 1, DDMEMORY_VIDEO, memoryType, 0, 0));
    DDFillRect(sd, 0, 0, w, h, kBack);
}

// The box bitmap: vertical stripes of indices 20..23 over the whole screen size.
void MakeBoxSurface() {
    DDSURFACEDATA* box = &FixedSurface[FS_WINDOW];
    ASSERT_TRUE(DDCreateSurface(box, 640, 480, 1, DDMEMORY_VIDEO, DTMEMORYTYPE_VIDEO_RT, 0, 0));
    for (int x = 0; x < 640; ++x) DDFillRect(box, x, 0, 1, 480, 20 + x % 4);
}

// Symbol cells of font 1 size: cell k filled with index 100 + k.
void MakeSymbolSurface() {
    DDSURFACEDATA* sym = &FixedSurface[FS_SYMBOL];
    ASSERT_TRUE(DDCreateSurface(sym, 416, 16, 1, DDMEMORY_VIDEO, DTMEMORYTYPE_VIDEO_RT, 0, 0));
    for (int k = 0; k < 26; ++k) DDFillRect(sym, 16 * k, 0, 16, 16, 100 + k);
}

class FontModeTest : public ::testing::TestWithParam<LayerMode> {
protected:
    void SetUp() override {
        ASSERT_TRUE(StartTestLayer(GetParam()));
        MakeBoxSurface();
        MakeSymbolSurface();
    }
    void TearDown() override { StopTestLayer(); }
    bool Coverage() const { return GetParam().d3d && GetParam().depth == 32; }

    // Draws `text` with `font` on a fresh target and compares it with the oracle.
    void ExpectPlacement(Font& font, const std::string& text, int memoryType) {
        DDSURFACEDATA target;
        MakeTarget(&target, 200, 120, memoryType);
        font.Draw(&target, 7, 5, text, 0);
        int w = 0, h = 0;
        const std::vector<uint32_t> got = Pixels(&target, &w, &h);
        std::vector<uint32_t> want(got.size(), FillValue(kBack, memoryType));
        // Glyphs are always rendered into a render target (the destination or the work
        // surface), so their colour is the device's form of the palette colour.
        PaintExpected(want, w, h, font, ExpectedPlacement(font, 7, 5, text), FillValue(241));
        std::string first;
        EXPECT_EQ(CountDiffs(got, want, w, &first), 0)
            << platform::Cp932ToUtf8(text) << " first difference at " << first;
        DDReleaseSurface(&target);
    }
};

}  // namespace

TEST(FontMeasure, LinesAndCellsOfTheGrid) {
    Font font;
    font.m_nCellWidth = 16;
    font.m_nLineHeight = 16;
    struct Case {
        std::string text;
        int w, h;
    };
    const Case cases[] = {
        {"ab\nc", 32, 32},
        {"ab\n", 32, 32},
        {"", 0, 16},
        {SJ("あ") + "a", 32, 16},
        {"\xB1\xB2\xB3\n" + SJ("漢字"), 48, 32},
        {"\n\n", 0, 48},
    };
    for (const Case& c : cases) {
        int w = -1, h = -1;
        font.MeasureText(&w, &h, c.text);
        EXPECT_EQ(w, c.w) << platform::Cp932ToUtf8(c.text);
        EXPECT_EQ(h, c.h) << platform::Cp932ToUtf8(c.text);
    }
    // A text far longer than the game's 512-byte line buffer measures whole.
    int w = 0, h = 0;
    font.MeasureText(&w, &h, std::string(3000, 'x'));
    EXPECT_EQ(w, 3000 * 16);
    // Without a cell width the face measures each line itself.
    font.m_nCellWidth = 0;
    font.m_lpFace = platform::TextFace::Open(kGothic, 16, 0, nullptr);
    ASSERT_TRUE(font.m_lpFace);
    font.MeasureText(&w, &h, "ab\nabcd");
    EXPECT_EQ(w, font.Face()->MeasureWidth("abcd"));
    EXPECT_EQ(h, 32);
}

TEST_P(FontModeTest, GlyphsSitOnTheCellGrid) {
    if (Coverage()) GTEST_SKIP() << "two-level ink only";
    const std::string text = "Ag(x)" + SJ("あ（漢）") + "\n \xB1{" + SJ("　") + "}" + SJ("ー");
    struct Case {
        const char* name;
        std::string face;
        int centre;
    };
    const Case cases[] = {
        {"proportional face", kPGothic, 0}, {"fixed face", kGothic, 0}, {"centred", kPGothic, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Font font;
        ASSERT_TRUE(
            font.Create(c.face, 0, 16, 16, 16, 241, &FixedSurface[FS_WINDOW], 1, 240, nullptr, 0));
        font.m_bCentre = c.centre;
        // Through the work surface (not a render target) and straight into a render target.
        ExpectPlacement(font, text, DTMEMORYTYPE_SYSTEM);
        ExpectPlacement(font, text, DTMEMORYTYPE_VIDEO_RT);
        font.Release();
    }
    // The large font: 32-dot cells, single bytes 4 right and 1 down.
    Font large;
    ASSERT_TRUE(large.Create(kPGothic, 0, 30, 32, 32, 241, nullptr, 1, 240, nullptr, 0));
    ExpectPlacement(large, "W" + SJ("字") + "(", DTMEMORYTYPE_VIDEO_RT);
}

TEST_P(FontModeTest, CoverageBlendsGlyphEdgesAtThirtyTwoBits) {
    if (!Coverage()) GTEST_SKIP() << "Direct3D at 32 bits only";
    Font font;
    ASSERT_TRUE(font.Create(kPGothic, 0, 30, 32, 32, 241, nullptr, 1, 240, nullptr, 0));
    const std::string text = "Ag" + SJ("あ漢");
    const auto placed = ExpectedPlacement(font, 4, 3, text);
    for (int memoryType : {DTMEMORYTYPE_VIDEO_RT, DTMEMORYTYPE_SYSTEM}) {
        SCOPED_TRACE(memoryType);
        DDSURFACEDATA target;
        MakeTarget(&target, 160, 40, memoryType);
        font.Draw(&target, 4, 3, text, 0);
        int w = 0, h = 0;
        const auto got = Pixels(&target, &w, &h);
        // Coverage of every pixel from the oracle placement.
        std::vector<int> cover(got.size(), 0);
        for (const PlacedGlyph& g : placed) {
            const auto& image = font.Face()->Glyph(g.code, platform::GlyphMode::Coverage);
            for (int j = 0; j < image.height; ++j)
                for (int i = 0; i < image.width; ++i) {
                    const int px = g.x + image.left + i, py = g.y + image.top + j;
                    if (px >= 0 && py >= 0 && px < w && py < h)
                        cover[static_cast<size_t>(py) * w + px] = image.At(i, j);
                }
        }
        const uint32_t back = FillValue(kBack, memoryType), ink = FillValue(241);
        int partial = 0, bad = 0;
        for (size_t i = 0; i < got.size(); ++i) {
            if (cover[i] == 0) {
                bad += got[i] != back;
                continue;
            }
            if (cover[i] == 255) {
                bad += (got[i] & 0xFFFFFF) != (ink & 0xFFFFFF);
                continue;
            }
            // An edge pixel lies between the background and the ink, channel by channel.
            bool between = true;
            for (int shift = 0; shift <= 16; shift += 8) {
                const int g = (got[i] >> shift) & 255, b = (back >> shift) & 255,
                          k = (ink >> shift) & 255;
                between &= g >= std::min(b, k) && g <= std::max(b, k);
            }
            bad += !between;
            partial +=
                (got[i] & 0xFFFFFF) != (back & 0xFFFFFF) && (got[i] & 0xFFFFFF) != (ink & 0xFFFFFF);
        }
        EXPECT_EQ(bad, 0);
        // Blended over a render target; a copy into a system surface keeps the ink colour
        // with the coverage in its alpha.
        if (memoryType == DTMEMORYTYPE_VIDEO_RT) {
            EXPECT_GT(partial, 50);
        }
        DDReleaseSurface(&target);
    }
}

TEST_P(FontModeTest, CachedTextMatchesUncachedAndSheetsGrow) {
    Font cached, plain;
    ASSERT_TRUE(cached.Create(kPGothic, 0, 16, 16, 16, 241, nullptr, 1, 240, nullptr, 1));
    ASSERT_TRUE(plain.Create(kPGothic, 0, 16, 16, 16, 241, nullptr, 1, 240, nullptr, 0));
    ASSERT_TRUE(cached.Cached());
    cImageFont& half = *cached.m_lpFastFont_Half;
    cImageFont& full = *cached.m_lpFastFont_FullAdd;
    EXPECT_EQ(half.m_Sheet.nWidth, 256);
    EXPECT_EQ(half.m_Sheet.nHeight, 256);
    EXPECT_EQ(full.m_nCapacity, GetParam().d3d ? 1024 : 960);
    EXPECT_EQ(full.m_nUsed, 258);
    // The preload list keeps its doubled "ト": the first cell is the one found.
    const std::string to = SJ("ト");
    EXPECT_EQ(full.FindChar(to.c_str())->nIndex, 187);
    EXPECT_EQ(full.m_Cells[257].nX, (257 % 32) * 16);
    EXPECT_EQ(full.m_Cells[257].nY, (257 / 32) * 16);

    const std::string text = "Hi, " + SJ("漢字") + "\xB1\xDF" + SJ("です。") + "\n" + SJ("　漢");
    DDSURFACEDATA a, b;
    MakeTarget(&a, 240, 40, DTMEMORYTYPE_VIDEO_RT);
    MakeTarget(&b, 240, 40, DTMEMORYTYPE_VIDEO_RT);
    cached.Draw(&a, 3, 4, text, 0);
    plain.Draw(&b, 3, 4, text, 0);
    EXPECT_EQ(full.m_nUsed, 260);  // "漢" and "字" were added once each
    const std::string kan = SJ("漢");
    EXPECT_EQ(full.FindChar(kan.c_str())->nIndex, 258);
    int w = 0;
    const auto pa = Pixels(&a, &w), pb = Pixels(&b);
    std::string first;
    if (!Coverage()) {
        EXPECT_EQ(CountDiffs(pa, pb, w, &first), 0) << first;
    }
    // Half-width katakana come from their own cells of the half sheet (codes 161..223).
    DDSURFACEDATA cell, alone;
    MakeTarget(&cell, 16, 16, DTMEMORYTYPE_VIDEO_RT);
    MakeTarget(&alone, 16, 16, DTMEMORYTYPE_VIDEO_RT);
    half.DrawIndex(&cell, 0, 0, 0xB1, 1);
    plain.Draw(&alone, 0, 0, "\xB1", 0);
    if (!Coverage()) {
        EXPECT_EQ(CountDiffs(Pixels(&cell), Pixels(&alone), 16, &first), 0) << first;
    }
    EXPECT_NE(Pixels(&cell), std::vector<uint32_t>(256, FillValue(kBack)));
    // Codes 0..15 have no glyph.
    DDFillRect(&cell, 0, 0, 16, 16, kBack);
    half.DrawIndex(&cell, 0, 0, 0x05, 1);
    EXPECT_EQ(Pixels(&cell), std::vector<uint32_t>(256, FillValue(kBack)));
    for (DDSURFACEDATA* s : {&a, &b, &cell, &alone}) DDReleaseSurface(s);
}

TEST_P(FontModeTest, FullSheetStopsGrowingButStillDraws) {
    Font font;
    ASSERT_TRUE(font.Create(kGothic, 0, 16, 16, 16, 241, nullptr, 1, 240, nullptr, 1));
    cImageFont& full = *font.m_lpFastFont_FullAdd;
    // Level-1 kanji rows until the sheet is full.
    std::string text;
    for (unsigned lead = 0x88; lead <= 0x98 && static_cast<int>(text.size()) / 2 < 1100; ++lead)
        for (unsigned trail = 0x9F; trail <= 0xFC; ++trail) {
            text += static_cast<char>(lead);
            text += static_cast<char>(trail);
        }
    DDSURFACEDATA target;
    MakeTarget(&target, 640, 480, DTMEMORYTYPE_VIDEO_RT);
    font.Draw(&target, 0, 0, text.substr(0, 2 * 1100), 0);
    EXPECT_EQ(full.m_nUsed, full.m_nCapacity);
    // One more new character: no cell, but it is drawn where it belongs.
    const std::string extra = SJ("鬱");
    ASSERT_EQ(full.FindChar(extra.c_str()), nullptr);
    DDFillRect(&target, 0, 0, 640, 480, kBack);
    font.Draw(&target, 32, 16, extra, 0);
    EXPECT_EQ(full.FindChar(extra.c_str()), nullptr);
    int inked = 0;
    const uint32_t back = FillValue(kBack);
    int w = 0;
    const auto px = Pixels(&target, &w);
    for (size_t i = 0; i < px.size(); ++i) {
        if (px[i] == back) continue;
        ++inked;
        EXPECT_GE(static_cast<int>(i % w), 32);
        EXPECT_LT(static_cast<int>(i % w), 48);
    }
    EXPECT_GT(inked, 20);
    DDReleaseSurface(&target);
}

TEST_P(FontModeTest, SymbolsReplaceLowercaseLetters) {
    Font& font = SysFont[1];
    ASSERT_TRUE(font.Create(kGothic, 0, 16, 16, 16, 241, &FixedSurface[FS_WINDOW], 1, 240,
                            &FixedSurface[FS_SYMBOL], 1));
    ASSERT_EQ(font.m_bSymbol, 1);
    DDSURFACEDATA target;
    MakeTarget(&target, 128, 16, DTMEMORYTYPE_SYSTEM);
    font.Draw(&target, 0, 0, "az" + SJ("ａ") + "A", 0);
    // Whole cells of symbols 0 and 25, untouched by letters.
    for (int x = 0; x < 16; ++x)
        for (int y = 0; y < 16; y += 5) {
            EXPECT_EQ(PixelAt(&target, x, y), FillValue(100));
            EXPECT_EQ(PixelAt(&target, 16 + x, y), FillValue(125));
        }
    // "ａ" and "A" are text: ink of the font's colour in their cells, no symbol colour.
    int ink = 0;
    for (int x = 32; x < 64; ++x)
        for (int y = 0; y < 16; ++y) {
            const uint32_t p = PixelAt(&target, x, y);
            EXPECT_NE(p, FillValue(100));
            ink += p != FillValue(kBack);
        }
    EXPECT_GT(ink, 10);
    // With the flag off the letters are drawn.
    font.m_bSymbol = 0;
    DDFillRect(&target, 0, 0, 128, 16, kBack);
    font.Draw(&target, 0, 0, "a", 0);
    EXPECT_NE(PixelAt(&target, 0, 0), FillValue(100));
    DDReleaseSurface(&target);
}

TEST_P(FontModeTest, WindowBoxesAndCentring) {
    Font& font = SysFont[1];
    ASSERT_TRUE(
        font.Create(kGothic, 0, 16, 16, 16, 241, &FixedSurface[FS_WINDOW], 1, 240, nullptr, 0));
    DDSURFACEDATA target, text;
    MakeTarget(&target, 200, 100, DTMEMORYTYPE_VIDEO_RT);
    MakeTarget(&text, 200, 100, DTMEMORYTYPE_VIDEO_RT);
    // Fitted to a 3-character line with a margin of 8: a 56 x 16 box, the text 8 dots in.
    font.DrawBoxEx(&target, 20, 30, 0, 0, "abc", 8);
    const uint32_t frame = FillValue(240), back = FillValue(kBack);
    for (int x = 19; x <= 76; ++x) {
        EXPECT_EQ(PixelAt(&target, x, 29), frame) << x;
        EXPECT_EQ(PixelAt(&target, x, 46), frame) << x;
    }
    for (int y = 29; y <= 46; ++y) {
        EXPECT_EQ(PixelAt(&target, 19, y), frame) << y;
        EXPECT_EQ(PixelAt(&target, 76, y), frame) << y;
    }
    EXPECT_EQ(PixelAt(&target, 18, 35), back);
    EXPECT_EQ(PixelAt(&target, 77, 35), back);
    // Inside: the box bitmap from its (0, 0), with the text over it.
    font.DrawWindow(&text, 20, 30, 56, 16);
    font.Draw(&text, 28, 30, "abc", 0);
    int w = 0;
    std::string first;
    EXPECT_EQ(CountDiffs(Pixels(&target, &w), Pixels(&text), w, &first), 0) << first;
    EXPECT_EQ(PixelAt(&text, 21, 31), FillValue(21));

    // DRAW_CENTER centres on the box surface (640 x 480): x = 320 - 28.
    DDSURFACEDATA screen;
    MakeTarget(&screen, 640, 480, DTMEMORYTYPE_VIDEO_RT);
    font.DrawBox(&screen, DRAW_CENTER, DRAW_CENTER, 56, 16, "abc");
    EXPECT_EQ(PixelAt(&screen, 291, 231), frame);
    EXPECT_EQ(PixelAt(&screen, 292, 232), FillValue(20));
    EXPECT_EQ(PixelAt(&screen, 290, 231), back);
    // A formatted box fits its text, with no margin.
    DDFillRect(&screen, 0, 0, 640, 480, kBack);
    font.DrawBoxF(&screen, 100, 100, 0, 0, "%d-%s", 42, "xy");
    EXPECT_EQ(PixelAt(&screen, 99 + 5 * 16 + 1, 100), frame);
    EXPECT_EQ(PixelAt(&screen, 99 + 5 * 16 + 2, 100), back);
    for (DDSURFACEDATA* s : {&target, &text, &screen}) DDReleaseSurface(s);
}

TEST_P(FontModeTest, DigitSheetsHoldTheTenDigits) {
    FontDef saved[FONT_COUNT];
    std::copy(std::begin(FontTable), std::end(FontTable), saved);
    const bool ok = SetupFonts(kPGothic, 1, 1, 0, 0);
    std::copy(std::begin(saved), std::end(saved), FontTable);
    ASSERT_TRUE(ok);
    EXPECT_EQ(SysFont[1].m_strFace, kPGothic);
    EXPECT_TRUE(SysFont[0].Cached());
    EXPECT_FALSE(SysFont[2].Cached());
    const int sizes[3][2] = {{100, 10}, {160, 16}, {320, 32}};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(DigitSheet[i].nWidth, sizes[i][0]);
        EXPECT_EQ(DigitSheet[i].nHeight, sizes[i][1]);
    }
    // Digit 7 of font 1 is the cell at x = 7 x 16, as drawing "7" alone gives it.
    DDSURFACEDATA from, alone;
    MakeTarget(&from, 16, 16, DTMEMORYTYPE_VIDEO_RT);
    MakeTarget(&alone, 16, 16, DTMEMORYTYPE_VIDEO_RT);
    DDBlt(&from, 0, 0, 16, 16, &DigitSheet[1], 7 * 16, 0, 1);
    SysFont[1].Draw(&alone, 0, 0, "7", 0);
    std::string first;
    if (!Coverage()) {
        EXPECT_EQ(CountDiffs(Pixels(&from), Pixels(&alone), 16, &first), 0) << first;
    }
    EXPECT_NE(Pixels(&from), std::vector<uint32_t>(256, FillValue(kBack)));
    DDReleaseSurface(&from);
    DDReleaseSurface(&alone);
}

TEST_P(FontModeTest, SheetsAreDrawnAgainAfterADeviceReset) {
    FontDef saved[FONT_COUNT];
    std::copy(std::begin(FontTable), std::end(FontTable), saved);
    const bool ok = SetupFonts(kGothic, 1, 1, 0, 0);
    std::copy(std::begin(saved), std::end(saved), FontTable);
    ASSERT_TRUE(ok);
    Font& font = SysFont[1];
    DDSURFACEDATA target;
    MakeTarget(&target, 64, 16, DTMEMORYTYPE_VIDEO_RT);
    font.Draw(&target, 0, 0, SJ("鬱蒼"), 0);  // two cells beyond the preloaded ones
    const auto half = Pixels(&font.m_lpFastFont_Half->m_Sheet);
    const auto full = Pixels(&font.m_lpFastFont_FullAdd->m_Sheet);
    DDSimulateDeviceLost(true);
    if (GetParam().d3d) {
        ASSERT_EQ(DDRestoreSurface(), 1);
    } else {
        ASSERT_TRUE(DDRestore());
    }
    EXPECT_EQ(font.m_lpFastFont_FullAdd->m_nUsed, 260);
    EXPECT_EQ(font.m_lpFastFont_Half->m_Sheet.bLost, 0);
    EXPECT_EQ(font.m_lpFastFont_FullAdd->m_Sheet.bLost, 0);
    EXPECT_EQ(Pixels(&font.m_lpFastFont_Half->m_Sheet), half);
    EXPECT_EQ(Pixels(&font.m_lpFastFont_FullAdd->m_Sheet), full);
    DDReleaseSurface(&target);

    // Shut-down counts the cells in use of the two cached fonts in the report log.
    quorvex::test::TempDir dir;
    const std::string previous = ReportPath();
    ASSERT_TRUE(OpenReport(dir / "Report_Game.txt"));
    ReportFontCaches();
    const std::string report = dir.ReadFile("Report_Game.txt");
    if (!previous.empty()) OpenReport(previous);
    EXPECT_NE(report.find("Font10 : 258"), std::string::npos) << report;
    EXPECT_NE(report.find("Font16 : 260"), std::string::npos) << report;
}

TEST_P(FontModeTest, CommandWindowListsEnabledCaptions) {
    Font& font = SysFont[1];
    ASSERT_TRUE(
        font.Create(kGothic, 0, 16, 16, 16, 241, &FixedSurface[FS_WINDOW], 1, 240, nullptr, 1));
    std::vector<cCmd> menu = {{1, SJ("はじめから")}, {0, SJ("隠れた項目です")}, {1, SJ("つづき")}};
    DDSURFACEDATA got, want;
    MakeTarget(&got, 200, 100, DTMEMORYTYPE_VIDEO_RT);
    MakeTarget(&want, 200, 100, DTMEMORYTYPE_VIDEO_RT);
    DrawCmdWindow(&got, 10, 20, menu);
    font.DrawWindow(&want, 10, 20, 96, 32);
    font.Draw(&want, 26, 20, SJ("はじめから"), 0);
    font.Draw(&want, 26, 36, SJ("つづき"), 0);
    int w = 0;
    std::string first;
    EXPECT_EQ(CountDiffs(Pixels(&got, &w), Pixels(&want), w, &first), 0) << first;
    // Only empty captions: nothing at all.
    DDFillRect(&got, 0, 0, 200, 100, kBack);
    DrawCmdWindow(&got, 10, 20, {{1, ""}, {0, "x"}});
    EXPECT_EQ(Pixels(&got), std::vector<uint32_t>(200 * 100, FillValue(kBack)));
    DDReleaseSurface(&got);
    DDReleaseSurface(&want);
}

INSTANTIATE_TEST_SUITE_P(Modes, FontModeTest, ::testing::ValuesIn(kLayerModes), LayerModeName);

TEST(FontCreate, FailuresAreReportedNotHidden) {
    ASSERT_TRUE(StartTestLayer(kLayerModes[0]));
    // A cache asked for without a grid: the font works uncached.
    Font gridless;
    EXPECT_TRUE(gridless.Create(kGothic, 0, 16, 0, 16, 241, nullptr, 1, 240, nullptr, 1));
    EXPECT_FALSE(gridless.Cached());
    // A missing stand-in font fails the creation and asks the program to close.
    const char* old = std::getenv("QUORVEX_FONT_DIR");
    const std::string keep = old ? old : "";
    setenv("QUORVEX_FONT_DIR", "/nonexistent-fonts", 1);
    ResetAppCloseRequest();
    Font missing;
    EXPECT_FALSE(missing.Create(kGothic, 0, 16, 16, 16, 241, nullptr, 1, 240, nullptr, 1));
    EXPECT_TRUE(IsAppCloseRequested());
    ResetAppCloseRequest();
    if (old)
        setenv("QUORVEX_FONT_DIR", keep.c_str(), 1);
    else
        unsetenv("QUORVEX_FONT_DIR");
    // Drawing with a font that never came up draws nothing and does not crash.
    DDSURFACEDATA target;
    MakeTarget(&target, 32, 16, DTMEMORYTYPE_VIDEO_RT);
    EXPECT_EQ(missing.Draw(&target, 0, 0, "abc", 0), 0);
    DDReleaseSurface(&target);
    gridless.Release();
    StopTestLayer();
}

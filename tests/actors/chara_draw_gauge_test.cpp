// The HP and SP gauges over a character: the rows of a tall and of an old accessory sheet, the
// low-value bar, the lost and the gained part at the bar's end for 60 frames, then the bar
// alone; and the icon over the character.
#include <gtest/gtest.h>

#include <cstdlib>

#include "chara_draw_rig.h"
#include "data/system/system_data.h"
#include "platform/png_file.h"

using namespace charadraw;
using namespace gfxtest;

namespace {

// Accessory sheet row y shows colour 16 + y % 200 on the HP half, 17 + y % 200 on the SP half.
int AccessoryIndex(int x, int y) {
    return (x < 64 ? 16 : 17) + y % 200;
}

class CharaGauge : public CharaDraw {
protected:
    void SetUp() override {
        CharaDraw::SetUp();
        saved = SystemData.HudItems;
        SystemData.HudItems.assign(5, cHudItem{});
        SystemData.HudItems[2].nWarnValue = 5;  // HP at 5 or less is low
        SystemData.HudItems[3].nWarnValue = 1;
    }
    void TearDown() override {
        SystemData.HudItems = saved;
        DDReleaseSurface(&FixedSurface[FS_ACCESSORY]);
        DDReleaseSurface(&FixedSurface[FS_MARK]);
        DDReleaseSurface(&FixedSurface[FS_MARK_SYS]);
        CharaDraw::TearDown();
    }
    void LoadAccessory(int height) {
        std::vector<uint8_t> px(static_cast<size_t>(128 * height));
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < 128; ++x)
                px[static_cast<size_t>(y * 128 + x)] = static_cast<uint8_t>(AccessoryIndex(x, y));
        WriteBmp8(dir_, "acc.bmp", 128, height, px);
        DDReleaseSurface(&FixedSurface[FS_ACCESSORY]);
        ASSERT_EQ(DDCreateSurfaceFromFile(&FixedSurface[FS_ACCESSORY], "acc.bmp", 1, Mode().depth,
                                          0, 0, 0, 0, 0, 0, 0),
                  DDCSF_OK);
    }
    // Icon sheet: 32-dot cells, cell n filled with colour 100 + n, its top-left dot clear.
    void LoadMark() {
        std::vector<uint8_t> px(64 * 480);
        for (int y = 0; y < 480; ++y)
            for (int x = 0; x < 64; ++x)
                px[static_cast<size_t>(y * 64 + x)] = static_cast<uint8_t>(
                    x % 32 == 1 && y % 32 == 1 ? 0 : 100 + (x / 32) * 15 + y / 32);
        WriteBmp8(dir_, "mark.bmp", 64, 480, px);
        for (int id : {FS_MARK, FS_MARK_SYS}) {
            if (D3D() && FixedSurface[id].lpAlias) continue;
            ASSERT_EQ(DDCreateSurfaceFromFile(&FixedSurface[id], "mark.bmp", 1, Mode().depth, 0, 0,
                                              0, 0, 0, 0, 0),
                      DDCSF_OK);
        }
        SelectObjectSurfaces();
    }
    uint32_t Row(int row, bool sp = false) {
        return ShownColor(Mode(), PaletteColor(AccessoryIndex(sp ? 64 : 0, row)));
    }
    uint32_t Background() { return ShownColor(Mode(), PaletteColor(3)); }
    // The character at (100, 80), 32 dots: gauges at x = 91, HP at y = 77, SP at y = 73.
    void Ready(TestChara& c) {
        Place(c, 1);
        c.CalcScreenRect();
        c.ch.nHp = 20;
        c.ch.nMaxHp = 40;
        c.ch.nSp = 4;
        c.ch.nMaxSp = 8;
    }
    std::vector<cHudItem> saved;
};

constexpr int kX = 91, kHpY = 77, kSpY = 73;

TEST_P(CharaGauge, TallSheetLossRunsOnFromTheBarEnd) {
    LoadAccessory(224);
    TestChara c;
    Ready(c);
    c.ch.hpGauge = {120, 30, -10.0, -10.0 / 60};
    DDSURFACEDATA canvas;
    MakeCanvas(&canvas);
    c.DrawHpGauge(&canvas);
    EXPECT_EQ(Rgb(&canvas, kX, kHpY), Row(210));  // the bar
    EXPECT_EQ(Rgb(&canvas, kX + 29, kHpY + 1), Row(211));
    EXPECT_EQ(Rgb(&canvas, kX + 30, kHpY), Row(214));  // the lost part after it
    EXPECT_EQ(Rgb(&canvas, kX + 39, kHpY), Row(214));
    EXPECT_EQ(Rgb(&canvas, kX + 40, kHpY), Row(208));  // the frame
    EXPECT_EQ(Rgb(&canvas, kX + 49, kHpY + 1), Row(209));
    EXPECT_EQ(Rgb(&canvas, kX + 50, kHpY), Background());
    EXPECT_EQ(Rgb(&canvas, kX, kHpY + 2), Background());
}

TEST_P(CharaGauge, OldSheetGainEndsAtTheBarEndAndLowSpUsesItsRow) {
    LoadAccessory(200);
    TestChara c;
    Ready(c);
    c.ch.nSp = 1;  // at the SP warning value
    c.ch.spGauge = {120, 20, 8.0, 8.0 / 60};
    DDSURFACEDATA canvas;
    MakeCanvas(&canvas);
    c.DrawSpGauge(&canvas);
    EXPECT_EQ(Rgb(&canvas, kX, kSpY), Row(160, true));  // low bar: base + 2 steps
    EXPECT_EQ(Rgb(&canvas, kX + 11, kSpY), Row(160, true));
    EXPECT_EQ(Rgb(&canvas, kX + 12, kSpY), Row(192, true));  // gained part, ending at 20
    EXPECT_EQ(Rgb(&canvas, kX + 19, kSpY), Row(192, true));
    EXPECT_EQ(Rgb(&canvas, kX + 20, kSpY), Row(128, true));  // frame
}

TEST_P(CharaGauge, SheetTallerThan208TakesTheNewRows) {
    LoadAccessory(209);  // only the frame's first row exists there
    TestChara c;
    Ready(c);
    c.ch.hpGauge = {120, 30, 0.0, 0.0};
    DDSURFACEDATA canvas;
    MakeCanvas(&canvas);
    c.DrawHpGauge(&canvas);
    EXPECT_EQ(Rgb(&canvas, kX, kHpY), Row(208));
    EXPECT_EQ(Rgb(&canvas, kX + 49, kHpY), Row(208));
    EXPECT_EQ(Rgb(&canvas, kX, kHpY + 1), Background());
}

TEST_P(CharaGauge, ChangeShowsUntilSixtyFramesAreLeftThenTheBarAlone) {
    LoadAccessory(224);
    TestChara c;
    Ready(c);
    c.ch.nHp = 4;  // low
    // No shrink, so the change part keeps its width until the timer takes it away (with the
    // usual step of a sixtieth it has shrunk to nothing by then).
    c.ch.hpGauge = {120, 10, -12.0, 0.0};
    std::string seen;  // per draw: 'c' change part, 'b' bar alone, '.' nothing
    for (int draw = 1; draw <= 122; ++draw) {
        DDSURFACEDATA canvas;
        MakeCanvas(&canvas);
        c.DrawHpGauge(&canvas);
        const uint32_t after = Rgb(&canvas, kX + 10, kHpY);
        seen += after == Row(214)       ? 'c'
                : after == Row(208)     ? 'b'
                : after == Background() ? '.'
                                        : '?';
        if (draw == 1) {
            EXPECT_EQ(Rgb(&canvas, kX, kHpY), Row(212));
        }
    }
    // Drawn with 120 .. 60 frames left, then cleared; the bar alone to the end.
    EXPECT_EQ(seen, std::string(61, 'c') + std::string(59, 'b') + "..");
    EXPECT_EQ(c.ch.hpGauge.nTimer, 0);
}

TEST_P(CharaGauge, HeadlessCountsDownAndDyingDrawsNone) {
    LoadAccessory(224);
    TestChara c;
    Ready(c);
    c.ch.hpGauge = {120, 30, -10.0, -10.0 / 60};
    for (int i = 0; i < 70; ++i) c.DrawHpGauge(nullptr);
    EXPECT_EQ(c.ch.hpGauge.nTimer, 50);
    EXPECT_EQ(c.ch.hpGauge.dChange, 0);
    c.ch.bDying = 1;
    DDSURFACEDATA canvas;
    MakeCanvas(&canvas);
    c.DrawHpGauge(&canvas);
    EXPECT_EQ(Rgb(&canvas, kX, kHpY), Background());
    EXPECT_EQ(c.ch.hpGauge.nTimer, 50);
}

TEST_P(CharaGauge, IconOverTheCharacterAtBothSizes) {
    LoadMark();
    for (int size : {1, 2}) {
        TestChara c;
        Place(c, size);
        c.def.bEmblem = 1;
        c.def.nEmblem = 17;  // second column, row 2
        DDSURFACEDATA canvas;
        MakeCanvas(&canvas);
        c.Draw(&canvas, false);
        const uint32_t icon = ShownColor(Mode(), PaletteColor(117));
        EXPECT_EQ(Rgb(&canvas, kLeft, kTop), icon) << size;
        EXPECT_EQ(Rgb(&canvas, kLeft + 32 * size - 1, kTop + 32 * size - 1), icon) << size;
        EXPECT_EQ(Rgb(&canvas, kLeft + 32 * size, kTop), Background()) << size;
    }
}

// A sheet of the character under every effect at mid-run, at scale 1 and 2, with gauges and
// an icon: each kind leaves its own picture in its place. With QUORVEX_CHARA_SHEET_DIR set it
// is written there as chara_effects_<mode>.png to be looked at.
TEST_P(CharaGauge, SheetOfEveryEffect) {
    LoadAccessory(224);
    LoadMark();
    EffectDb db(OneEntryPerKind());
    DDSURFACEDATA sheet;
    ASSERT_TRUE(DDCreateSurface(&sheet, 640, 480, 0, 0, DTMEMORYTYPE_VIDEO_RT, 0, 0));
    DDFillRect(&sheet, 0, 0, 640, 480, 3);
    std::vector<std::vector<uint32_t>> cells;
    for (int size : {1, 2}) {
        for (int kind = 0; kind < 17; ++kind) {
            TestChara c;
            Place(c, size);
            // Nine to a row: 70 dots apart at scale 1, four rows down; scale 2 below.
            const int col = kind % 9, row = kind / 9;
            c.mv.dX = 10 + col * 70;
            c.mv.dY = size == 1 ? 20 + row * 70 : 170 + row * 150;
            c.mv.nFacing = kind % 2;
            c.effect.Start(static_cast<int16_t>(kind), 0, 1);
            // Somewhat before the middle, where the turns are not whole turns.
            const int draws = c.effect.nTime * 3 - 5;
            for (int i = 0; i < draws; ++i) c.DrawEffectOnly(false);
            if (kind == 0) {
                c.def.bEmblem = 1;
                c.def.nEmblem = 17;
            }
            c.ch.nHp = 12;
            c.ch.nMaxHp = 40;
            c.ch.nSp = 6;
            c.ch.nMaxSp = 8;
            c.ch.hpGauge = {100, 15, -8.0, -8.0 / 60};
            c.ch.spGauge = {100, 30, 6.0, 6.0 / 60};
            c.Draw(&sheet, false);
            c.DrawHpGauge(&sheet);
            c.DrawSpGauge(&sheet);
        }
    }
    if (const char* out = std::getenv("QUORVEX_CHARA_SHEET_DIR")) {
        EXPECT_TRUE(
            platform::WritePngFile(std::string(out) + "/chara_effects_" + Mode().name + ".png",
                                   RgbImage(&sheet), 640, 480));
    }
    // Every place holds something of the character.
    for (int kind = 0; kind < 17; ++kind) {
        if (kind == CEFF_BLINK || kind == CEFF_TRANSLUCENT) continue;  // may be hidden now
        // The burst pushes the quarters 16 dots out; the gauges sit above the cell.
        const int x = 10 + (kind % 9) * 70, y = 20 + (kind / 9) * 70;
        int drawn = 0;
        for (int j = 0; j < 48; ++j)
            for (int i = -16; i < 48; ++i) drawn += Rgb(&sheet, x + i, y + j) != Background();
        EXPECT_GT(drawn, 30) << kind;
    }
}

INSTANTIATE_TEST_SUITE_P(Modes, CharaGauge, ::testing::ValuesIn(kAllModes), ModeName);

}  // namespace

// A sheet of what the actors draw for authors: the hero's four boxes in both display styles,
// the sight mask of sight modes 2 and 4 facing both ways, and the distance areas of every
// shape, in DirectDraw 8-bit and Direct3D 32-bit. It checks pixels and writes a PNG to look at.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "actors/conditions.h"
#include "chara_harness.h"
#include "data/behaviour/cond.h"
#include "gfx/dd.h"
#include "gfx/soft_device.h"
#include "gfx/surface_lock.h"
#include "platform/png_file.h"
#include "platform/video/video.h"

namespace {

struct Mode {
    const char* name;
    int d3d;
    int depth;
};

// By name: the bytes of the struct would carry the name's address into the test names.
void PrintTo(const Mode& mode, std::ostream* os) {
    *os << mode.name;
}

constexpr uint32_t kBackground = 20;
constexpr uint32_t kMaskColour = 16;

uint32_t ColourOf(int index) {
    const PALETTEENTRY& e = PaletteTable[index];
    return (uint32_t{e.peRed} << 16) | (uint32_t{e.peGreen} << 8) | e.peBlue;
}

void SetColour(int i, uint8_t r, uint8_t g, uint8_t b) {
    PaletteTable[i] = BasePaletteTable[i] = PALETTEENTRY{r, g, b, 0};
}

bool StartLayer(const Mode& m) {
    platform::video::SetHeadless(true);
    if (!DDInit(m.d3d, 640, 480, m.depth, 0, 1, 1, 60, 0, FixedSurface, SurfaceFileTable,
                FIXED_SURFACE_COUNT))
        return false;
    if (m.d3d) LinkSurfaceAliases();
    for (int i = 0; i < 256; ++i)
        SetColour(i, static_cast<uint8_t>(i), 0, static_cast<uint8_t>(255 - i));
    SetColour(0, 255, 0, 255);
    SetColour(kMaskColour, 8, 8, 16);
    SetColour(kBackground, 60, 70, 90);
    // The eight box colours and their three blink steps.
    const uint8_t base[8][3] = {{255, 64, 64},  {64, 255, 64},  {80, 120, 255}, {255, 255, 64},
                                {255, 64, 255}, {64, 255, 255}, {255, 160, 32}, {240, 240, 240}};
    for (int k = 0; k < 8; ++k)
        for (int s = 0; s < 4; ++s)
            SetColour(208 + 4 * k + s, static_cast<uint8_t>(base[k][0] - 24 * s),
                      static_cast<uint8_t>(base[k][1] - 24 * s),
                      static_cast<uint8_t>(base[k][2] - 24 * s));
    DDSetPaletteEntries(0, 256, PaletteTable);
    DDSetTransmit(255, 0, 255);
    return true;
}

void StopLayer() {
    DDReleaseSurface(&FixedSurface[65]);
    DDRelease();
    for (DDSURFACEDATA& sd : FixedSurface) sd.lpAlias = nullptr;
}

std::vector<uint32_t> Capture() {
    std::vector<uint32_t> out(640 * 480, 0);
    cSurfaceLock lock;
    if (!lock.Lock(&BackBuffer)) return out;
    const bool indexed = lock.Buffer()->format == PixelFormat::Index8;
    for (int y = 0; y < 480; ++y)
        for (int x = 0; x < 640; ++x) {
            const uint32_t p = lock.Get(x, y);
            out[static_cast<size_t>(y) * 640 + x] =
                indexed ? ColourOf(p & 255) : (PixelToArgb(lock.Buffer()->format, p) & 0xFFFFFF);
        }
    return out;
}

uint32_t At(const std::vector<uint32_t>& img, int x, int y) {
    return img[static_cast<size_t>(y) * 640 + x];
}

bool NearColour(const std::vector<uint32_t>& img, int x, int y, uint32_t colour) {
    for (int dx = -3; dx <= 1; ++dx)
        for (int dy = -2; dy <= 2; ++dy)
            if (At(img, x + dx, y + dy) == colour) return true;
    return false;
}

// Half size for the sheet; a 2 x 2 block shows whatever is not background, so one-dot lines
// survive.
void PutTile(std::vector<uint32_t>& sheet, int sheetW, int col, int row,
             const std::vector<uint32_t>& img) {
    const uint32_t bg = ColourOf(kBackground);
    for (int y = 0; y < 240; ++y)
        for (int x = 0; x < 320; ++x) {
            uint32_t c = At(img, 2 * x, 2 * y);
            for (int d = 1; d < 4 && c == bg; ++d) c = At(img, 2 * x + (d & 1), 2 * y + (d >> 1));
            sheet[static_cast<size_t>(row * 240 + y) * sheetW + col * 320 + x] = c;
        }
}

void Clear() {
    DDFillRect(&BackBuffer, 0, 0, 640, 480, kBackground);
}

struct SheetWorld {
    FakeWorld world{60, 40, 1, 1.0};
    JumpFlows flows;

    SheetWorld() {
        // Hero: hit 16 x 24, body 12 x 24, shot 10 x 8, extra 8 x 8.
        auto& g = world.stage.geometry;
        g[4] = 12;
        g[5] = 24;
        g[8] = 10;
        g[9] = 8;
        g[10] = 8;
        g[11] = 8;
        for (int k = 0; k < 4; ++k) g[20 + k] = k;  // colours 0..3
    }
    void Styles(int style) {
        for (int k = 0; k < 4; ++k) world.stage.geometry[16 + k] = style;
    }
    // Puts a character's sprite cell at screen (sx, sy).
    static void PutOnScreen(cCharaBase& c, int sx, int sy) {
        c.mv.dX = 320 + sx + c.mv.nInsetX;
        c.mv.dY = 320 + sy + c.mv.nInsetY;
        c.ClampX(CLAMP_MAP);
        c.ClampY(CLAMP_MAP);
        c.CalcScreenRect();
    }
};

cEdCond AreaCond(int shape, int hbl, int colour) {
    cEdCond c;
    c.nKind = COND_DISTANCE;
    c.nLeftSource = 1;  // shown
    c.nLeftStatus = static_cast<uint8_t>(colour);
    c.nMeasure = static_cast<uint8_t>(shape);
    c.nValue = hbl;
    return c;
}

class HeroSheet : public ::testing::TestWithParam<Mode> {};

TEST_P(HeroSheet, BoxesSightMaskAndAreas) {
    const Mode mode = GetParam();
    ASSERT_TRUE(StartLayer(mode));
    SheetWorld sw;
    const int sheetW = 1280, sheetH = 960;
    std::vector<uint32_t> sheet(static_cast<size_t>(sheetW) * sheetH, 0);
    int tile = 0;
    const auto put = [&](const std::vector<uint32_t>& img) {
        PutTile(sheet, sheetW, tile % 4, tile / 4, img);
        ++tile;
    };

    // The four boxes, four times their size, in each style.
    for (int style : {1, 2}) {
        sw.Styles(style);
        cHero hero;
        cEdChara d;
        d.nOperator = 0;
        d.nSize = 4;
        hero.Init(1, d, 0, 0, 0);
        hero.SetMoveType(0, 1, 0, 0);
        SheetWorld::PutOnScreen(hero, 250, 160);
        Clear();
        hero.DrawBoxes(&BackBuffer);
        const std::vector<uint32_t> img = Capture();
        const int hx = hero.mv.nScrLeft + hero.mv.nInsetX, hy = hero.mv.nScrTop + hero.mv.nInsetY;
        if (style == 1) {
            // Largest first: the extra box (colour 2, 32 x 32) is the smallest and drawn last,
            // over the shot box (colour 3, 40 x 32), whose ends still show beside it.
            ASSERT_EQ(hero.boxes.back().nKind, 2);
            const int ex = hx + hero.extra.nInsetX + hero.extra.nW / 2;
            const int ey = hy + hero.extra.nInsetY + hero.extra.nH / 2;
            EXPECT_EQ(At(img, ex, ey), ColourOf(208 + 8));
            EXPECT_EQ(At(img, hx + hero.shot.nInsetX + 1, ey), ColourOf(208 + 12));
        } else {
            // The hit box's frame (colour 0) with nothing inside it but other frames.
            EXPECT_EQ(At(img, hx, hy), ColourOf(208));
            EXPECT_EQ(At(img, hx + 1, hy + 1), ColourOf(kBackground));
        }
        put(img);
    }

    // The sight mask: a square window of 2r around the middle of a dark mask, drawn for sight
    // modes 2 and 4 facing left and right; both shift the window forward by the view range
    // less half the cell.
    const int r = 96;
    DDSURFACEDATA* mask = &FixedSurface[65];
    ASSERT_TRUE(DDCreateSurface(mask, 1280 + 2 * r, 960 + 2 * r, 1, 0, 0, 0, 0));
    DDFillRect(mask, 0, 0, 1280 + 2 * r, 960 + 2 * r, kMaskColour);
    DDFillRect(mask, (1280 + 2 * r) / 2 - r, (960 + 2 * r) / 2 - r, 2 * r, 2 * r, 0);
    for (int sightMode : {2, 4}) {
        for (int facing : {0, 1}) {
            sw.Styles(1);
            cHero hero;
            cEdChara d;
            d.nOperator = 0;
            d.nSightShape = static_cast<uint8_t>(sightMode);
            d.nSightRange = 4;
            hero.Init(1, d, 0, 0, 0);
            hero.mv.nFacing = facing;
            SheetWorld::PutOnScreen(hero, 304, 224);
            Clear();
            hero.DrawBoxes(&BackBuffer);
            hero.DrawFrontOverlay(&BackBuffer);
            const std::vector<uint32_t> img = Capture();
            const int sign = facing ? 1 : -1;
            const int cx = 304 + 16 + sign * 48, cy = 240;
            EXPECT_NE(At(img, cx, cy), ColourOf(kMaskColour)) << sightMode << " " << facing;
            EXPECT_NE(At(img, cx + r - 2, cy), ColourOf(kMaskColour));
            EXPECT_EQ(At(img, cx + r + 2, cy), ColourOf(kMaskColour));
            EXPECT_EQ(At(img, cx - r - 2, cy), ColourOf(kMaskColour));
            EXPECT_EQ(At(img, 3, 3), ColourOf(kMaskColour));
            put(img);
        }
    }
    // No target, or no sight: nothing drawn and nothing read.
    {
        cHero hero;
        hero.Init(1, cEdChara{}, 0, 0, 0);
        hero.DrawFrontOverlay(nullptr);
    }

    // One area per shape, each in its own colour number.
    for (int shape = 0; shape <= 6; ++shape) {
        cChara c;
        c.Init(2, cEdChara{}, nullptr, 0, 0, 0);
        c.mv.bActive = 1;
        c.mv.nFacing = 1;
        SheetWorld::PutOnScreen(c, 300, 220);
        Clear();
        DDFillRect(&BackBuffer, 300, 220, 32, 32, 200);  // the sprite cell
        const cEdCond cond = AreaCond(shape, shape == 6 ? 5 : 4, shape);
        c.DrawCondArea(&BackBuffer, cond, 0);
        const std::vector<uint32_t> img = Capture();
        const uint32_t colour = ColourOf(208 + 4 * shape);
        const AreaSpan span = CondAreaSpan(c, cond);
        if (span.axis == AREA_X) {
            EXPECT_EQ(At(img, static_cast<int>(span.lo), 10), colour) << shape;
            EXPECT_EQ(At(img, static_cast<int>(span.hi), 470), colour) << shape;
        } else if (span.axis == AREA_Y) {
            EXPECT_EQ(At(img, 10, static_cast<int>(span.lo)), colour) << shape;
            EXPECT_EQ(At(img, 630, static_cast<int>(span.hi)), colour) << shape;
        } else {
            // DirectDraw stretches circles of radius 65 and more: the rim lands within a dot
            // or two of the radius.
            EXPECT_TRUE(NearColour(img, 316 + 80, 236, colour));
        }
        put(img);
    }
    // A big circle: DirectDraw draws it small and stretches it.
    {
        cChara c;
        c.Init(2, cEdChara{}, nullptr, 0, 0, 0);
        c.mv.bActive = 1;
        SheetWorld::PutOnScreen(c, 300, 220);
        Clear();
        c.DrawCondArea(&BackBuffer, AreaCond(6, 10, 7), 0);
        const std::vector<uint32_t> img = Capture();
        EXPECT_TRUE(NearColour(img, 316 + 160, 236, ColourOf(236)));
        EXPECT_EQ(At(img, 316, 236), ColourOf(kBackground));
        put(img);
    }

    // Every character on screen shows its areas: from its appearance conditions and its flows'
    // conditions, but not the latched ones it has passed; the blink advances once per call.
    {
        const auto make = [&](int id, int sx, int sy) -> cChara& {
            cChara& c = sw.world.charas.Emplace<cChara>(id, 1);
            c.Init(id, cEdChara{}, nullptr, 0, 0, 0);
            c.mv.bActive = 1;
            c.mv.bOnScreen = 1;
            SheetWorld::PutOnScreen(c, sx, sy);
            return c;
        };
        cChara& a = make(11, 100, 100);
        a.def.conds.push_back(AreaCond(0, 1, 1));
        cChara& b = make(12, 400, 300);
        b.def.flows.resize(1);
        b.def.flows[0].conds.push_back(AreaCond(3, 1, 2));
        cChara& latched = make(13, 250, 400);
        latched.def.conds.push_back(AreaCond(0, 2, 4));
        latched.def.bCondLatch = 1;
        latched.mv.bPassedOnce = 1;
        cChara& gone = make(14, 500, 50);
        gone.def.conds.push_back(AreaCond(0, 2, 5));
        gone.mv.bOnScreen = 0;
        Clear();
        int32_t counter = 0;
        DrawCondAreas(&BackBuffer, counter);
        const std::vector<uint32_t> img = Capture();
        EXPECT_EQ(counter, 1);
        EXPECT_EQ(At(img, 100 - 16, 10), ColourOf(208 + 4));
        EXPECT_EQ(At(img, 10, 300 - 16), ColourOf(208 + 8));
        EXPECT_EQ(At(img, 250 - 32, 10), ColourOf(kBackground));
        EXPECT_EQ(At(img, 500 - 32, 470), ColourOf(kBackground));
        put(img);
        counter = 31;
        DrawCondAreas(nullptr, counter);
        EXPECT_EQ(counter, 0);
    }

    const std::filesystem::path dir = std::filesystem::temp_directory_path() / "quorvex_sheets";
    std::filesystem::create_directories(dir);
    const std::string path = (dir / (std::string("hero_sheet_") + mode.name + ".png")).string();
    EXPECT_TRUE(platform::WritePngFile(path, sheet, sheetW, sheetH));
    std::printf("sheet: %s\n", path.c_str());
    StopLayer();
}

INSTANTIATE_TEST_SUITE_P(Modes, HeroSheet,
                         ::testing::Values(Mode{"DD8", 0, 8}, Mode{"D3D32", 1, 32}),
                         [](const ::testing::TestParamInfo<Mode>& info) {
                             return std::string(info.param.name);
                         });

}  // namespace

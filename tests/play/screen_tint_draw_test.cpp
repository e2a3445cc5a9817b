// The screen tint per drawing mode: Direct3D tints the picture, 8-bit DirectDraw the display
// palette, 16- and 32-bit DirectDraw show none; blinking, returning and strength limits.
#include <gtest/gtest.h>

#include "gfx/dd.h"
#include "play/screen_effect_tint.h"
#include "play_draw_fixture.h"

namespace {

using playdraw::DrawTest;

TintRequest Tint(int strength, int tenths, int blink = 0, int repeat = 0, int ret = 0) {
    return TintRequest{255, 0, 0, strength, ret, tenths, blink, repeat};
}

class ScreenTintDraw : public DrawTest {
protected:
    bool Direct3D() const { return Mode().d3d != 0; }
    bool Palette8() const { return !Mode().d3d && Mode().depth == 8; }
    // Whether the frame (or, at 8 bits, the display palette) shows a tint.
    bool Tinted() {
        if (Palette8()) {
            PALETTEENTRY shown[256];
            DDGetPaletteEntries(0, 256, shown);
            return shown[40].peRed != PaletteTable[40].peRed ||
                   shown[40].peGreen != PaletteTable[40].peGreen;
        }
        return At(100, 100) != Colour(40);
    }
    void Frame(PlayTint& t, int frozen = 0) {
        DDClear(&BackBuffer, 40);
        StepScreenTint(t, &BackBuffer, frozen);
    }
};

TEST_P(ScreenTintDraw, FullStrengthTintShowsOnlyWhereTheModeHasOne) {
    PlayTint t;
    StartScreenTint(t, Tint(100, 0));
    Frame(t);
    const bool expected = Direct3D() || Palette8();
    EXPECT_EQ(Tinted(), expected);
    // DirectDraw above 8 bits has no tint: it ends at once.
    EXPECT_EQ(t.bActive != 0, Direct3D());
    if (Direct3D()) {
        const uint32_t c = At(100, 100);
        EXPECT_GT((c >> 16) & 255, (c >> 8) & 255);  // pulled toward red
    }
}

// A blink of three flashes three times and goes: tinted frames come in three runs.
TEST_P(ScreenTintDraw, BlinkOfThreeFlashesThreeTimes) {
    if (!Direct3D() && !Palette8()) GTEST_SKIP() << "no tint in this mode";
    PlayTint t;
    StartScreenTint(t, Tint(100, 1, 1, 3));
    int runs = 0, frames = 0;
    bool last = false;
    while (t.bActive && frames < 200) {
        Frame(t);
        const bool now = Tinted();
        if (now && !last) ++runs;
        last = now;
        ++frames;
    }
    EXPECT_EQ(runs, 3);
    EXPECT_FALSE(t.bActive);
    Frame(t);
    EXPECT_FALSE(Tinted());
}

TEST_P(ScreenTintDraw, FrozenFramesKeepTheCounter) {
    PlayTint t;
    StartScreenTint(t, Tint(100, 10));
    Frame(t);
    const int counter = t.nCounter;
    for (int i = 0; i < 5; ++i) Frame(t, 1);
    EXPECT_EQ(t.nCounter, counter);
}

INSTANTIATE_TEST_SUITE_P(Modes, ScreenTintDraw, ::testing::ValuesIn(playdraw::kAllModes),
                         playdraw::ModeName);

class ScreenTintD3D : public DrawTest {};

TEST_P(ScreenTintD3D, ReturnWithNothingActiveDoesNothing) {
    PlayTint t;
    StartScreenTint(t, Tint(50, 10, 0, 0, 1));
    EXPECT_FALSE(t.bActive);
}

// A tint returns from the level it stood at to nothing over its time, then ends.
TEST_P(ScreenTintD3D, ReturnFadesBackFromTheLevelReached) {
    PlayTint t;
    StartScreenTint(t, Tint(100, 1));
    for (int i = 0; i < 10; ++i) StepScreenTint(t, &BackBuffer, 0);
    EXPECT_EQ(t.nLevel, 0);
    StartScreenTint(t, TintRequest{0, 0, 255, 0, 1, 1, 0, 0});
    EXPECT_EQ(t.nRed, 255);  // the colour it returns from
    std::vector<int> levels;
    while (t.bActive && levels.size() < 50) {
        StepScreenTint(t, &BackBuffer, 0);
        levels.push_back(t.nLevel);
    }
    ASSERT_EQ(levels.size(), 7u);
    EXPECT_EQ(levels.front(), 0);
    EXPECT_EQ(levels.back(), 255);
    EXPECT_TRUE(std::is_sorted(levels.begin(), levels.end()));
}

// Strengths outside 0..100 are kept inside: the level stays a byte.
TEST_P(ScreenTintD3D, StrengthIsKeptToAPercent) {
    PlayTint t;
    StartScreenTint(t, Tint(250, 0));
    EXPECT_EQ(t.nStrength, 100);
    StepScreenTint(t, &BackBuffer, 0);
    EXPECT_EQ(t.nLevel, 0);
    StartScreenTint(t, Tint(-40, 0));
    EXPECT_EQ(t.nStrength, 0);
    StepScreenTint(t, &BackBuffer, 0);
    EXPECT_EQ(t.nLevel, 255);
    EXPECT_FALSE(t.bActive);  // a normal tint of strength 0 ends once it has run
}

const playdraw::GfxMode kD3DModes[] = {{"D3D16", 1, 16}, {"D3D32", 1, 32}};
INSTANTIATE_TEST_SUITE_P(Modes, ScreenTintD3D, ::testing::ValuesIn(kD3DModes), playdraw::ModeName);

}  // namespace

#pragma once
// The drawing layer started in one of the five modes with the play scene's work surfaces, for
// the play scene's drawing tests. Bitmaps are written by the tests into the fixture's folder.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "gfx/dd.h"
#include "gfx/dd_fixture.h"

namespace playdraw {

using gfxtest::GfxMode;
using gfxtest::kAllModes;
using gfxtest::ModeName;

// The colour the mode shows for palette entry i.
uint32_t Shown(const GfxMode& mode, int index);
// A hash of the back buffer's visible colours.
uint64_t FrameHash();
// Fills the back buffer with a test picture: vertical bands of palette colours 40 + x / 64.
void PaintBands();
// The band colour at x.
int BandIndex(int x);
// The back buffer as a PNG (for a person to look at); the path is logged.
void WritePng(const std::string& name);

class DrawTest : public ::testing::TestWithParam<GfxMode> {
protected:
    void SetUp() override;
    void TearDown() override;
    const GfxMode& Mode() const { return GetParam(); }
    uint32_t At(int x, int y) { return gfxtest::Rgb(&BackBuffer, x, y); }
    uint32_t Colour(int index) const { return Shown(GetParam(), index); }
    quorvex::test::TempDir dir_;
};

}  // namespace playdraw

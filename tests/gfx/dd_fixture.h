#pragma once
// A drawing layer started headless in one of the five modes, in a fresh temporary folder that
// holds a generated "bmp\plt\Palette.bmp". Bitmaps are written by the tests themselves.
#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "gfx/bitmap_file.h"
#include "gfx/dd.h"
#include "support/temp_dir.h"

namespace gfxtest {

struct GfxMode {
    const char* name;
    int d3d;
    int depth;
};
// Test names and messages carry the mode's name: the default printer would show the bytes of
// the struct, the name's address among them, and so change the names from run to run.
inline void PrintTo(const GfxMode& mode, std::ostream* os) {
    *os << mode.name;
}
inline const GfxMode kAllModes[] = {
    {"DD8", 0, 8}, {"DD16", 0, 16}, {"DD32", 0, 32}, {"D3D16", 1, 16}, {"D3D32", 1, 32}};
inline std::string ModeName(const ::testing::TestParamInfo<GfxMode>& info) {
    return info.param.name;
}

// Colour of palette entry i in the generated palette (0x00RRGGBB); entry 0 is the transmit
// colour magenta.
uint32_t PaletteColor(int i);
std::vector<uint32_t> PaletteColors();
// The palette bitmap: 16 x 24, 8-bit; pixel (0, 0) index 0; swatch of every index at (0, 8).
std::vector<uint8_t> PaletteBitmap();

// Writes an 8-bit bitmap with the fixture palette / a 24-bit bitmap (relative UTF-8 path).
void WriteBmp8(const quorvex::test::TempDir& dir, const std::string& path, int w, int h,
               const std::vector<uint8_t>& indices);
void WriteBmp24(const quorvex::test::TempDir& dir, const std::string& path, int w, int h,
                const std::vector<uint32_t>& pixels);

// A colour as the mode shows it after loading it from a bitmap (channels cut to the mode's bits
// and widened back).
uint32_t ShownColor(const GfxMode& mode, uint32_t rgb);

// Starts the layer in `mode` (window mode 1 unless told), loads the palette and the transmit
// colour from the fixture palette.
bool StartLayer(const GfxMode& mode, int windowMode = 1);
void StopLayer();

// Visible colour (0x00RRGGBB) and raw value of a surface pixel, through the lock guard.
uint32_t Rgb(DDSURFACEDATA* sd, int x, int y);
uint32_t Raw(DDSURFACEDATA* sd, int x, int y);
// Whole-surface colours, row by row.
std::vector<uint32_t> RgbImage(DDSURFACEDATA* sd);

class LayerTest : public ::testing::TestWithParam<GfxMode> {
protected:
    void SetUp() override;
    void TearDown() override;
    const GfxMode& Mode() const { return GetParam(); }
    bool D3D() const { return GetParam().d3d != 0; }
    quorvex::test::TempDir dir_;
};

}  // namespace gfxtest

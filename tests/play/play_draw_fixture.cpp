#include "play_draw_fixture.h"

#include <cstdio>
#include <filesystem>

#include "gfx/dd_effects.h"
#include "platform/png_file.h"

namespace playdraw {

uint32_t Shown(const GfxMode& mode, int index) {
    return gfxtest::ShownColor(mode, gfxtest::PaletteColor(index));
}

uint64_t FrameHash() {
    uint64_t h = 1469598103934665603ull;
    for (uint32_t c : gfxtest::RgbImage(&BackBuffer)) {
        h ^= c;
        h *= 1099511628211ull;
    }
    return h;
}

int BandIndex(int x) {
    return 40 + x / 64;
}

void PaintBands() {
    for (int band = 0; band < 10; ++band)
        DDFillRect(&BackBuffer, band * 64, 0, 64, 480, static_cast<uint32_t>(BandIndex(band * 64)));
}

void WritePng(const std::string& name) {
    std::vector<uint32_t> pixels = gfxtest::RgbImage(&BackBuffer);
    for (uint32_t& p : pixels) p |= 0xFF000000u;
    std::filesystem::path dir = std::filesystem::temp_directory_path() / "quorvex_play_draw";
    std::filesystem::create_directories(dir);
    const std::string path = (dir / (name + ".png")).string();
    std::string error;
    if (platform::WritePngFile(path, pixels, BackBuffer.nWidth, BackBuffer.nHeight, &error))
        std::printf("picture: %s\n", path.c_str());
}

void DrawTest::SetUp() {
    const std::vector<uint8_t> palette = gfxtest::PaletteBitmap();
    dir_.WriteFile("bmp/plt/Palette.bmp", std::string(palette.begin(), palette.end()));
    ASSERT_TRUE(gfxtest::StartLayer(GetParam()));
    DDSetPaletteEntries(0, 256, PaletteTable);
    const int work[] = {FS_WORK, FS_WORK_SYS, FS_SIGHT_MASK, FS_SIGHT_PATTERN};
    ASSERT_TRUE(DDLoadSurfaces(FixedSurface, work, 4));
}

void DrawTest::TearDown() {
    DDSetVirtualBackBuffer(0);
    for (DDSURFACEDATA& sd : FixedSurface) DDReleaseSurface(&sd);
    gfxtest::StopLayer();
}

}  // namespace playdraw

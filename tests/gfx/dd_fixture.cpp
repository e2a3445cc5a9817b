#include "dd_fixture.h"

#include "base/report_log.h"
#include "gfx/soft_device.h"
#include "gfx/surface_lock.h"
#include "platform/video/video.h"

namespace gfxtest {

uint32_t PaletteColor(int i) {
    if (i == 0) return 0xFF00FF;
    const uint32_t r = static_cast<uint32_t>((i >> 5) & 7) * 32 + 16;
    const uint32_t g = static_cast<uint32_t>((i >> 2) & 7) * 32 + 16;
    const uint32_t b = static_cast<uint32_t>(i & 3) * 64 + 32;
    return (r << 16) | (g << 8) | b;
}

std::vector<uint32_t> PaletteColors() {
    std::vector<uint32_t> table(256);
    for (int i = 0; i < 256; ++i) table[static_cast<size_t>(i)] = PaletteColor(i);
    return table;
}

std::vector<uint8_t> PaletteBitmap() {
    return EncodePaletteBitmap(PaletteColors());
}

void WriteBmp8(const quorvex::test::TempDir& dir, const std::string& path, int w, int h,
               const std::vector<uint8_t>& indices) {
    const std::vector<uint8_t> bytes = EncodeBitmap8(w, h, PaletteColors(), indices);
    dir.WriteFile(path, std::string(bytes.begin(), bytes.end()));
}

void WriteBmp24(const quorvex::test::TempDir& dir, const std::string& path, int w, int h,
                const std::vector<uint32_t>& pixels) {
    const std::vector<uint8_t> bytes = EncodeBitmap24(w, h, pixels);
    dir.WriteFile(path, std::string(bytes.begin(), bytes.end()));
}

uint32_t ShownColor(const GfxMode& mode, uint32_t rgb) {
    if (mode.depth != 16) return rgb & 0xFFFFFF;
    const uint32_t r = (rgb >> 16) & 255, g = (rgb >> 8) & 255, b = rgb & 255;
    const int gbits = mode.d3d ? 5 : 6;
    const uint32_t r5 = r >> 3, g6 = g >> (8 - gbits), b5 = b >> 3;
    const uint32_t gmax = (1u << gbits) - 1;
    return ((r5 * 255 / 31) << 16) | ((g6 * 255 / gmax) << 8) | (b5 * 255 / 31);
}

bool StartLayer(const GfxMode& mode, int windowMode) {
    platform::video::SetHeadless(true);
    if (!DDInit(mode.d3d, 640, 480, mode.depth, 0, windowMode, 1, 60, 0, FixedSurface,
                SurfaceFileTable, FIXED_SURFACE_COUNT))
        return false;
    if (mode.d3d) LinkSurfaceAliases();
    if (!DDLoadPaletteFromFile(PaletteTable, "bmp\\plt\\Palette.bmp")) return false;
    std::copy(PaletteTable, PaletteTable + 256, BasePaletteTable);
    return DDSetTransmitFromFile("bmp\\plt\\Palette.bmp") == 1;
}

void StopLayer() {
    DDRelease();
    DDSetTestCaps(DDTestCaps{});
    for (DDSURFACEDATA& sd : FixedSurface) sd.lpAlias = nullptr;
}

uint32_t Raw(DDSURFACEDATA* sd, int x, int y) {
    cSurfaceLock lock;
    if (!lock.Lock(sd)) return 0xDEADBEEF;
    return lock.Get(x, y);
}

uint32_t Rgb(DDSURFACEDATA* sd, int x, int y) {
    cSurfaceLock lock;
    if (!lock.Lock(sd)) return 0xDEADBEEF;
    const uint32_t p = lock.Get(x, y);
    if (lock.Buffer()->format == PixelFormat::Index8) {
        const PALETTEENTRY& e = PaletteTable[p & 255];
        return (uint32_t{e.peRed} << 16) | (uint32_t{e.peGreen} << 8) | e.peBlue;
    }
    return PixelToArgb(lock.Buffer()->format, p) & 0xFFFFFF;
}

std::vector<uint32_t> RgbImage(DDSURFACEDATA* sd) {
    std::vector<uint32_t> out;
    for (int y = 0; y < sd->nHeight; ++y)
        for (int x = 0; x < sd->nWidth; ++x) out.push_back(Rgb(sd, x, y));
    return out;
}

void LayerTest::SetUp() {
    const std::vector<uint8_t> palette = PaletteBitmap();
    dir_.WriteFile("bmp/plt/Palette.bmp", std::string(palette.begin(), palette.end()));
    ASSERT_TRUE(StartLayer(GetParam()));
}

void LayerTest::TearDown() {
    StopLayer();
}

}  // namespace gfxtest

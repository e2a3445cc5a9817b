// Blit speed in every drawing mode: a full-screen colour-keyed blit and a frame of 2,000 keyed
// 32 x 32 sprites, beside memcpy of the same bytes for scale.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <cstring>
#include <unistd.h>
#include <filesystem>
#include <fstream>
#include <vector>

#include "gfx/bitmap_file.h"
#include "gfx/dd.h"
#include "platform/video/video.h"

namespace {

struct Mode {
    int d3d;
    int depth;
};
constexpr Mode kModes[] = {{0, 8}, {0, 16}, {0, 32}, {1, 16}, {1, 32}};

void WriteFile(const std::filesystem::path& path, const std::vector<uint8_t>& bytes) {
    if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// A layer in one mode with a 640 x 480 keyed picture (a quarter transparent) and a sprite sheet.
class Scene {
public:
    explicit Scene(const Mode& mode) {
        dir_ = std::filesystem::temp_directory_path() / ("quorvex-bench-" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir_);
        previous_ = std::filesystem::current_path();
        std::filesystem::current_path(dir_);
        std::vector<uint32_t> table(256);
        for (int i = 0; i < 256; ++i) table[static_cast<size_t>(i)] = static_cast<uint32_t>(i * 0x010203) & 0xFFFFFF;
        table[0] = 0xFF00FF;
        std::vector<uint8_t> swatch(16 * 24, 0);
        for (int i = 0; i < 256; ++i) swatch[static_cast<size_t>((8 + i / 16) * 16 + i % 16)] = static_cast<uint8_t>(i);
        WriteFile("bmp/plt/Palette.bmp", EncodeBitmap8(16, 24, table, swatch));
        std::vector<uint8_t> picture(640 * 480);
        for (int y = 0; y < 480; ++y)
            for (int x = 0; x < 640; ++x) picture[static_cast<size_t>(y * 640 + x)] = static_cast<uint8_t>(((x / 8 + y / 8) % 4 == 0) ? 0 : 1 + (x + y) % 255);
        WriteFile("picture.bmp", EncodeBitmap8(640, 480, table, picture));
        // A sprite sheet of 8 x 8 cells of 32 x 32, as character sheets are.
        std::vector<uint8_t> sheet(256 * 256);
        for (int y = 0; y < 256; ++y)
            for (int x = 0; x < 256; ++x) sheet[static_cast<size_t>(y * 256 + x)] = static_cast<uint8_t>(((x % 32) < 4 || (y % 32) < 4) ? 0 : 1 + (x ^ y) % 255);
        WriteFile("sheet.bmp", EncodeBitmap8(256, 256, table, sheet));
        platform::video::SetHeadless(true);
        ok_ = DDInit(mode.d3d, 640, 480, mode.depth, 0, 1, 1, 60, 0, FixedSurface, SurfaceFileTable, 71) &&
              DDLoadPaletteFromFile(PaletteTable, "bmp\\plt\\Palette.bmp") && DDSetTransmitFromFile("bmp\\plt\\Palette.bmp") &&
              DDCreateSurfaceFromFile(&picture_, "picture.bmp", 1, mode.depth, 0, 0, 0, 0, 0, 0, 0) == 0 &&
              DDCreateSurfaceFromFile(&sheet_, "sheet.bmp", 1, mode.depth, 0, 0, 0, 0, 0, 0, 0) == 0;
    }
    ~Scene() {
        DDReleaseSurface(&picture_);
        DDReleaseSurface(&sheet_);
        DDRelease();
        std::filesystem::current_path(previous_);
        std::error_code ignored;
        std::filesystem::remove_all(dir_, ignored);
    }
    bool ok() const { return ok_; }
    DDSURFACEDATA* picture() { return &picture_; }
    DDSURFACEDATA* sheet() { return &sheet_; }

private:
    std::filesystem::path dir_, previous_;
    DDSURFACEDATA picture_;
    DDSURFACEDATA sheet_;
    bool ok_ = false;
};

void BM_FullScreenKeyedBlit(benchmark::State& state) {
    const Mode mode = kModes[state.range(0)];
    Scene scene(mode);
    if (!scene.ok()) {
        state.SkipWithError("layer start failed");
        return;
    }
    for (auto _ : state) {
        DDBlt(&BackBuffer, 0, 0, 640, 480, scene.picture(), 0, 0, 1);
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * 640 * 480 * (mode.depth / 8));
}

void BM_Sprites2000(benchmark::State& state) {
    const Mode mode = kModes[state.range(0)];
    Scene scene(mode);
    if (!scene.ok()) {
        state.SkipWithError("layer start failed");
        return;
    }
    for (auto _ : state) {
        for (int i = 0; i < 2000; ++i) {
            const int x = (i * 37) % 608, y = (i * 53) % 448;
            DDBlt(&BackBuffer, x, y, 32, 32, scene.sheet(), (i % 8) * 32, (i / 8 % 8) * 32, 1);
        }
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * 2000);
}

void BM_MemcpyFullScreen(benchmark::State& state) {
    const size_t bytes = static_cast<size_t>(640 * 480 * state.range(0));
    std::vector<uint8_t> a(bytes, 1), b(bytes, 2);
    for (auto _ : state) {
        std::memcpy(b.data(), a.data(), bytes);
        benchmark::DoNotOptimize(b.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(bytes));
}

void ModeArgs(benchmark::internal::Benchmark* b) {
    for (int i = 0; i < 5; ++i) b->Arg(i);
    b->ArgName("mode(DD8,DD16,DD32,D3D16,D3D32)");
}

}  // namespace

BENCHMARK(BM_FullScreenKeyedBlit)->Apply(ModeArgs)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Sprites2000)->Apply(ModeArgs)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_MemcpyFullScreen)->Arg(1)->Arg(2)->Arg(4)->ArgName("bytes per pixel")->Unit(benchmark::kMicrosecond);

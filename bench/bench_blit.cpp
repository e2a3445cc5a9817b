// Blit speed in every drawing mode: a full-screen colour-keyed blit and a frame of 2,000 keyed
// 32 x 32 sprites, beside memcpy of the same bytes for scale.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "bench/bench_layer.h"
#include "gfx/bitmap_file.h"
#include "gfx/dd.h"

namespace {

using bench::kModes;
using bench::Mode;
using bench::ModeArgs;

// A layer in one mode with a 640 x 480 keyed picture (a quarter transparent) and a sprite sheet.
class Scene {
public:
    explicit Scene(const Mode& mode)
        : layer_("quorvex-bench", mode, bench::SteppedPalette(0x010203)) {
        std::vector<uint8_t> picture(640 * 480);
        for (int y = 0; y < 480; ++y)
            for (int x = 0; x < 640; ++x)
                picture[static_cast<size_t>(y * 640 + x)] =
                    static_cast<uint8_t>(((x / 8 + y / 8) % 4 == 0) ? 0 : 1 + (x + y) % 255);
        bench::WriteFile("picture.bmp", EncodeBitmap8(640, 480, layer_.table(), picture));
        // A sprite sheet of 8 x 8 cells of 32 x 32, as character sheets are.
        std::vector<uint8_t> sheet(256 * 256);
        for (int y = 0; y < 256; ++y)
            for (int x = 0; x < 256; ++x)
                sheet[static_cast<size_t>(y * 256 + x)] =
                    static_cast<uint8_t>(((x % 32) < 4 || (y % 32) < 4) ? 0 : 1 + (x ^ y) % 255);
        bench::WriteFile("sheet.bmp", EncodeBitmap8(256, 256, layer_.table(), sheet));
        ok_ =
            layer_.ok() &&
            DDCreateSurfaceFromFile(&picture_, "picture.bmp", 1, mode.depth, 0, 0, 0, 0, 0, 0, 0) ==
                0 &&
            DDCreateSurfaceFromFile(&sheet_, "sheet.bmp", 1, mode.depth, 0, 0, 0, 0, 0, 0, 0) == 0;
    }
    ~Scene() {
        DDReleaseSurface(&picture_);
        DDReleaseSurface(&sheet_);
    }
    bool ok() const { return ok_; }
    DDSURFACEDATA* picture() { return &picture_; }
    DDSURFACEDATA* sheet() { return &sheet_; }

private:
    bench::LayerFolder layer_;  // first: made before the surfaces, gone after them
    DDSURFACEDATA picture_;
    DDSURFACEDATA sheet_;
    bool ok_ = false;
};

void BM_FullScreenKeyedBlit(benchmark::State& state) {
    const Mode mode = kModes[state.range(0)];
    const bool ran = bench::RunInScene<Scene>(
        state, [](Scene& s) { DDBlt(&BackBuffer, 0, 0, 640, 480, s.picture(), 0, 0, 1); });
    if (ran)
        state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * 640 * 480 *
                                (mode.depth / 8));
}

void BM_Sprites2000(benchmark::State& state) {
    const bool ran = bench::RunInScene<Scene>(state, [](Scene& s) {
        for (int i = 0; i < 2000; ++i) {
            const int x = (i * 37) % 608, y = (i * 53) % 448;
            DDBlt(&BackBuffer, x, y, 32, 32, s.sheet(), (i % 8) * 32, (i / 8 % 8) * 32, 1);
        }
    });
    if (ran) state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * 2000);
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

}  // namespace

BENCHMARK(BM_FullScreenKeyedBlit)->Apply(ModeArgs)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Sprites2000)->Apply(ModeArgs)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_MemcpyFullScreen)
    ->Arg(1)
    ->Arg(2)
    ->Arg(4)
    ->ArgName("bytes per pixel")
    ->Unit(benchmark::kMicrosecond);

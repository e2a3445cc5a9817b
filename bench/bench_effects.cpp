// Full-screen effects in every drawing mode, as the screen effects run them: a 640 x 480 work
// picture drawn into the back buffer through mosaic, blur, lens and rotation.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "bench/bench_layer.h"
#include "gfx/bitmap_file.h"
#include "gfx/dd.h"
#include "gfx/dd_effects.h"

namespace {

using bench::kModes;
using bench::Mode;
using bench::ModeArgs;

// A layer in one mode with a 640 x 480 picture (a few transparent pixels) in video memory and the
// same picture in system memory (Direct3D draws that one on the CPU).
class Scene {
public:
    explicit Scene(const Mode& mode)
        : layer_("quorvex-bench-fx", mode, bench::SteppedPalette(0x030507)) {
        std::vector<uint8_t> picture(640 * 480);
        for (int y = 0; y < 480; ++y)
            for (int x = 0; x < 640; ++x)
                picture[static_cast<size_t>(y * 640 + x)] =
                    static_cast<uint8_t>((x * 7 + y * 3) % 97 == 0 ? 0 : 1 + (x / 4 + y / 4) % 255);
        bench::WriteFile("picture.bmp", EncodeBitmap8(640, 480, layer_.table(), picture));
        ok_ = layer_.ok() &&
              DDCreateSurfaceFromFile(&video_, "picture.bmp", 1, mode.depth, 0, 0, 0, 0, 0, 0, 0) ==
                  0 &&
              DDCreateSurfaceFromFile(&system_, "picture.bmp", 1, mode.depth, 1, 1, 0, 0, 0, 0,
                                      0) == 0;
    }
    ~Scene() {
        DDReleaseSurface(&video_);
        DDReleaseSurface(&system_);
    }
    bool ok() const { return ok_; }
    DDSURFACEDATA* video() { return &video_; }
    DDSURFACEDATA* system() { return &system_; }

private:
    bench::LayerFolder layer_;  // first: made before the surfaces, gone after them
    DDSURFACEDATA video_, system_;
    bool ok_ = false;
};

template <typename Draw>
void Run(benchmark::State& state, Draw draw) {
    if (bench::RunInScene<Scene>(state, draw))
        state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * 640 * 480);
}

void BM_Mosaic8(benchmark::State& state) {
    Run(state, [](Scene& s) { DDMosaic(&BackBuffer, 0, 0, 640, 480, 8, s.video(), 0, 0, 0); });
}
// Blur has no 8-bit form (it returns at once there): it is measured in the modes that blur.
void BlurModeArgs(benchmark::internal::Benchmark* b) {
    for (int i = 1; i < 5; ++i) b->Arg(i);
    b->ArgName("mode(DD16,DD32,D3D16,D3D32)");
}

void BM_Blur1(benchmark::State& state) {
    Run(state, [](Scene& s) { DDBlur(&BackBuffer, 0, 0, 640, 480, 1, 1, s.video(), 0, 0, 1); });
}
void BM_Blur6(benchmark::State& state) {
    Run(state, [](Scene& s) { DDBlur(&BackBuffer, 0, 0, 640, 480, 6, 6, s.video(), 0, 0, 1); });
}
void BM_Lens240(benchmark::State& state) {
    Run(state,
        [](Scene& s) { DDBltLens(&BackBuffer, 320, 240, 240, 120, s.video(), 320, 240, 1, 0); });
}
// A lens whose circle holds the whole screen (radius 400 from its centre reaches the corners).
void BM_LensWholeScreen(benchmark::State& state) {
    Run(state,
        [](Scene& s) { DDBltLens(&BackBuffer, 320, 240, 400, 120, s.video(), 320, 240, 1, 0); });
}
// Video-memory source: the device's turned quad in Direct3D, the CPU in DirectDraw.
void BM_Rotate30(benchmark::State& state) {
    Run(state, [](Scene& s) {
        DDBltRotate(&BackBuffer, 320, 240, 640, 480, 320, 240, 30, s.video(), 0, 0, 1);
    });
}
// System-memory source: the CPU mapping in every mode.
void BM_Rotate30Cpu(benchmark::State& state) {
    Run(state, [](Scene& s) {
        DDBltRotate(&BackBuffer, 320, 240, 640, 480, 320, 240, 30, s.system(), 0, 0, 1);
    });
}

}  // namespace

BENCHMARK(BM_Mosaic8)->Apply(ModeArgs)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Blur1)->Apply(BlurModeArgs)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Blur6)->Apply(BlurModeArgs)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Lens240)->Apply(ModeArgs)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LensWholeScreen)->Apply(ModeArgs)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Rotate30)->Apply(ModeArgs)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Rotate30Cpu)->Apply(ModeArgs)->Unit(benchmark::kMicrosecond);

// The cost every frame pays whatever the scene draws: the back buffer cleared, converted to the
// window's format and handed to the window (headless here, so no display's own cost counts).
// An idle title screen pays little more than this.
#include <benchmark/benchmark.h>

#include "bench/bench_layer.h"
#include "gfx/dd.h"

namespace {

class Scene {
public:
    explicit Scene(const bench::Mode& mode)
        : layer_("quorvex-bench-frame", mode, bench::SteppedPalette(0x030507)) {}
    bool ok() const { return layer_.ok(); }

private:
    bench::LayerFolder layer_;
};

void BM_ClearConvertPresent(benchmark::State& state) {
    if (bench::RunInScene<Scene>(state, [](Scene&) {
            DDFillRect(&BackBuffer, 0, 0, 640, 480, 0);
            DDPresent();
        })) {
        // Items per second are frames per second: 60 divided by it is the share of a core
        // that a 60 frames-per-second loop spends here.
        state.SetItemsProcessed(static_cast<int64_t>(state.iterations()));
    }
}

}  // namespace

BENCHMARK(BM_ClearConvertPresent)->Apply(bench::ModeArgs)->Unit(benchmark::kMicrosecond);

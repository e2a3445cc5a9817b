// Showing a finished 640 x 480 frame, headless, in each drawing mode: the hand-over of the back
// buffer to the presenter (DDPresent), which a real frame pays once. Target: under 0.5 ms in
// every mode.
#include <benchmark/benchmark.h>

#include "bench/bench_layer.h"
#include "gfx/dd.h"

namespace {

class Scene {
public:
    explicit Scene(const bench::Mode& mode)
        : layer_("quorvex-bench-present", mode, bench::SteppedPalette(0x030507)) {
        if (!layer_.ok()) return;
        // A frame with every palette colour in it, so no mode shows one flat colour.
        for (int i = 0; i < 256; ++i)
            DDFillRect(&BackBuffer, (i % 16) * 40, (i / 16) * 30, 40, 30, static_cast<uint32_t>(i));
        ok_ = DDPresent();
    }
    bool ok() const { return ok_; }
    void Frame() { DDPresent(); }

private:
    bench::LayerFolder layer_;
    bool ok_ = false;
};

void BM_Present(benchmark::State& state) {
    if (bench::RunInScene<Scene>(state, [](Scene& s) { s.Frame(); }))
        state.SetItemsProcessed(static_cast<int64_t>(state.iterations()));
}

}  // namespace

BENCHMARK(BM_Present)
    ->Apply(bench::ModeArgs)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

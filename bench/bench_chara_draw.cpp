// A crowded frame of characters in every drawing mode: 300 characters of 32 dots on the back
// buffer, every third under a running character effect (wave, rotation, mosaic or half
// transparency, looping), each drawn with its animation requests and effect advanced.
// Target: a median at or under 4 ms a frame on one core, in every mode.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "actors/chara_base.h"
#include "actors/chara_draw_work.h"
#include "actors/chara_effect.h"
#include "actors/obj_graphic.h"
#include "bench/bench_layer.h"
#include "data/database/database.h"
#include "gfx/bitmap_file.h"
#include "gfx/dd.h"

namespace {

using bench::kModes;
using bench::Mode;
using bench::ModeArgs;

class BenchChara final : public cCharaBase {};

cDbCharaEffect Entry(int kind, int p1, int p2, int p3, int p4) {
    cDbCharaEffect e;
    e.nKind = kind;
    e.nParam[FX_TIME] = 10;
    e.nParam[FX_P2] = p1;
    e.nParam[FX_P3] = p2;
    e.nParam[FX_P4] = p3;
    e.nParam[FX_P5] = p4;
    return e;
}

// The layer in one mode with a character sheet (both sets, both facings) and the characters.
class Scene {
public:
    explicit Scene(const Mode& mode)
        : layer_("quorvex-bench-chara", mode, bench::SteppedPalette(0x030507)) {
        if (!layer_.ok()) return;
        std::vector<uint8_t> picture(256 * 480);
        for (int y = 0; y < 480; ++y)
            for (int x = 0; x < 256; ++x)
                picture[static_cast<size_t>(y * 256 + x)] = static_cast<uint8_t>(
                    (x % 32 + y % 32) % 9 == 0 ? 0 : 1 + (x * 3 + y * 5) % 250);
        bench::WriteFile("chara.bmp", EncodeBitmap8(256, 480, layer_.table(), picture));
        ok_ = true;
        for (int id : {FS_CHARA1, FS_CHARA1_MIRROR, FS_CHARA1_SYS, FS_CHARA1_MIRROR_SYS}) {
            if (mode.d3d && FixedSurface[id].lpAlias) continue;
            ok_ = ok_ && DDCreateSurfaceFromFile(&FixedSurface[id], "chara.bmp", 1, mode.depth, 0,
                                                 0, 0, 0, 0, 0, 0) == 0;
        }
        saved_ = Database.CharaEffect;
        Database.CharaEffect = {Entry(0, 0, 0, 0, 0), Entry(4, 0, 12, 2, 1),
                                Entry(7, 0, 1440, 0, 0), Entry(15, 1, 8, 0, 0),
                                Entry(14, 9999, 0, 0, 0)};
        Database.MakeWorkCopies();
        InitDbWorkTableA();
        for (int i = 0; i < 300; ++i) {
            auto c = std::make_unique<BenchChara>();
            c->def.nGraphicKind = GRAPHIC_CHARA;
            c->def.nGraphic = i % 15;
            c->def.nPatternBase = i % 8;
            c->ch.nAnimeSet = -1;
            c->mv.dX = (i % 20) * 32;
            c->mv.dY = (i / 20) * 32;
            c->mv.nFacing = i % 2;
            c->mv.nBaseCellW = c->mv.nBaseCellH = c->mv.nCellW = c->mv.nCellH = 32;
            if (i % 3 == 0) c->effect.Start(static_cast<int16_t>(1 + (i / 3) % 4), 0, 1);
            charas_.push_back(std::move(c));
        }
    }
    ~Scene() {
        charas_.clear();
        if (ok_) {
            Database.CharaEffect = saved_;
            Database.MakeWorkCopies();
            InitDbWorkTableA();
        }
        ReleaseCharaWorkSurfaces();
        for (int id : {FS_CHARA1, FS_CHARA1_MIRROR, FS_CHARA1_SYS, FS_CHARA1_MIRROR_SYS})
            DDReleaseSurface(&FixedSurface[id]);
    }
    bool ok() const { return ok_; }
    void DrawFrame() {
        DDFillRect(&BackBuffer, 0, 0, 640, 480, 3);
        for (auto& c : charas_) c->Draw(&BackBuffer, false);
    }

private:
    bench::LayerFolder layer_;  // first: made before the surfaces, gone after them
    std::vector<std::unique_ptr<BenchChara>> charas_;
    std::vector<cDbCharaEffect> saved_;
    bool ok_ = false;
};

void BM_CharaFrame(benchmark::State& state) {
    if (bench::RunInScene<Scene>(state, [](Scene& s) { s.DrawFrame(); }))
        state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * 300);
}
BENCHMARK(BM_CharaFrame)
    ->Apply(ModeArgs)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

}  // namespace

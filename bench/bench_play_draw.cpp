// One drawn frame of a crowded stage in each drawing mode: 300 characters, 2,000 shots, 30
// items, 20 effects, two backgrounds, both block layers, the status bar and the time, a wave
// screen effect and a tint. The frame is drawn frozen so the crowd stays as it is.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "actors/attack.h"
#include "actors/attack_launch.h"
#include "actors/hero.h"
#include "actors/obj_graphic.h"
#include "app/requests.h"
#include "app/scene_manager.h"
#include "bench/bench_layer.h"
#include "data/database/database.h"
#include "data/database/frame_tables.h"
#include "data/stage/stage_loader.h"
#include "data/system/system_data.h"
#include "data/system/system_tables.h"
#include "data/user/user_data.h"
#include "engine/engine_host.h"
#include "gfx/dd.h"
#include "play/play_draw_surfaces.h"
#include "play/play_scene.h"
#include "play/screen_effect.h"

namespace {

std::vector<uint8_t> Sheet(int w, int h, int colours) {
    std::vector<uint8_t> px(static_cast<size_t>(w * h));
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            px[static_cast<size_t>(y * w + x)] =
                ((x & 31) < 2 || (y & 31) < 2)
                    ? 0
                    : static_cast<uint8_t>(20 + (x / 32 + y / 32) % colours);
    return px;
}

class Scene {
public:
    explicit Scene(const bench::Mode& mode)
        : layer_("quorvex-bench-play-draw", mode, bench::SteppedPalette(0x030507)) {
        if (!layer_.ok()) return;
        const auto& t = layer_.table();
        auto bmp = [&](const char* name, int w, int h, int colours) {
            bench::WriteFile(name, EncodeBitmap8(w, h, t, Sheet(w, h, colours)));
        };
        bmp("bmp/Character1.bmp", 640, 480, 12);
        bmp("bmp/Block.bmp", 256, 480, 7);
        bmp("bmp/Shot.bmp", 128, 480, 5);
        bmp("bmp/Item.bmp", 256, 480, 6);
        bmp("bmp/Item_Mini.bmp", 256, 240, 6);
        bmp("bmp/Mark.bmp", 256, 256, 4);
        bmp("bmp/Accessory.bmp", 128, 176, 3);
        bmp("bmp/StatusWindow.bmp", 640, 20, 2);
        bmp("bmp/Word.bmp", 320, 192, 10);
        bmp("bmp/back1.bmp", 320, 240, 9);
        bmp("bmp/back2.bmp", 160, 120, 9);
        bmp("bmp/fx.bmp", 128, 32, 4);
        MakeStage();
        scene_ = std::make_unique<cPlayScene>();
        if (!scene_->SetStage(0, 1)) return;
        const int entries[] = {2,  3,  4,  5,  20, 21, 22, 23, 38, 39, 40, 41,
                               42, 43, 44, 46, 49, 51, 63, 64, 65, 66, 67, 68};
        if (!DDLoadSurfaces(FixedSurface, entries, static_cast<int>(std::size(entries)))) return;
        LinkSurfaceAliases();
        PlaySurfaces::PrepareShotSheets();
        scene_->Surfaces().LoadEffects();
        if (!scene_->LoadStageGraphics(false)) return;
        scene_->m_nState = PLAY_PLAY;
        AddCrowd();
        ok_ = true;
    }
    ~Scene() {
        scene_.reset();
        for (DDSURFACEDATA& sd : FixedSurface) DDReleaseSurface(&sd);
    }
    bool ok() const { return ok_; }
    void Frame() { scene_->Draw(1, 1, 0, 0); }

private:
    void MakeStage() {
        // Sound and music requests are answered at once: nothing plays here.
        ServeAppRequestsOnThisThread();
        UserData.Reset();
        SystemData = cSystemData();
        SystemData.HudItems.assign(5, cHudItem());
        for (cHudItem& h : SystemData.HudItems) {
            h.bShow = 1;
            h.bIcon = 1;
            h.nValueWidth = 6;
        }
        SceneManager.m_nTitleChoice = TITLE_FREE;
        cStageData& s = LoadedStage();
        s = cStageData();
        s.nWidth = 40;
        s.nHeight = 15;
        s.bTimeLimit = 1;
        s.nPlayOption5 = 1;
        cEdChara hero;
        hero.nOperator = 0;
        hero.nGraphic = 2;
        hero.nCellX = 10;
        hero.nCellY = 7;
        hero.nFlight = 1;
        s.charas.push_back(hero);
        for (int i = 0; i < 300; ++i) {
            cEdChara c;
            c.nGraphic = static_cast<int16_t>(1 + i % 14);
            c.nCellX = static_cast<int16_t>(i % 20);
            c.nCellY = static_cast<int16_t>(i / 20);
            c.nFlight = 1;
            s.charas.push_back(c);
        }
        for (int i = 0; i < 30; ++i) {
            cEdItem it;
            it.nGraphic = static_cast<int16_t>(1 + i % 10);
            it.nCellX = static_cast<int16_t>(i % 20);
            it.nCellY = static_cast<int16_t>(3 + i / 20);
            s.items.push_back(it);
        }
        for (int y = 0; y < 15; ++y)
            for (int x = 0; x < 40; x += 2) {
                cEdBlock b;
                b.nGraphic = static_cast<int16_t>(1 + (x + y) % 20);
                b.nLayer = static_cast<uint8_t>((x / 2 + y) % 2);
                b.nCellX = static_cast<int16_t>(x);
                b.nCellY = static_cast<int16_t>(y);
                s.blocks.push_back(b);
            }
        for (int i = 0; i < 2; ++i) {
            cEdBackground b;
            b.nLayer = i;
            b.strPicture = i == 0 ? "bmp\\back1.bmp" : "bmp\\back2.bmp";
            b.dScrollX = 0.5;
            b.bAutoScrollY = i;
            b.dScrollY = 1.5;
            s.backgrounds.push_back(b);
        }
        SetSpeedLevel(s, s.nHitLevel);
        s.FillPlayCopy(StagePlayCopy());

        cDbEffect e;
        e.strBitmap = "bmp\\fx.bmp";
        e.Frames.assign(4, cDbEffectFrame());
        for (int k = 0; k < 4; ++k) e.Frames[static_cast<size_t>(k)].nCell = k;
        Database.Effect = {cDbEffect(), e};
        BuildEffectFrameTables(EffectFrameTables, Database.Effect);
        cDbScrEffect wave;
        wave.nKind = SEFF_WAVE_H;
        wave.nParam = {100, 4, 12, 3, 8};
        Database.ScrEffect = {cDbScrEffect(), wave};
        Database.ScrEffectWork = Database.ScrEffect;
        InitDbWorkTableB();
    }

    void AddCrowd() {
        cHero* hero = scene_->HeroObject();
        const double sx = scene_->AxisX().dPos, sy = scene_->AxisY().dPos;
        cEdShot shot;
        shot.nGraphic = 3;
        for (int i = 0; i < 2000; ++i) {
            ShotLaunch l;
            l.nX = static_cast<int32_t>(sx) + (i * 37) % 620;
            l.nY = static_cast<int32_t>(sy) + (i * 53) % 460;
            l.nLife = 1000;
            AddAttack(hero, 11, shot, l);
        }
        for (int i = 0; i < 20; ++i) {
            EngineEffectSpawn fx;
            fx.nEffect = 1;
            fx.dX = sx + i * 30;
            fx.dY = sy + 200 + (i % 5) * 40;
            scene_->AddEffect(fx, 0);
        }
        GetEngineHost().StartScreenEffect(1, 0, 1);
        GetEngineHost().SetScreenTint(EngineTintRequest{0, 0, 255, 30, 0, 10, 0, 0});
    }

    bench::LayerFolder layer_;
    std::unique_ptr<cPlayScene> scene_;
    bool ok_ = false;
};

void BM_CrowdedPlayFrame(benchmark::State& state) {
    if (bench::RunInScene<Scene>(state, [](Scene& s) { s.Frame(); }))
        state.SetItemsProcessed(static_cast<int64_t>(state.iterations()));
}

}  // namespace

BENCHMARK(BM_CrowdedPlayFrame)
    ->Apply(bench::ModeArgs)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

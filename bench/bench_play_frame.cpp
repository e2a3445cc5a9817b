// The contacts and solid characters of a crowded stage, per displayed frame at 10 logic steps
// a frame: 300 characters (50 solid characters, the rest walkers), 2,000 shots on two sides
// (20 % breakable, none homing) spread over a 200 x 30 block stage. One iteration runs, ten
// times, the contact pass and the solid-character resolution of every walker and the hero;
// the stage is built afresh, untimed, for each iteration so every frame meets the same crowd.
// Target: a median at or under 1.67 ms a frame (10 % of a 60 fps frame) with the grids; the
// list walk is timed beside it for comparison. Counters: p50_ms and p99_ms.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <vector>

#include "actors/attack.h"
#include "actors/chara.h"
#include "actors/hero.h"
#include "app/requests.h"
#include "data/stage/stage_loader.h"
#include "data/system/system_data.h"
#include "data/user/user_data.h"
#include "play/play_scene.h"

namespace {

constexpr int kCharas = 300;
constexpr int kSolids = 50;
constexpr int kShots = 2000;
constexpr int kSteps = 10;

void PlaceBox(cMover& m, double x, double y, int w, int h) {
    m.mv.dX = x;
    m.mv.dY = y;
    m.mv.dRight = x + w - 1;
    m.mv.dBottom = y + h - 1;
    m.mv.nHitW = w;
    m.mv.nHitH = h;
    m.mv.bActive = 1;
    m.mv.bOnScreen = 1;
}

void SetUpChara(cCharaBase& c, int32_t id, int side, double x, double y) {
    c.mv.nObjId = id;
    c.mv.nSide = side;
    c.mv.nOperator = 1;
    c.ch.nHp = c.ch.nMaxHp = 999999;
    c.ch.bFalling = 0;
    PlaceBox(c, x, y, 32, 32);
    c.body.rect = c.shot.rect = {c.mv.dX, c.mv.dY, c.mv.dRight, c.mv.dBottom};
    c.SavePosition();
}

// The crowd, in a fresh play scene; deterministic.
std::unique_ptr<cPlayScene> BuildStage() {
    auto scene = std::make_unique<cPlayScene>();
    cHero& hero = scene->Heroes().Emplace<cHero>(1, 0);
    SetUpChara(hero, 1, 0, 3000, 600);
    hero.mv.nOperator = 0;
    hero.extra.rect = hero.body.rect;
    uint32_t r = 12345;
    const auto next = [&r](uint32_t n) {
        r = r * 1103515245u + 12345u;
        return (r >> 8) % n;
    };
    for (int i = 0; i < kCharas; ++i) {
        const int32_t id = 10 + i;
        cChara& c = scene->Charas().Emplace<cChara>(id, 1 + i % 2);
        const double x = 320 + next(6400);
        const double y = 320 + next(900);
        SetUpChara(c, id, 1 + i % 2, x, y);
        if (i < kSolids) {
            c.def.bBlockChara = 1;
            PlaceBox(c, x, y, 64, 16);
            c.mv.dVx = (i % 3) - 1.0;
        } else {
            c.def.nBodyPower = 1;
            c.mv.dVx = (i % 2) ? 0.2 : -0.2;
            c.mv.dVy = 0.1;
        }
        c.SavePosition();
    }
    for (int i = 0; i < kShots; ++i) {
        const int side = i % 2 == 0 ? 0 : 3;
        cAttack& a = scene->Attacks().Emplace(10000 + i, side);
        a.mv.nObjId = 10000 + i;
        a.mv.nSide = side;
        PlaceBox(a, 320 + next(6400), 320 + next(900), 16, 16);
        a.box = {a.mv.dX, a.mv.dY, a.mv.dRight, a.mv.dBottom};
        a.at.bShot = 1;
        a.shotRec.nPower = 1;
        a.shotRec.bPierceChars = 1;  // piercing shots keep the crowd the same through the frame
        a.shotRec.bCancellable = i % 5 == 0;
        a.shotRec.nVanish = static_cast<uint8_t>(i % 4);
    }
    return scene;
}

void SetUpProcess() {
    static bool done = false;
    if (done) return;
    done = true;
    SetRequestServerThread();
    SetAppRequestHandler([](const AppRequest&) {
        AppAnswer a;
        a.bServed = true;
        return a;
    });
    OpenAppRequests();
    UserData.Reset();
    SystemData = cSystemData();
    cStageData& s = LoadedStage();
    s = cStageData();
    s.nWidth = 200;
    s.nHeight = 30;
    s.nContactOption = 0;
    SetSpeedLevel(s, s.nHitLevel);
    s.StepsPerFrame = kSteps;
    s.StepsPerFrameReal = kSteps;
}

enum Parts { kPartContacts = 1, kPartSolids = 2, kPartBoth = 3 };

void RunFrame(cPlayScene& scene, int parts) {
    for (int step = 0; step < kSteps; ++step) {
        ObjectStore<cCharaBase>& charas = scene.Charas();
        if (parts & kPartSolids) {
            if (cHero* hero = scene.HeroObject()) scene.ResolveContacts(*hero);
            for (size_t i = 0; i < charas.Size(); ++i) {
                cCharaBase* c = charas.At(i);
                if (c && !c->def.bBlockChara) scene.ResolveContacts(*c);
            }
        }
        if (parts & kPartContacts) benchmark::DoNotOptimize(scene.CheckContacts());
        charas.Compact();
        scene.Attacks().Compact();
    }
}

void Frame(benchmark::State& state, bool literal, int parts = kPartBoth) {
    SetUpProcess();
    std::vector<double> ms;
    for (auto _ : state) {
        state.PauseTiming();
        std::unique_ptr<cPlayScene> scene = BuildStage();
        scene->UseLiteralContactPass(literal);
        state.ResumeTiming();
        const auto start = std::chrono::steady_clock::now();
        RunFrame(*scene, parts);
        const auto end = std::chrono::steady_clock::now();
        ms.push_back(std::chrono::duration<double, std::milli>(end - start).count());
        state.PauseTiming();
        scene.reset();
        state.ResumeTiming();
    }
    std::sort(ms.begin(), ms.end());
    if (!ms.empty()) {
        state.counters["p50_ms"] = ms[ms.size() / 2];
        state.counters["p99_ms"] = ms[std::min(ms.size() - 1, ms.size() * 99 / 100)];
    }
}

void BM_ContactsAndSolidsPerFrame_Grid(benchmark::State& state) {
    Frame(state, false);
}
void BM_ContactsAndSolidsPerFrame_ListWalk(benchmark::State& state) {
    Frame(state, true);
}

void BM_ContactsOnlyPerFrame_Grid(benchmark::State& state) {
    Frame(state, false, kPartContacts);
}
void BM_SolidsOnlyPerFrame(benchmark::State& state) {
    Frame(state, false, kPartSolids);
}

BENCHMARK(BM_ContactsAndSolidsPerFrame_Grid)->Unit(benchmark::kMillisecond)->Iterations(60);
BENCHMARK(BM_ContactsOnlyPerFrame_Grid)->Unit(benchmark::kMillisecond)->Iterations(60);
BENCHMARK(BM_SolidsOnlyPerFrame)->Unit(benchmark::kMillisecond)->Iterations(60);
BENCHMARK(BM_ContactsAndSolidsPerFrame_ListWalk)->Unit(benchmark::kMillisecond)->Iterations(10);

}  // namespace

// One logic step of the attacks of a crowded stage: a 200 x 50 block map with floors and
// pillars at level 10, 300 characters and 2,000 shots (straight, aiming, homing, waving and
// falling, with ranges, lifetimes and acceleration), stepped in the play frame's order.
// Targets: a median at or under 0.06 ms a step; with 200 of the shots homing on the nearest
// of 300 characters (searched every step) at or under 0.1 ms. The "allocs" counter is the
// number of heap allocations in the timed steps (0 expected).
// Also the end of a volley: one owner's 20,000 shots of the shortest life, stepped until all
// have ended and been removed (each unlinked from its owner). Linear: well under 20 ms.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <memory>
#include <new>

#include "actors/attack.h"
#include "actors/formation.h"
#include "data/shot_kinds.h"
#include "tests/actors/actor_fakes.cpp"

namespace {

std::atomic<long> g_allocs{0};

}  // namespace

// GCC pairs the replaced operators below as if they were the library's own and warns on the
// free; they are one matching malloc/free pair.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(size_t n) {
    ++g_allocs;
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, size_t) noexcept {
    std::free(p);
}
#pragma GCC diagnostic pop

namespace {

constexpr int kCharas = 300;
constexpr int kShots = 2000;

struct Stage {
    explicit Stage(int homing) : world(200, 50, 10, 0.5) {
        for (int c = 0; c < 200; ++c) world.SetBlock(c, 48, 1);
        for (int c = 20; c < 200; c += 40)
            for (int r = 30; r < 48; ++r) world.SetBlock(c, r, 1);
        // The byte a cell the play scene keeps beside its cells, which the block test reads.
        for (const cMapCell& cell : world.cells)
            world.blockBytes.push_back(cell.block.nGraphic != 0 ? 1 : 0);
        hero = &Add(world.heroes, 1, 0, 0, 3000, 1000);
        for (int i = 0; i < kCharas; ++i)
            charas.push_back(&Add(world.charas, 10 + i, 1 + i % 3, 1, 400 + (i * 97) % 6000,
                                  400 + (i * 53) % 1200));
        cEdShot rec;
        rec.nCount = 1;
        rec.bMirrorAngle = 0;
        const int kinds[] = {TRAJ_STRAIGHT, TRAJ_AIM_HERO, TRAJ_HOME_HERO, TRAJ_WAVE, TRAJ_FALL};
        for (int i = 0; i < kShots; ++i) {
            cCharaBase& owner = *charas[static_cast<size_t>(i % kCharas)];
            rec.nTrajectory = static_cast<uint8_t>(i < homing ? TRAJ_HOME_NEAREST : kinds[i % 5]);
            rec.trajValues = {2, 40, static_cast<int16_t>(1 + i % 3)};
            if (rec.nTrajectory == TRAJ_WAVE)
                rec.trajValues = {4, 4, static_cast<int16_t>(i % 360)};
            rec.nSpeed = static_cast<int16_t>(20 + i % 60);
            rec.nDirection = static_cast<uint8_t>(2 + i % 10);
            rec.bRangeOn = i % 2;
            rec.nRange = 200;
            rec.bLifeOn = i % 3 == 0;
            rec.nLife = 9999;
            rec.bAccelOn = i % 4 == 0;
            rec.nAccel = 5;
            rec.bPassBlocks = i % 5 == 0;
            FireShot(owner, rec);
        }
    }
    TestChara& Add(ObjectStore<cCharaBase>& store, int id, int side, int op, double x, double y) {
        return AddTestChara(store, id, side, op, x, y);
    }
    void Step() {
        StepAttacks(world.attacks, false);
        world.attacks.Compact();
    }
    FakeWorld world;
    RecordingFlows flows;
    TestChara* hero = nullptr;
    std::vector<TestChara*> charas;
};

void RunSteps(benchmark::State& state, int homing) {
    std::unique_ptr<Stage> stage;
    long allocs = 0;
    int n = 0;
    for (auto _ : state) {
        if (n % 200 == 0) {
            // A fresh stage every 200 steps, so as many shots fly as at the start.
            state.PauseTiming();
            stage.reset();
            stage = std::make_unique<Stage>(homing);
            for (int i = 0; i < 3; ++i) stage->Step();
            state.ResumeTiming();
        }
        const long before = g_allocs.load();
        stage->Step();
        allocs += g_allocs.load() - before;
        ++n;
    }
    state.counters["allocs"] = static_cast<double>(allocs);
    state.counters["shots"] = static_cast<double>(stage->world.attacks.LiveCount());
}

void BM_AttackStep(benchmark::State& state) {
    RunSteps(state, 0);
}
void BM_AttackStepNearestHoming(benchmark::State& state) {
    RunSteps(state, 200);
}

BENCHMARK(BM_AttackStep)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly();
BENCHMARK(BM_AttackStepNearestHoming)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly();

}  // namespace

namespace {

// One character fires a volley of `kVolley` shots of the shortest life; the steps until all
// have ended are timed.
void BM_VolleyEnds(benchmark::State& state) {
    constexpr int kVolley = 20000;
    for (auto _ : state) {
        state.PauseTiming();
        auto world = std::make_unique<FakeWorld>(200, 50, 10, 0.5);
        TestChara& owner = AddTestChara(world->charas, 10, 1, 1, 3000, 400);
        cEdShot rec;
        rec.nCount = 1;
        rec.nSpeed = 1;
        rec.bLifeOn = 1;
        rec.nLife = 1;
        for (int i = 0; i < kVolley; ++i) FireShot(owner, rec);
        StepAttacks(world->attacks, false);
        state.ResumeTiming();
        for (int i = 0; i < 200 && world->attacks.LiveCount() > 0; ++i) {
            StepAttacks(world->attacks, false);
            world->attacks.Compact();
        }
        state.PauseTiming();
        const bool ended = world->attacks.LiveCount() == 0;
        world.reset();
        if (!ended) {
            state.SkipWithError("the volley did not end");
            break;
        }
        state.ResumeTiming();
    }
}

}  // namespace

BENCHMARK(BM_VolleyEnds)->Unit(benchmark::kMillisecond)->Iterations(5);

// The logic of one displayed frame of a crowded stage at 10 logic steps a frame: 300
// characters (50 solid characters, the rest walkers, each with one flow that walks and turns),
// 2,000 shots on two sides (20 % breakable, none homing) over a 200 x 30 block stage with three
// floors. One iteration is one frame of the play scene's own logic (its sub-steps: activation,
// characters with their flows, the hero, the attacks, the contacts, the solid characters),
// without the draw. A fresh stage is set up, untimed, every `kFramesPerStage` frames and run for
// two frames before timing, so that the grids and lists have their memory.
// Target: a median at or under 1.67 ms a frame (10 % of a 60 fps frame) with the grids; the
// list walk is timed beside it for comparison. Counters: p50_ms and p99_ms by the wall clock,
// cpu_p50_ms and cpu_p99_ms by the thread's processor time; allocs_per_frame the memory
// requests made inside the timed frames (the program counts every operator new) and
// settled_allocs_per_frame those of the frames from the 20th of each stage on. A stage's first
// frames make a few: the contact pass's work lists (the grids' cell entries, the touching and
// candidate lists) grow to their high-water mark as the crowd spreads over more cells, five
// requests a stage by its 17th frame here, which over 30-frame stages reads as 0.17 a frame.
// From then on a frame makes none.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <ctime>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "actors/attack.h"
#include "actors/attack_launch.h"
#include "actors/hero.h"
#include "app/frame_timing.h"
#include "app/requests.h"
#include "app/scene_manager.h"
#include "data/behaviour/command_kinds.h"
#include "data/stage/stage_loader.h"
#include "data/system/system_data.h"
#include "data/system/system_tables.h"
#include "data/user/user_data.h"
#include "engine/engine_flow_runner.h"
#include "play/play_scene.h"

namespace {

std::atomic<uint64_t> allocations{0};

}  // namespace

// Every allocation of the program is counted; a frame's count is read around it. Kept out of
// line: seen inlined, the compiler would pair each new with the free below and warn.
[[gnu::noinline]] void* operator new(std::size_t size) {
    allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
    throw std::bad_alloc();
}
[[gnu::noinline]] void operator delete(void* p) noexcept {
    std::free(p);
}
[[gnu::noinline]] void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}

namespace {

constexpr int kWidth = 200;
constexpr int kHeight = 30;
constexpr int kCharas = 300;
constexpr int kSolids = 50;
constexpr int kShots = 2000;
constexpr int kHitLevel = 10;  // 10 logic steps a frame
constexpr int kFramesPerStage = 30;
constexpr int kWarmUpFrames = 2;
constexpr int kSettledFrom = 20;  // frame of a stage from which its lists have their memory
constexpr int kFloorRows[] = {9, 19, 29};

// The generator of the layout: the same stage every time.
class Layout {
public:
    uint32_t Next(uint32_t n) {
        m_r = m_r * 1103515245u + 12345u;
        return (m_r >> 8) % n;
    }

private:
    uint32_t m_r = 12345;
};

cEdChara Placement(int column, int row, int op, int side) {
    cEdChara c;
    c.nCellX = static_cast<int16_t>(column);
    c.nCellY = static_cast<int16_t>(row);
    c.nOperator = static_cast<uint8_t>(op);
    c.nSide = static_cast<uint8_t>(side);
    c.nGraphic = 1;
    c.nActiveRange = 3;  // awake wherever the screen is
    c.nMaxHp = 999999;   // nobody falls in the timed frames
    return c;
}

// A walker as a game maker writes one: one "always" flow that walks along the ground and
// turns round at walls, ledges and solid characters.
cEdChara Walker(int column, int row, int side, int facing) {
    cEdChara c = Placement(column, row, 1, side);
    c.nFacing = static_cast<int8_t>(facing);
    c.bFacingLock = 0;
    c.nBodyPower = 1;
    cEdCommand walk;
    walk.nKind = CCMD_GROUND_TURN_MOVE;
    walk.nTime = 30000;
    walk.move = cEdMove{};
    walk.move->nSpeed = 10;  // a dot a frame
    walk.params.assign(
        static_cast<size_t>(std::max(0, CmdParamCount(CMDSET_CHARA, CCMD_GROUND_TURN_MOVE))), 0);
    cEdFlow flow;
    flow.nTrigger = 0;
    flow.commands = {walk};
    c.flows = {flow};
    return c;
}

cEdChara Solid(int column, int row, int side) {
    cEdChara c = Placement(column, row, 1, side);
    c.bBlockChara = 1;
    c.nFlight = 1;  // floats where it was placed
    return c;
}

void SetUpProcess() {
    static bool done = false;
    if (done) return;
    done = true;
    ServeAppRequestsOnThisThread();
    SetFlowRunner(&EngineFlows());
    UserData.Reset();
    SystemData = cSystemData();
    SceneManager.m_nTitleChoice = TITLE_FREE;
    SceneManager.m_nPrevKind = SCENE_TITLE;

    cStageData& s = LoadedStage();
    s = cStageData();
    s.nWidth = kWidth;
    s.nHeight = kHeight;
    s.nStartBanner1 = 0;
    s.nStartBanner2 = 0;
    s.nHitLevel = kHitLevel;
    s.nContactOption = 0;
    for (const int row : kFloorRows) {
        for (int column = 0; column < kWidth; ++column) {
            cEdBlock b;
            b.nCellX = static_cast<int16_t>(column);
            b.nCellY = static_cast<int16_t>(row);
            b.nGraphic = 1;
            b.nHit = 1;
            s.blocks.push_back(b);
        }
    }
    Layout layout;
    // The hero stands apart at the left end; the crowd fills the rest, on the three floors.
    s.charas = {Placement(2, kFloorRows[2] - 1, 0, 0)};
    for (int i = 0; i < kCharas; ++i) {
        const int column = 10 + static_cast<int>(layout.Next(kWidth - 12));
        const int row = kFloorRows[layout.Next(3)] - 1 - static_cast<int>(layout.Next(2)) * 4;
        const int side = 1 + i % 2;
        s.charas.push_back(i < kSolids ? Solid(column, row, side)
                                       : Walker(column, row, side, static_cast<int>(i % 2)));
    }
    // The shots fly on wherever the screen is, until they leave the map.
    s.screenOut[3].flags = {};
    s.screenOut[4].flags = {};
    SetSpeedLevel(s, s.nHitLevel);
    s.FillPlayCopy(StagePlayCopy());
}

// The shots, flying slowly left and right between the floors: side 0 and side 3, one in five
// breakable; piercing, so that the crowd stays the same through the frames.
void AddShots() {
    Layout layout;
    for (int i = 0; i < kShots; ++i) {
        cEdShot rec;
        rec.bShooterSide = 0;
        rec.nSide = static_cast<uint8_t>(i % 2 == 0 ? 0 : 3);
        rec.nPower = 1;
        rec.bPierceChars = 1;
        rec.bPierceBlockChars = 1;
        rec.bCancellable = i % 5 == 0;
        rec.nVanish = static_cast<uint8_t>(i % 4);
        ShotLaunch launch;
        launch.nX = static_cast<int32_t>(640 + layout.Next(kWidth * 32 - 640));
        const int floor = kFloorRows[layout.Next(3)];
        launch.nY = static_cast<int32_t>((floor + 10) * 32 - 40 - layout.Next(240));
        launch.dVx = i % 2 == 0 ? 1.0 : -1.0;
        AddAttack(nullptr, CCMD_SHOT, rec, launch);
    }
}

std::unique_ptr<cPlayScene> BuildStage(bool literal) {
    auto scene = std::make_unique<cPlayScene>();
    CountEvery(0, 60);
    if (!scene->SetStage(0, 1)) return nullptr;
    scene->m_nState = PLAY_PLAY;
    scene->UseLiteralContactPass(literal);
    AddShots();
    for (int i = 0; i < kWarmUpFrames; ++i) scene->StepFrameLogic();
    return scene;
}

// The thread's processor time: on a shared machine the wall clock also counts the time other
// programs had the core.
double ThreadCpuMs() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) * 1e-6;
}

void Percentiles(benchmark::State& state, std::vector<double>& ms, const std::string& prefix) {
    if (ms.empty()) return;
    std::sort(ms.begin(), ms.end());
    state.counters[prefix + "p50_ms"] = ms[ms.size() / 2];
    state.counters[prefix + "p99_ms"] = ms[std::min(ms.size() - 1, ms.size() * 99 / 100)];
}

void Frame(benchmark::State& state, bool literal) {
    SetUpProcess();
    std::unique_ptr<cPlayScene> scene;
    std::vector<double> ms;
    std::vector<double> cpuMs;
    int frames = 0;
    int undrawn = 0;  // frames a miss or the stage's end stopped: none expected
    uint64_t allocated = 0;
    uint64_t settledAllocated = 0;
    int settledFrames = 0;
    // The timing lists have their room before the first frame: their growth would be counted.
    ms.reserve(state.max_iterations);
    cpuMs.reserve(state.max_iterations);
    for (auto _ : state) {
        if (frames % kFramesPerStage == 0) {
            state.PauseTiming();
            scene.reset();
            scene = BuildStage(literal);
            if (!scene) {
                state.SkipWithError("the stage did not set up");
                break;
            }
            state.ResumeTiming();
        }
        const bool settled = frames % kFramesPerStage >= kSettledFrom;
        ++frames;
        const uint64_t allocationsBefore = allocations.load(std::memory_order_relaxed);
        const double cpuStart = ThreadCpuMs();
        const auto start = std::chrono::steady_clock::now();
        const bool drawn = scene->StepFrameLogic();
        const auto end = std::chrono::steady_clock::now();
        const uint64_t made = allocations.load(std::memory_order_relaxed) - allocationsBefore;
        cpuMs.push_back(ThreadCpuMs() - cpuStart);
        allocated += made;
        if (settled) {
            settledAllocated += made;
            ++settledFrames;
        }
        if (!drawn) ++undrawn;
        ms.push_back(std::chrono::duration<double, std::milli>(end - start).count());
    }
    state.counters["undrawn"] = undrawn;
    state.counters["allocs_per_frame"] =
        frames == 0 ? 0.0 : static_cast<double>(allocated) / static_cast<double>(frames);
    state.counters["settled_allocs_per_frame"] =
        settledFrames == 0
            ? 0.0
            : static_cast<double>(settledAllocated) / static_cast<double>(settledFrames);
    if (scene) {
        state.counters["charas"] = static_cast<double>(scene->Charas().LiveCount());
        state.counters["shots"] = static_cast<double>(scene->Attacks().LiveCount());
    }
    scene.reset();
    Percentiles(state, ms, "");
    Percentiles(state, cpuMs, "cpu_");
}

void BM_PlayFrameLogic_Grid(benchmark::State& state) {
    Frame(state, false);
}
void BM_PlayFrameLogic_ListWalk(benchmark::State& state) {
    Frame(state, true);
}

// The parts of the frame this stage spends most in, alone, ten times as a frame runs them, on
// the stage as its warm-up frames left it: the contact pass, and the solid characters against
// every walker and the hero. Without the attack step before it, the contact pass alone reads
// the attacks' boxes from the attacks themselves, as it does after an item's commands.
enum class Part { kContacts, kSolids };

void PartAlone(benchmark::State& state, Part part) {
    SetUpProcess();
    std::unique_ptr<cPlayScene> scene = BuildStage(false);
    if (!scene) {
        state.SkipWithError("the stage did not set up");
        return;
    }
    for (auto _ : state) {
        for (int step = 0; step < kHitLevel; ++step) {
            if (part == Part::kContacts) {
                benchmark::DoNotOptimize(scene->CheckContacts());
            } else {
                if (cHero* hero = scene->HeroObject()) scene->ResolveContacts(*hero);
                ObjectStore<cCharaBase>& charas = scene->Charas();
                for (size_t i = 0; i < charas.Size(); ++i) {
                    cCharaBase* c = charas.At(i);
                    if (c && !c->def.bBlockChara) scene->ResolveContacts(*c);
                }
            }
            scene->Charas().Compact();
            scene->Attacks().Compact();
        }
    }
}

void BM_ContactPassAlone(benchmark::State& state) {
    PartAlone(state, Part::kContacts);
}
void BM_SolidsAlone(benchmark::State& state) {
    PartAlone(state, Part::kSolids);
}

BENCHMARK(BM_ContactPassAlone)->Unit(benchmark::kMillisecond)->Iterations(300);
BENCHMARK(BM_SolidsAlone)->Unit(benchmark::kMillisecond)->Iterations(300);
BENCHMARK(BM_PlayFrameLogic_Grid)->Unit(benchmark::kMillisecond)->Iterations(300);
BENCHMARK(BM_PlayFrameLogic_ListWalk)->Unit(benchmark::kMillisecond)->Iterations(60);

}  // namespace

// One frame of flows in a crowded stage: 300 characters with 4 running flows each at 10 logic
// steps per frame (waits, non-blocking commands, arrangement, expanded loops, animation cues).
// Target: a median at or under 0.5 ms a frame on one core.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "actors/actor_world.h"
#include "actors/chara_base.h"
#include "data/database/database.h"
#include "data/database/frame_tables.h"
#include "engine/flow_setup.h"
#include "engine/flow_step.h"
#include "tests/engine/test_engine_host.h"

namespace {

constexpr int kCharas = 300;
constexpr int kStepsPerFrame = 10;

cEdCommand Cmd(int kind, int tenths, bool parallel = false) {
    cEdCommand c;
    c.nKind = static_cast<uint8_t>(kind);
    c.params.assign(static_cast<size_t>(std::max(0, CmdParamCount(CMDSET_CHARA, kind))), 0);
    c.nTime = static_cast<int16_t>(tenths);
    c.bParallel = parallel ? 1 : 0;
    return c;
}

std::vector<cEdFlow> Flows() {
    cEdCommand loop = Cmd(CCMD_LOOP, 0);
    loop.params = {4, 2};
    cEdCommand arrange = Cmd(CCMD_ARRANGE, 0);
    arrange.params = {CCMD_SHOT, 5, 1, 2, 0};
    cEdCommand shot = Cmd(CCMD_SHOT, 3);
    shot.shot.emplace();
    shot.nAnime = 1;
    std::vector<cEdFlow> flows(4);
    flows[0].commands = {Cmd(1, 5), Cmd(9, 2, true), Cmd(1, 3)};
    flows[1].commands = {loop, arrange, shot, Cmd(1, 1)};
    flows[2].commands = {Cmd(1, 1, true), Cmd(1, 1, true), Cmd(1, 8)};
    flows[3].commands = {Cmd(1, 2), Cmd(1, 2), Cmd(1, 2), Cmd(1, 2)};
    return flows;
}

void BM_FlowFrame(benchmark::State& state) {
    Database.SetDefaults();
    BuildAnimeFrameTables(AnimeFrameTables, Database.Anime);
    TestEngineHost host;
    host.recordEvents = false;
    host.stepsPerFrame = kStepsPerFrame;
    std::vector<std::unique_ptr<cCharaBase>> charas;
    // One definition's flows, shared by every character made from it.
    const cFlowList flows = Flows();
    for (int i = 0; i < kCharas; ++i) {
        auto c = std::make_unique<cCharaBase>();
        c->ch.nHp = 1;
        c->mv.nOperator = 1;
        SetupFlows(*c, flows, 0, -1);
        charas.push_back(std::move(c));
    }
    for (auto _ : state) {
        for (int step = 0; step < kStepsPerFrame; ++step) {
            for (auto& c : charas) {
                for (cFlowInst& flow : c->flow.vFlowInsts)
                    if (!flow.bRunning) StartFlow(*c, flow);
                RunFlowPass(*c, 0);
            }
        }
        // The drawing consumes the animation requests once a frame.
        for (auto& c : charas) c->flow.animeReqs.clear();
        // The play frame steps the shots the flows fired and they leave the stage; without
        // this they would pile up in the store and the owners' link lists for the whole run.
        World().Attacks().Clear();
    }
}
BENCHMARK(BM_FlowFrame)->Unit(benchmark::kMicrosecond)->Repetitions(9)->ReportAggregatesOnly(true);

}  // namespace

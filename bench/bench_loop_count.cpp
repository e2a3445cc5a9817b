// Reading a common palette whose definitions loop, and making their expansions: a game's worth
// of enemies and bosses on the endless-pattern idiom ("ループ 9999 × 30", 60 of them), and a
// hostile palette of definitions whose loops copy loops forever. Targets: the idiom palette
// reads in under 5 ms and the hostile one within 1 s (its count stops at the file's steps);
// one idiom definition is made in under 5 ms, one hostile list within 250 ms.
#include <benchmark/benchmark.h>

#include <vector>

#include "data/behaviour/flow_loops.h"
#include "data/behaviour/loop_count.h"
#include "data/stage/palette.h"

namespace {

cEdCommand Command(int kind, int repeat = 0, int covered = 0) {
    cEdCommand c;
    c.nCmdSet = CMDSET_CHARA;
    c.nKind = static_cast<uint8_t>(kind);
    c.params.assign(static_cast<size_t>(CmdParamCount(CMDSET_CHARA, kind)), 0);
    if (kind == CCMD_LOOP) c.params = {repeat, covered};
    return c;
}

cEdFlow FlowOf(std::vector<cEdCommand> commands) {
    cEdFlow flow;
    flow.nTrigger = 1;
    flow.nFlowId = 1;
    flow.commands = std::move(commands);
    return flow;
}

std::vector<cEdCommand> Idiom() {
    std::vector<cEdCommand> commands{Command(CCMD_LOOP, 9999, 30)};
    for (int n = 0; n <= 30; ++n) commands.push_back(Command(CCMD_WAIT));
    return commands;
}

// A loop of 2 over a loop of 2 over a wait: one loop made for each expanded, without end.
std::vector<cEdCommand> Forever() {
    return {Command(CCMD_LOOP, 2, 1), Command(CCMD_LOOP, 2, 1), Command(CCMD_WAIT)};
}

std::vector<uint8_t> PaletteBytes(const std::vector<cEdCommand>& commands, int definitions) {
    cEdPalette palette;
    palette.charas = {cEdChara()};
    for (int n = 0; n < definitions; ++n) {
        cEdChara def;
        def.nGraphic = 1;
        def.flows = {FlowOf(commands)};
        palette.charas.push_back(def);
    }
    return palette.ToFileBytes();
}

void ReadPalette(benchmark::State& state, const std::vector<uint8_t>& bytes) {
    const DataRefs unknown;
    ReadContext options;
    options.refs = &unknown;
    for (auto _ : state) {
        cEdPalette palette;
        const LoadStatus status =
            ReadDataBytes(bytes.data(), bytes.size(), "loops.cplt4", options,
                          [&](DataReader& in) { rec::ReadRecord(in, palette); });
        if (!status.Ok()) state.SkipWithError("read failed");
        benchmark::DoNotOptimize(palette.charas.data());
    }
}

void BM_ReadSixtyIdiomDefinitions(benchmark::State& state) {
    ReadPalette(state, PaletteBytes(Idiom(), 60));
}
BENCHMARK(BM_ReadSixtyIdiomDefinitions)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_ReadHundredForeverDefinitions(benchmark::State& state) {
    ReadPalette(state, PaletteBytes(Forever(), 100));
}
BENCHMARK(BM_ReadHundredForeverDefinitions)->Unit(benchmark::kMillisecond)->UseRealTime();

void MakeExpansion(benchmark::State& state, const std::vector<cEdCommand>& commands) {
    for (auto _ : state) {
        const cFlowList flows = std::vector<cEdFlow>{FlowOf(commands)};
        benchmark::DoNotOptimize(ExpansionOf(flows)->nCommands);
    }
}

void BM_MakeIdiomExpansion(benchmark::State& state) {
    MakeExpansion(state, Idiom());
}
BENCHMARK(BM_MakeIdiomExpansion)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_MakeForeverExpansion(benchmark::State& state) {
    MakeExpansion(state, Forever());
}
BENCHMARK(BM_MakeForeverExpansion)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

// Loading a large stage: 1000 x 200 blocks, a quarter of the cells filled with placed blocks,
// 1,000 placed characters (each with flows and commands) and 1,000 placed items, most of them
// inheriting from the stage palette. Target: under 50 ms on one core.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "data/stage/palette.h"
#include "data/stage/stage.h"
#include "data/stage/stage_loader.h"

namespace {

constexpr int kWidth = 1000;
constexpr int kHeight = 200;
constexpr int kCharas = 1000;
constexpr int kItems = 1000;

cEdFlow BusyFlow(uint8_t trigger) {
    cEdFlow flow;
    flow.nTrigger = trigger;
    flow.nFlowId = 1;
    flow.conds.resize(2);
    flow.keySteps.resize(2);
    flow.commands.resize(3);
    for (cEdCommand& c : flow.commands) c.nKind = CCMD_WAIT;
    return flow;
}

// A flow as a real stage's enemies carry them: several conditions and a long command list.
cEdFlow RealFlow(uint8_t trigger) {
    cEdFlow flow = BusyFlow(trigger);
    flow.conds.resize(8);
    flow.keySteps.resize(4);
    flow.commands.resize(16);
    for (cEdCommand& c : flow.commands) c.nKind = CCMD_WAIT;
    return flow;
}

cStageData LargeStage(bool realFlows = false) {
    cStageData s;
    s.nWidth = kWidth;
    s.nHeight = kHeight;
    s.strHeaderText = "bench";
    for (int i = 0; i < 8; ++i) {
        cEdBlock b;
        b.nGraphic = static_cast<int16_t>(i + 1);
        b.strName = "block";
        s.paletteBlocks.push_back(b);
        cEdChara c;
        c.nGraphic = static_cast<int16_t>(i + 1);
        c.strName = "enemy";
        c.flows = {BusyFlow(0), BusyFlow(1), BusyFlow(7)};
        s.paletteCharas.push_back(c);
        cEdItem it;
        it.nGraphic = static_cast<int16_t>(i + 1);
        it.commands.resize(2);
        for (cEdCommand& cmd : it.commands) cmd.nCmdSet = CMDSET_ITEM, cmd.nKind = ICMD_CHANGE_FLOW;
        s.paletteItems.push_back(it);
    }
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            if ((x + y) % 4 != 0) continue;
            cEdBlock b;
            b.nCellX = static_cast<int16_t>(x);
            b.nCellY = static_cast<int16_t>(y);
            b.nGraphic = 1;
            b.nInheritSource = INHERIT_STAGE;
            b.nInheritIndex = static_cast<int16_t>(2 + (x % 6));
            b.inheritFlags[2] = b.inheritFlags[6] = 1;
            s.blocks.push_back(b);
        }
    }
    for (int i = 0; i < kCharas; ++i) {
        cEdChara c;
        c.nCellX = static_cast<int16_t>(i % kWidth);
        c.nCellY = static_cast<int16_t>(i % kHeight);
        c.nGraphic = 1;
        c.nOperator = i == 0 ? 0 : 1;
        c.nInheritSource = INHERIT_STAGE;
        c.nInheritIndex = static_cast<int16_t>(2 + i % 6);
        c.inheritFlags[9] = c.inheritFlags[23] = c.inheritFlags[36] = 1;
        c.flows = {BusyFlow(2)};
        if (realFlows) c.flows = {RealFlow(0), RealFlow(1), RealFlow(2), RealFlow(7)};
        s.charas.push_back(c);
    }
    for (int i = 0; i < kItems; ++i) {
        cEdItem it;
        it.nCellX = static_cast<int16_t>((i * 7) % kWidth);
        it.nCellY = static_cast<int16_t>((i * 3) % kHeight);
        it.nInheritSource = INHERIT_STAGE;
        it.nInheritIndex = static_cast<int16_t>(2 + i % 6);
        it.inheritFlags[4] = it.inheritFlags[12] = 1;
        s.items.push_back(it);
    }
    s.backgrounds.resize(4);
    s.varNames.resize(kStageVarNames);
    return s;
}

std::vector<uint8_t> StageBytes(bool realFlows) {
    static const DataRefs unknown;
    WriteContext options;
    options.refs = &unknown;
    return LargeStage(realFlows).ToFileBytes(options);
}

const std::vector<uint8_t>& LargeStageBytes() {
    static const std::vector<uint8_t> bytes = StageBytes(false);
    return bytes;
}

// The same stage with every placed character carrying four flows of eight conditions and
// sixteen commands, as busy as a real stage's enemies.
const std::vector<uint8_t>& BusyStageBytes() {
    static const std::vector<uint8_t> bytes = StageBytes(true);
    return bytes;
}

void LoadFromMemory(benchmark::State& state, const std::vector<uint8_t>& bytes) {
    const cEdPalette common;
    DataRefs refs;
    refs.common = common.View();
    ReadContext options;
    options.refs = &refs;
    for (auto _ : state) {
        cStageData stage;
        const LoadStatus status =
            ReadDataBytes(bytes.data(), bytes.size(), "large.stg4", options,
                          [&](DataReader& in) { rec::ReadRecord(in, stage); });
        if (!status.Ok() || stage.blocks.size() != 50'000) state.SkipWithError("load failed");
        benchmark::DoNotOptimize(stage.blocks.data());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes.size()));
    state.counters["file_MB"] = static_cast<double>(bytes.size()) / 1e6;
}

void BM_StageLoadFromMemory(benchmark::State& state) {
    LoadFromMemory(state, LargeStageBytes());
}
BENCHMARK(BM_StageLoadFromMemory)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_StageLoadBusyFlows(benchmark::State& state) {
    LoadFromMemory(state, BusyStageBytes());
}
BENCHMARK(BM_StageLoadBusyFlows)->Unit(benchmark::kMillisecond)->UseRealTime();

// The whole file read as the stage loader does it, file system included.
void BM_StageLoadFromFile(benchmark::State& state) {
    const std::filesystem::path path =
        std::filesystem::temp_directory_path() / "quorvex-bench-large.stg4";
    {
        const std::vector<uint8_t>& bytes = LargeStageBytes();
        std::ofstream out(path, std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()),
                  static_cast<std::streamsize>(bytes.size()));
    }
    for (auto _ : state) {
        cStageData stage;
        if (!ReadStageFile(path.string(), stage).Ok()) state.SkipWithError("load failed");
        benchmark::DoNotOptimize(stage.charas.data());
    }
    std::filesystem::remove(path);
}
BENCHMARK(BM_StageLoadFromFile)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

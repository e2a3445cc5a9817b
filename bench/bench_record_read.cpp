// Reading behaviour records: a file of a few megabytes of flows and commands (conditions, key
// steps, movement and shot records, condition lists, nested flows), read as the stage loader
// reads the flows of its characters, in bytes per second. Writing is measured beside it.
#include <benchmark/benchmark.h>

#include <cstdlib>

#include "data/record/data_file.h"
#include "tests/data/flow_fixture.h"

namespace {

const std::vector<uint8_t>& File() {
    static const std::vector<uint8_t> bytes = datatest::FixtureFlowSet(2000).ToFileBytes();
    return bytes;
}

void BM_ReadFlowFile(benchmark::State& state) {
    const std::vector<uint8_t>& bytes = File();
    for (auto _ : state) {
        cFlowSet set;
        const LoadStatus status = ReadDataBytes(bytes.data(), bytes.size(), "bench.flw4", {},
                                                [&](DataReader& in) { rec::ReadRecord(in, set); });
        if (!status.Ok()) std::abort();
        benchmark::DoNotOptimize(set.flows.data());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                            static_cast<int64_t>(bytes.size()));
    state.counters["file_MB"] = static_cast<double>(bytes.size()) / 1e6;
}
BENCHMARK(BM_ReadFlowFile)->Unit(benchmark::kMillisecond);

void BM_WriteFlowFile(benchmark::State& state) {
    const std::vector<uint8_t>& bytes = File();
    cFlowSet set;
    ReadDataBytes(bytes.data(), bytes.size(), "bench.flw4", {},
                  [&](DataReader& in) { rec::ReadRecord(in, set); });
    for (auto _ : state) {
        std::vector<uint8_t> out = set.ToFileBytes();
        benchmark::DoNotOptimize(out.data());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                            static_cast<int64_t>(bytes.size()));
}
BENCHMARK(BM_WriteFlowFile)->Unit(benchmark::kMillisecond);

}  // namespace

// One evaluation of a typical code text, as a flow that runs every logic step evaluates it:
// target 2 µs or less (median of the repetitions).
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>

#include "engine/code/code_sandbox.h"
#include "engine/code/run_code.h"

namespace {

void RunEvery(benchmark::State& state, const std::string& text) {
    CodeSandbox world;
    world.self.vars[2] = 1;
    for (auto _ : state) {
        const CodeResult result = RunCode(text, world);
        if (!result.bOk) std::abort();
        // Keeps the variable from growing into the clamp, so every evaluation does the same work.
        world.commonVars[1] = 0;
        benchmark::DoNotOptimize(result.nValue);
    }
}

void BM_CodeIncrement(benchmark::State& state) {
    RunEvery(state, "C1 = C1 + my.v2 * 3");
}
BENCHMARK(BM_CodeIncrement)
    ->Unit(benchmark::kNanosecond)
    ->Repetitions(9)
    ->ReportAggregatesOnly(true);

void BM_CodeBracketsAndRand(benchmark::State& state) {
    RunEvery(state, "C1 = ( C1 + rand(1,6) ) * ( my.v2 + 2 ) - my.hp / 3");
}
BENCHMARK(BM_CodeBracketsAndRand)
    ->Unit(benchmark::kNanosecond)
    ->Repetitions(9)
    ->ReportAggregatesOnly(true);

}  // namespace

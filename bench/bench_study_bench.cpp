// SPDX-License-Identifier: GPL-3.0-or-later

// The one call behind the Noise and Levels window for an 8th-order design
// over the charts' 10,000 frequencies, every figure of the op-amp given:
// the share of the window's 16 ms that the studies take.
#include <benchmark/benchmark.h>

#include "bench/filled_tables.h"
#include "studies/responses/size_design.h"
#include "studies/views/bench_study.h"
#include "tests/support/design_at_1khz.h"

namespace tessaron {
namespace {

void BM_StudyBench(benchmark::State& state) {
    const TopologyKind topology{static_cast<int>(state.range(0))};
    const DesignParts design =
        sizeDesign(filledTables(), topology, testing::requestAt1kHz(), 1, Chebyshev, 8);
    const BuiltCircuit circuit{std::nullopt, topology,           design.values,
                               {},           design.frequencies, design.fc};
    OpAmpPartTexts part;
    part.figures = {"4.5n", "3", "1.7p", "100", "13", "15", "-15", "1.5", "1.5", "2", "2"};
    for (auto _ : state) {
        const BenchStudy study = studyBench(circuit, {}, part, ".");
        benchmark::DoNotOptimize(study.margins.data());
    }
    state.SetLabel(std::string(nameOf(topology)));
}
BENCHMARK(BM_StudyBench)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace tessaron

BENCHMARK_MAIN();

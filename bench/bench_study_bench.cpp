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
    const BuiltCircuit circuit{std::nullopt,       designShape(topology, design.values),
                               design.values,      {},
                               design.frequencies, design.fc};
    OpAmpPartTexts part;
    part.voltageNoise = std::string("4.5n");
    part.voltageNoiseCorner = std::string("3");
    part.currentNoise = std::string("1.7p");
    part.currentNoiseCorner = std::string("100");
    part.slewRate = std::string("13");
    part.positiveRail = std::string("15");
    part.negativeRail = std::string("-15");
    part.outputHeadroomPositive = part.outputHeadroomNegative = std::string("1.5");
    part.inputHeadroomPositive = part.inputHeadroomNegative = std::string("2");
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

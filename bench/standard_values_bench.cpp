// SPDX-License-Identifier: GPL-3.0-or-later

// The Build window's numbers for an 8th-order design: standard values, each
// part rounded alone and the best fit (also of parts compensated for a real
// op-amp), with their response (one per design
// or choice of series, on the window's thread), and the Monte Carlo band
// (off it, on every core).
#include <benchmark/benchmark.h>

#include <optional>
#include <string>
#include <vector>

#include "engine/design_parts.h"
#include "studies/as_built/part_bounds.h"
#include "studies/as_built/standard_build.h"
#include "studies/circuit/circuit_model.h"
#include "studies/circuit/compensation.h"
#include "studies/responses/cascade_response.h"
#include "studies/responses/design_biquads.h"
#include "studies/responses/size_design.h"
#include "studies/responses/tolerance_band.h"
#include "tests/support/design_at_1khz.h"

namespace tessaron {
namespace {

constexpr Extended kFc = 1000;

// Chebyshev order 8, multiple-feedback, "Fix Rx" 10 kOhm: the highest-Q
// design the window offers, four stages.
std::vector<MultipleFeedback::Stage> chebyshev8() {
    CoefficientTables tables;
    tables.Fill();
    std::vector<MultipleFeedback::Stage> stages;
    for (int i = 0; i < 4; ++i) {
        stages.push_back(
            MultipleFeedback::size(1, tables.Lookup(Chebyshev, 8, i), kFc * kTwoPi, 10000));
    }
    return stages;
}

// From the sized stages of a finished run to the curve of the standard-value
// circuit: the design in double with its 10,000 frequencies, every part
// rounded, the stage figures and the response.
void BM_StandardValuesAndResponse(benchmark::State& state) {
    const auto stages = chebyshev8();
    for (auto _ : state) {
        const DesignParts design = designParts<MultipleFeedback>(kFc, std::span(stages));
        const StandardBuild build = chooseStandardValues(design, {Series::E24, Series::E12});
        const CascadeResponse response = cascadeResponse(
            cascadeBiquads(design.topology, build.chosenValues), design.frequencies);
        benchmark::DoNotOptimize(response.curves.gainDb.data());
    }
}
BENCHMARK(BM_StandardValuesAndResponse)->Unit(benchmark::kMillisecond);

// The best fit of every stage of an 8th-order Chebyshev design, "Fix Rx"
// 10 kOhm ("Fix L" 10 mH), E24 resistors and E12 capacitors, within the
// tab's default bounds, per topology: every capacitor pair of the bounds
// searched. The Build window follows a change within a frame if the active
// tabs' take 10 ms at most.
void BM_BestFit(benchmark::State& state) {
    CoefficientTables tables;
    tables.Fill();
    const TopologyKind topology{static_cast<int>(state.range(0))};
    const DesignParts design =
        sizeDesign(tables, topology, testing::requestAt1kHz(), 1, Chebyshev, 8);
    const FitAim aim{
        partsFixedBy(topology, 1, design.stageCount()), {}, defaultBounds(topology), {}};
    for (auto _ : state) {
        const StandardBuild build =
            chooseStandardValues(design, {Series::E24, Series::E12}, Rounding::BestFit, aim);
        benchmark::DoNotOptimize(build.chosenValues.data());
    }
    state.SetLabel(std::string(nameOf(topology)));
}
BENCHMARK(BM_BestFit)
    ->DenseRange(0, static_cast<int>(Topologies::size) - 1)
    ->Unit(benchmark::kMillisecond);

// The same, compensated first for a 1 MHz, 100 dB op-amp with 5 pF inputs,
// the fit judged with that op-amp, as the Build window does when "Real",
// "Compensate" and "Best fit" are chosen: each pair of capacitors asks the
// circuit model's pole search twice, and the values that can win once each.
// 16 ms at most.
void BM_BestFitCompensated(benchmark::State& state) {
    CoefficientTables tables;
    tables.Fill();
    const TopologyKind topology{static_cast<int>(state.range(0))};
    const DesignParts design =
        sizeDesign(tables, topology, testing::requestAt1kHz(), 1, Chebyshev, 8);
    const OpAmpModel opAmp{OpAmpKind::Real, 1e6, kDefaultDcGainDb, 5};
    const std::optional<Compensation> compensation = compensateDesign(design, 1, opAmp);
    const FitAim aim{
        partsFixedBy(topology, 1, design.stageCount()), opAmp, defaultBounds(topology), {}};
    for (auto _ : state) {
        const StandardBuild build =
            chooseStandardValues(compensatedDesign(design, compensation.value()),
                                 {Series::E24, Series::E12}, Rounding::BestFit, aim);
        benchmark::DoNotOptimize(build.chosenValues.data());
    }
    state.SetLabel(std::string(nameOf(topology)));
}
BENCHMARK(BM_BestFitCompensated)->DenseRange(0, 1)->Unit(benchmark::kMillisecond);

// 500 trials x 10,000 points x order 8 with 1 and 2 threads.
void BM_ToleranceBand(benchmark::State& state) {
    const auto stages = chebyshev8();
    const DesignParts design = designParts<MultipleFeedback>(kFc, std::span(stages));
    const StandardBuild build = chooseStandardValues(design, {Series::E24, Series::E12});
    const BandCircuit circuit = bandCircuit(design.topology, build, {0.01, 0.05});
    BandOptions options;
    options.threads = static_cast<int>(state.range(0));
    for (auto _ : state) {
        const ToleranceBand band = toleranceBand(circuit, design.frequencies, options);
        benchmark::DoNotOptimize(band.gainLowDb.data());
    }
    state.counters["trials_per_second"] = benchmark::Counter(
        static_cast<double>(state.iterations()) * options.trials, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_ToleranceBand)->Arg(1)->Arg(2)->UseRealTime()->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace tessaron

BENCHMARK_MAIN();

// SPDX-License-Identifier: GPL-3.0-or-later

// The Build window after a change: everything it shows for an 8th-order
// Chebyshev design, with the ideal op-amp, a real one (each stage's minimum
// GBW, exact and standard), the real one compensated for, and the passive
// sections connected; and beside it the cheap check that enables "Save SPICE
// Netlist…" against writing the netlist.
#include <benchmark/benchmark.h>

#include "bench/filled_tables.h"
#include "studies/responses/size_design.h"
#include "studies/views/build_study.h"
#include "tests/support/design_at_1khz.h"

namespace tessaron {
namespace {

enum class Circuit { Ideal, Real, Compensated, Connected };

DesignParts chebyshev8(TopologyKind topology) {
    return sizeDesign(filledTables(), topology, testing::requestAt1kHz(),
                      topology == kindOf<Passive> ? 2 : 1, Chebyshev, 8);
}

CircuitDocument circuitOf(Circuit circuit) {
    CircuitDocument c = CircuitDocument::defaults();
    c.asBuilt = circuit != Circuit::Ideal;
    c.compensate = circuit == Circuit::Compensated;
    c.opAmp.gbw = "10 MHz";
    c.sourceResistance = "600";
    c.loadResistance = "10k";
    return c;
}

void BM_BuildStudy(benchmark::State& state, TopologyKind topology, Circuit circuit) {
    const DesignParts parts = chebyshev8(topology);
    const CircuitDocument texts = circuitOf(circuit);
    for (auto _ : state) {
        BuildStudy study = studyBuild(parts, 1, BuildChoices{}, texts, ".");
        benchmark::DoNotOptimize(study.rows.data());
    }
}
BENCHMARK_CAPTURE(BM_BuildStudy, MultiFeedbackIdeal, kindOf<MultipleFeedback>, Circuit::Ideal)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_BuildStudy, MultiFeedbackReal, kindOf<MultipleFeedback>, Circuit::Real)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_BuildStudy, MultiFeedbackCompensated, kindOf<MultipleFeedback>,
                  Circuit::Compensated)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_BuildStudy, PassiveConnected, kindOf<Passive>, Circuit::Connected)
    ->Unit(benchmark::kMillisecond);

void BM_NetlistCheck(benchmark::State& state) {
    const DesignParts parts = chebyshev8(kindOf<MultipleFeedback>);
    const BuiltDesign built = buildDesign(parts, 1, BuildChoices{}, circuitOf(Circuit::Real), ".");
    for (auto _ : state) {
        benchmark::DoNotOptimize(netlistProblem(parts, built));
    }
}
BENCHMARK(BM_NetlistCheck)->Unit(benchmark::kMicrosecond);

void BM_NetlistWritten(benchmark::State& state) {
    const DesignParts parts = chebyshev8(kindOf<MultipleFeedback>);
    const BuiltDesign built = buildDesign(parts, 1, BuildChoices{}, circuitOf(Circuit::Real), ".");
    for (auto _ : state) {
        benchmark::DoNotOptimize(builtNetlist(parts, built));
    }
}
BENCHMARK(BM_NetlistWritten)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace tessaron

BENCHMARK_MAIN();

// SPDX-License-Identifier: GPL-3.0-or-later

// The Build window after a change: everything it shows for an 8th-order
// Chebyshev design, with the ideal op-amp, a real one (each stage's minimum
// GBW, exact and standard), the real one compensated for, and the passive
// sections connected; and beside it the cheap check that enables "Save SPICE
// Netlist…" against writing the netlist; and the tolerance band of a design
// path's parts at E96 with the window's trials, notch stages or a ladder, as
// the window runs it in the background.
#include <benchmark/benchmark.h>

#include "bench/filled_tables.h"
#include "studies/circuit/compensation.h"
#include "studies/responses/size_design.h"
#include "studies/views/build_study.h"
#include "studies/views/path_circuit.h"
#include "tests/support/design_at_1khz.h"
#include "tests/support/path_texts.h"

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

void BM_PathBand(benchmark::State& state, const char* order, const char* circuit,
                 TopologyKind tab) {
    const DesignPathTexts texts =
        testing::changedPath({{&DesignPathTexts::family, "elliptic"},
                              {&DesignPathTexts::order, order},
                              {&DesignPathTexts::passiveCircuit, circuit}});
    const SeriesChoice e96{Series::E96, Series::E96};
    const DesignPathStudy path =
        studyDesignPath(texts, tab, 1, testing::tabFields("20000", "10000", "1e-3"), ".", e96);
    BuildChoices choices;
    choices.series = e96;
    const BuildStudy build = studyPathBuild(path, choices, {{}, CircuitModel{}, "", false}, ".");
    if (!build.curves) {
        state.SkipWithError(build.status.c_str());
        return;
    }
    state.counters["trials"] = build.curves->bandOptions.trials;
    state.counters["points"] = static_cast<double>(build.frequencies.size());
    for (auto _ : state) {
        const ToleranceBand band =
            toleranceBand(build.curves->band, build.frequencies, build.curves->bandOptions);
        benchmark::DoNotOptimize(band.gainLowDb.data());
    }
}
BENCHMARK_CAPTURE(BM_PathBand, NotchStagesOrder12, "12", "sections", kindOf<SallenKey>)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_PathBand, LadderOrder11, "11", "ladder-pi", kindOf<Passive>)
    ->Unit(benchmark::kMillisecond);

// Compensating every stage of an order-12 elliptic path at 1 kHz (six notch
// stages, the last of Q 227) for a 10 MHz op-amp: what "Compensate" adds to
// each study of it.
void BM_PathCompensated(benchmark::State& state) {
    const DesignPathTexts texts = testing::changedPath(
        {{&DesignPathTexts::family, "elliptic"}, {&DesignPathTexts::order, "12"}});
    const DesignPathStudy path = studyDesignPath(texts, kindOf<SallenKey>, 1,
                                                 testing::tabFields("1000", "10000", "1e-3"), ".");
    CircuitModel model;
    model.opAmp = {OpAmpKind::Real, 10e6, kDefaultDcGainDb, 5};
    const PathCircuit& circuit = path.circuit.value();
    for (auto _ : state) {
        const auto c = compensateCascade(circuit.shape, circuit.values, circuit.method, model,
                                         path.frequencies);
        if (!c || !c->complete()) {
            state.SkipWithError("not every stage is compensated");
            return;
        }
        benchmark::DoNotOptimize(c->values.data());
    }
}
BENCHMARK(BM_PathCompensated)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace tessaron

BENCHMARK_MAIN();

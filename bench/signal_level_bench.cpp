// SPDX-License-Identifier: GPL-3.0-or-later

// The signal level at every node of an 8th-order design over the charts'
// 10,000 frequencies, with every op-amp's swing, common-mode and slew
// checks: what a window showing them computes on each change.
#include <benchmark/benchmark.h>

#include "bench/filled_tables.h"
#include "engine/design_parts.h"
#include "studies/responses/size_design.h"
#include "studies/signals/signal_level.h"
#include "tests/support/design_at_1khz.h"

namespace tessaron {
namespace {

// Chebyshev order 8, "Fix Rx" (L on the passive tab) at 1 kHz, of the
// topology state.range(0); the ideal op-amp (range(1) 0) or a real one of
// 10 MHz with 5 pF inputs, the passive sections loading each other.
void BM_SignalLevels(benchmark::State& state) {
    const TopologyKind topology{static_cast<int>(state.range(0))};
    const DesignParts design =
        sizeDesign(filledTables(), topology, testing::requestAt1kHz(), 1, Chebyshev, 8);
    CircuitModel model;
    model.loadedSections = true;
    if (state.range(1) == 1) {
        model.opAmp = {OpAmpKind::Real, 10e6, kDefaultDcGainDb, 5};
    }
    const OpAmpSwing swing{0.5e6, 5, 0, 0.1, 0.1, 1.5, 0};
    const SignalLevelRequest request{designShape(topology, design.values),
                                     design.values,
                                     model,
                                     swing,
                                     1,
                                     design.frequencies,
                                     10e-6};
    if (design.frequencies.size() != 10000) {
        state.SkipWithError("the charts do not have 10,000 frequencies");
    }
    for (auto _ : state) {
        const SignalLevelStudy study = studySignalLevels(request);
        benchmark::DoNotOptimize(study.nodes.data());
    }
    state.SetLabel(std::string(nameOf(topology)) + (state.range(1) == 1 ? ", real op-amp" : ""));
}
BENCHMARK(BM_SignalLevels)
    ->Args({0, 0})
    ->Args({0, 1})
    ->Args({1, 0})
    ->Args({1, 1})
    ->Args({2, 0})
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace tessaron

BENCHMARK_MAIN();

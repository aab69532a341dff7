// SPDX-License-Identifier: GPL-3.0-or-later

// The noise of an order-8 design as built over the charts' 10,000
// frequencies, with every source's share of the sum over the band: what a
// noise view would compute on each change.
#include <benchmark/benchmark.h>

#include "bench/filled_tables.h"
#include "engine/design_parts.h"
#include "studies/responses/size_design.h"
#include "studies/signals/noise_study.h"
#include "tests/support/design_at_1khz.h"

namespace tessaron {
namespace {

// Chebyshev order 8, "Fix Rx" (L on the passive tab) at 1 kHz, loaded as
// built, with a real op-amp whose en and in both rise below their corners:
// every source there is.
void BM_NoiseOfOrderEight(benchmark::State& state, TopologyKind topology) {
    const DesignParts design =
        sizeDesign(filledTables(), topology, testing::requestAt1kHz(), 1, Chebyshev, 8);
    NoiseRequest request;
    request.shape = designShape(design.topology, design.values);
    request.values = design.values;
    request.model.loadedSections = true;
    request.model.opAmp = {OpAmpKind::Real, 10e6, kDefaultDcGainDb, 5};
    request.model.termination = {50, 4700};
    request.opAmpNoise = {8e-9, 100, 2e-12, 300};
    request.frequencies = design.frequencies;
    request.cutoffHz = design.fc;
    for (auto _ : state) {
        const NoiseStudy study = studyNoise(request);
        benchmark::DoNotOptimize(study.outputDensity.data());
        benchmark::DoNotOptimize(study.shares.data());
    }
}
BENCHMARK_CAPTURE(BM_NoiseOfOrderEight, multiple_feedback, kindOf<MultipleFeedback>)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_NoiseOfOrderEight, sallen_key, kindOf<SallenKey>)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_NoiseOfOrderEight, passive, kindOf<Passive>)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace tessaron

BENCHMARK_MAIN();

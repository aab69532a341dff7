// SPDX-License-Identifier: GPL-3.0-or-later

// A doubly terminated ladder of order 12 synthesised from its prototype (the
// prototype made beforehand): Butterworth between equal terminations, Bessel
// into twice the source, Chebyshev 0.5 dB into the ratio its even order needs
// with a shunt capacitor first, and an elliptic of order 11 (the highest odd
// order, whose zeros are made by zero shifting) between equal terminations.
#include <benchmark/benchmark.h>

#include <variant>

#include "engine/all_pole_prototypes.h"
#include "engine/ladder_synthesis.h"
#include "engine/zeroed_prototypes.h"
#include "mathlib/math_lib.h"

namespace tessaron {
namespace {

void BM_Ladder(benchmark::State& state, ResponseFamily family, int order, Extended ratio,
               LadderForm form) {
    TMathLib mathLib(nullptr);
    mathLib.FinishLoading();
    const PrototypeRequest request{
        family, order, 0.5L, 60, BesselNormalisation::Magnitude, CutoffPoint::PassBandEdge};
    const bool zeroed =
        family == ResponseFamily::Elliptic || family == ResponseFamily::InverseChebyshev;
    const auto made = zeroed ? zeroedPrototype(request) : allPolePrototype(request);
    const auto* prototype = std::get_if<Prototype>(&made);
    if (prototype == nullptr ||
        !std::holds_alternative<Ladder>(synthesiseLadder(*prototype, {ratio, form}))) {
        state.SkipWithError("the ladder is not built");
        return;
    }
    for (auto _ : state) {
        auto ladder = synthesiseLadder(*prototype, {ratio, form});
        benchmark::DoNotOptimize(ladder);
    }
}
BENCHMARK_CAPTURE(BM_Ladder, Butterworth12, ResponseFamily::Butterworth, 12, 1,
                  LadderForm::SeriesFirst)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_Ladder, Bessel12, ResponseFamily::Bessel, 12, 2, LadderForm::SeriesFirst)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_Ladder, Chebyshev12, ResponseFamily::Chebyshev, 12, 0.25L,
                  LadderForm::ShuntFirst)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_Ladder, Elliptic11, ResponseFamily::Elliptic, 11, 1, LadderForm::SeriesFirst)
    ->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace tessaron

BENCHMARK_MAIN();

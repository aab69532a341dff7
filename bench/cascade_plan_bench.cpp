// SPDX-License-Identifier: GPL-3.0-or-later

// The plan of an order-12 cascade with its gain of 10 split for headroom
// (every partial cascade's exact peak, six root findings of degree up to 11),
// one per all-pole family (Chebyshev 0.5 dB at -3 dB, Bessel at -3 dB), as
// the program computes it with its control word loaded; beside it the same
// plan with the gain split equally, which finds no peak, so that the
// difference is the headroom's own cost.
#include <benchmark/benchmark.h>

#include <array>

#include "engine/cascade_plan.h"
#include "mathlib/math_lib.h"

namespace tessaron {
namespace {

constexpr std::array kFamilies{ResponseFamily::Butterworth, ResponseFamily::Chebyshev,
                               ResponseFamily::Bessel, ResponseFamily::Legendre,
                               ResponseFamily::LinkwitzRiley};
constexpr std::array kNames{"Butterworth", "Chebyshev", "Bessel", "Legendre", "Linkwitz-Riley"};

struct LoadedControlWord {
    LoadedControlWord() : math(nullptr) { math.FinishLoading(); }
    TMathLib math;
};

void planOrderTwelve(benchmark::State& state, GainSplit split) {
    static LoadedControlWord program;
    const auto family = static_cast<std::size_t>(state.range(0));
    CascadeRequest request{{kFamilies[family], 12}, 10, split};
    for (auto _ : state) {
        auto plan = cascadePlan(request);
        benchmark::DoNotOptimize(plan);
    }
    state.SetLabel(kNames[family]);
}

void BM_HeadroomPlan(benchmark::State& state) {
    planOrderTwelve(state, GainSplit::ForHeadroom);
}
BENCHMARK(BM_HeadroomPlan)->DenseRange(0, kFamilies.size() - 1)->Unit(benchmark::kMicrosecond);

void BM_EqualPlan(benchmark::State& state) {
    planOrderTwelve(state, GainSplit::Equal);
}
BENCHMARK(BM_EqualPlan)->DenseRange(0, kFamilies.size() - 1)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace tessaron

BENCHMARK_MAIN();

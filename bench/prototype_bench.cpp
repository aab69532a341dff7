// SPDX-License-Identifier: GPL-3.0-or-later

// The all-pole prototypes of the design path at their highest order, 12, one
// per family (Chebyshev 0.5 dB at -3 dB, Bessel at -3 dB), as the program
// computes them with its control word loaded; and the lowest order of each
// that meets fp 1 kHz, Ap 1 dB, fs 8 kHz, As 60 dB.
#include <benchmark/benchmark.h>

#include <array>

#include "engine/all_pole_prototypes.h"
#include "mathlib/math_lib.h"
#include "studies/requirements/lowest_order.h"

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

void BM_AllPolePrototype(benchmark::State& state) {
    static LoadedControlWord program;
    const auto family = static_cast<std::size_t>(state.range(0));
    const PrototypeRequest request{kFamilies[family], 12};
    for (auto _ : state) {
        auto prototype = allPolePrototype(request);
        benchmark::DoNotOptimize(prototype);
    }
    state.SetLabel(kNames[family]);
}
BENCHMARK(BM_AllPolePrototype)->DenseRange(0, kFamilies.size() - 1)->Unit(benchmark::kMicrosecond);

void BM_LowestOrder(benchmark::State& state) {
    static LoadedControlWord program;
    const auto family = static_cast<std::size_t>(state.range(0));
    const Requirements requirements{1000, 1, 8000, 60, {}, {}};
    for (auto _ : state) {
        auto lowest = lowestOrder(requirements, {kFamilies[family]});
        benchmark::DoNotOptimize(lowest);
    }
    state.SetLabel(kNames[family]);
}
BENCHMARK(BM_LowestOrder)->DenseRange(0, kFamilies.size() - 1)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace tessaron

BENCHMARK_MAIN();

// SPDX-License-Identifier: GPL-3.0-or-later

// The prototypes with zeros at the highest order the design path builds, 12:
// elliptic (Jacobi's functions at seven points, the degree equation and the
// inverse for the poles' offset) and inverse Chebyshev (closed forms), each
// with w = 1 at the pass band's edge and at -3 dB.
#include <benchmark/benchmark.h>

#include "engine/zeroed_prototypes.h"
#include "mathlib/math_lib.h"

namespace tessaron {
namespace {

void BM_ZeroedPrototype(benchmark::State& state, ResponseFamily family, CutoffPoint cutoff) {
    TMathLib mathLib(nullptr);
    mathLib.FinishLoading();
    const PrototypeRequest request{family, 12, 0.1L, 80, BesselNormalisation::Magnitude, cutoff};
    for (auto _ : state) {
        auto prototype = zeroedPrototype(request);
        benchmark::DoNotOptimize(prototype);
    }
}
BENCHMARK_CAPTURE(BM_ZeroedPrototype, Elliptic12, ResponseFamily::Elliptic,
                  CutoffPoint::PassBandEdge)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_ZeroedPrototype, Elliptic12MinusThreeDb, ResponseFamily::Elliptic,
                  CutoffPoint::MinusThreeDb)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_ZeroedPrototype, InverseChebyshev12, ResponseFamily::InverseChebyshev,
                  CutoffPoint::PassBandEdge)
    ->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace tessaron

BENCHMARK_MAIN();

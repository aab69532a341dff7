// SPDX-License-Identifier: GPL-3.0-or-later

// The run of a design-path cascade without a window: an order-12 Chebyshev
// 0.5 dB filter on the Sallen-Key tab with a gain of 10 split for headroom,
// and its order-11 sibling with a first-order stage, planned, sized and swept
// over the tab's 10,000 frequencies. Beside them, the sweep alone, and the
// yardstick: the same stages' sweep over the same points written as a bare
// extended-precision loop on the same x87 instructions, without the component,
// events or fault checks (and plainX87Sweep, every "Calc" benchmark's).
#include <benchmark/benchmark.h>

#include <variant>
#include <vector>

#include "bench/plain_x87_sweep.h"
#include "engine/cascade_run.h"
#include "engine/sallen_key.h"
#include "mathlib/x87_instructions.h"

namespace tessaron {
namespace {

constexpr Extended kFc = 1000;

struct StoringSeries : PlotSeries {
    std::vector<PlotPoint> points;
    void doClear() override { points.clear(); }
    void doSetPoints(std::vector<PlotPoint> p) override { points = std::move(p); }
};

struct LoadedControlWord {
    LoadedControlWord() : math(nullptr) { math.FinishLoading(); }
    TMathLib math;
};

CascadeRequest chebyshev(int order) {
    CascadeRequest request{{ResponseFamily::Chebyshev, order}, 10, GainSplit::ForHeadroom};
    request.stageGains = GainRange::AtLeastOne;
    return request;
}

std::vector<SizedStage> sized(const CascadeRequest& request) {
    const auto plan = cascadePlan(request);
    const auto stages = sizeCascade(kindOf<SallenKey>, std::get<CascadePlan>(plan), 1, kFc, 10000);
    return std::get<std::vector<SizedStage>>(stages);
}

void BM_PlannedRun(benchmark::State& state) {
    static LoadedControlWord program;
    const CascadeRequest request = chebyshev(static_cast<int>(state.range(0)));
    StoringSeries gain;
    StoringSeries phase;
    for (auto _ : state) {
        const auto plan = cascadePlan(request);
        const auto stages =
            sizeCascade(kindOf<SallenKey>, std::get<CascadePlan>(plan), 1, kFc, 10000);
        sweepSizedCascade(program.math, kFc, std::get<std::vector<SizedStage>>(stages),
                          {gain, phase});
        benchmark::DoNotOptimize(gain.points.data());
    }
}
BENCHMARK(BM_PlannedRun)->Arg(12)->Arg(11)->Unit(benchmark::kMillisecond);

void BM_SizedSweep(benchmark::State& state) {
    static LoadedControlWord program;
    const std::vector<SizedStage> stages = sized(chebyshev(static_cast<int>(state.range(0))));
    StoringSeries gain;
    StoringSeries phase;
    for (auto _ : state) {
        sweepSizedCascade(program.math, kFc, stages, {gain, phase});
        benchmark::DoNotOptimize(gain.points.data());
    }
}
BENCHMARK(BM_SizedSweep)->Arg(12)->Arg(11)->Unit(benchmark::kMillisecond);

// The same stages' sweep as a bare loop: K / (s^2 + b1 s + b0) and
// K / (s + a0) with s = j w, as the stage responses compute them.
void BM_BareX87CascadeSweep(benchmark::State& state) {
    const std::vector<SizedStage> stages = sized(chebyshev(static_cast<int>(state.range(0))));
    std::vector<BiquadCoefficients> pairs;
    std::vector<FirstOrderCoefficients> poles;
    for (const SizedStage& stage : stages) {
        if (const auto* pair = std::get_if<BiquadCoefficients>(&stage.response)) {
            pairs.push_back(*pair);
        } else {
            poles.push_back(std::get<FirstOrderCoefficients>(stage.response));
        }
    }
    std::vector<PlotPoint> gain(10000), phase(10000);
    for (auto _ : state) {
        for (int p = 0; p < 10000; ++p) {
            const long double f = 10 + 9 * p, w = f * kTwoPi;
            long double hr = 1, hi = 0;
            for (const FirstOrderCoefficients& c : poles) {
                const long double d = c.a0 * c.a0 + w * w;
                const long double sr = (c.K * c.a0) / d;
                const long double si = (0 - c.K * w) / d;
                const long double nr = hr * sr - hi * si;
                hi = hi * sr + hr * si;
                hr = nr;
            }
            for (const BiquadCoefficients& c : pairs) {
                const long double s2r = 0 * 0 - w * w, s2i = w * 0 + 0 * w;
                const long double tr = (0 * c.b1 - w * 0) + s2r + c.b0;
                const long double ti = (w * c.b1 + 0 * 0) + s2i + 0;
                const long double d = tr * tr + ti * ti;
                const long double sr = (c.K * tr + 0 * ti) / d;
                const long double si = (0 * tr - c.K * ti) / d;
                const long double nr = hr * sr - hi * si;
                hi = hi * sr + hr * si;
                hr = nr;
            }
            storeX87Point(f, hr, hi, gain[static_cast<std::size_t>(p)],
                          phase[static_cast<std::size_t>(p)]);
        }
        benchmark::DoNotOptimize(gain.data());
        benchmark::DoNotOptimize(phase.data());
    }
}
BENCHMARK(BM_BareX87CascadeSweep)->Arg(12)->Arg(11)->Unit(benchmark::kMillisecond);

void BM_PlainX87Sweep(benchmark::State& state) {
    plainX87Sweep(state);
}
BENCHMARK(BM_PlainX87Sweep)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace tessaron

BENCHMARK_MAIN();

// SPDX-License-Identifier: GPL-3.0-or-later

#include "engine/cascade_run.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <string>
#include <variant>
#include <vector>

#include "analysis/frequency_grid.h"
#include "engine/first_order_stages.h"
#include "engine/low_pass_notch.h"
#include "engine/multiple_feedback.h"
#include "engine/sallen_key.h"
#include "fakes.h"
#include "mathlib/fp_guard.h"

namespace tessaron {
namespace {

using testing::StoredSeries;
using Family = ResponseFamily;
using Scalar = std::complex<Extended>;

// The cutoff in Hz, used for sizing, sweeping and for the expected response's x = j f / fc.
constexpr Extended kFc = 1000;

// The response a sweep point must show, apart from the sweep's formulas:
// gain in dB and phase in degrees of `h`.
struct Expected {
    Extended gainDb;
    Extended phaseDeg;
};

// Gain in dB from |h| and phase in degrees from arg(h), within (-180, 180]. For example, h = -1
// gives 0 dB and 180 degrees.
Expected expectedOf(Scalar h) {
    return {20 * std::log10(std::abs(h)), std::arg(h) * 180 / kPi};
}

// The prototype's poles moved to fc, times the gain and the cascade's sign:
// G prod(-p / (s / wc - p)) over every pole and its conjugate, at s = j f.
Scalar plannedAt(const CascadePlan& plan, Extended gain, bool inverts, Extended f) {
    // The frequency normalised to the cutoff; at f = kFc, x = j.
    const Scalar x{0, f / kFc};
    Scalar h = inverts ? -gain : gain;
    // Each complex pole is stored once and its conjugate is added below; a real pole is used once.
    // For a lone pole at -1 with G = 1, h(j) = 1 / (1 + j), which is -3.01 dB at -45 degrees.
    for (const Scalar& p : plan.prototype.poles) {
        h *= -p / (x - p);
        // A real pole is its own conjugate, so multiplying by it again would square that factor.
        if (p.imag() != 0) {
            h *= -std::conj(p) / (x - std::conj(p));
        }
    }
    return h;
}

// Holds each swept point to `expected` at its frequency: the gain to 4e-16
// of its size in dB (at least of 1 dB), the phase to 4e-16 of a half turn. The
// exact path is off by some 1e-18; what is left is the plotted double's own
// rounding, 1.1e-16 at most.
template <class ExpectedAt>
void expectSweep(const StoredSeries& gain, const StoredSeries& phase, ExpectedAt expectedAt) {
    // Both series must hold one point per plotted frequency, at exactly those x values, before any
    // y is compared.
    const std::vector<double> frequencies = plottedFrequencies(kFc);
    ASSERT_EQ(gain.points.size(), frequencies.size());
    ASSERT_EQ(phase.points.size(), frequencies.size());
    Extended worstGain = 0;
    Extended worstPhase = 0;
    for (std::size_t k = 0; k < frequencies.size(); ++k) {
        ASSERT_EQ(gain.points[k].x, frequencies[k]);
        ASSERT_EQ(phase.points[k].x, frequencies[k]);
        const Expected e = expectedAt(static_cast<Extended>(frequencies[k]));
        // Dividing by at least 1 keeps gains near 0 dB held to an absolute error in dB rather than
        // a growing relative one.
        const Extended gainError =
            std::fabs(gain.points[k].y - e.gainDb) / std::max(std::fabs(e.gainDb), Extended(1));
        // Across the cut at +-180 degrees the same phase has either sign.
        Extended phaseError = std::fabs(phase.points[k].y - e.phaseDeg);
        // A stored 179.9 against an expected -179.9 differs by 359.8; the 360 wrap leaves 0.2, or
        // 0.2 / 180 of a half turn.
        phaseError = std::min(phaseError, std::fabs(phaseError - 360)) / 180;
        worstGain = std::max(worstGain, gainError);
        worstPhase = std::max(worstPhase, phaseError);
    }
    EXPECT_LE(worstGain, 4e-16L);
    EXPECT_LE(worstPhase, 4e-16L);
}

struct SweepCase {
    const char* name;
    TopologyKind tab;
    CascadeRequest request;
    int method;
    Extended given;
};

// Total gain 1 and an equal split unless asked otherwise.
CascadeRequest asked(Family family, int order, Extended gain = 1,
                     GainSplit split = GainSplit::Equal) {
    return {{family, order}, gain, split};
}

CascadeRequest chebyshevAtEdge(int order, Extended rippleDb, Extended gain, GainSplit split) {
    CascadeRequest r = asked(Family::Chebyshev, order, gain, split);
    r.prototype.passRippleDb = rippleDb;
    r.prototype.cutoff = CutoffPoint::PassBandEdge;
    return r;
}

CascadeRequest fewestOpAmps(Family family, int order) {
    CascadeRequest r = asked(family, order);
    r.fewestOpAmps = true;
    return r;
}

// The whole gain goes in the last stage, with the Bessel normalisation set by `normalisation`.
CascadeRequest besselBy(BesselNormalisation normalisation, int order, Extended gain) {
    CascadeRequest r = asked(Family::Bessel, order, gain, GainSplit::AllInLast);
    r.prototype.bessel = normalisation;
    return r;
}

CascadeRequest onSallenKey(CascadeRequest r) {
    r.stageGains = GainRange::AtLeastOne;
    return r;
}

CascadeRequest onPassive(CascadeRequest r) {
    r.stageGains = GainRange::AtMostOne;
    return r;
}

const TopologyKind kMfb = kindOf<MultipleFeedback>;
const TopologyKind kSk = kindOf<SallenKey>;
const TopologyKind kPassive = kindOf<Passive>;

// The given value goes to the part the method fixes. Method 1 takes values such as 10000, 4700 or
// 22000, and method 2 values such as 1e-8. The passive cases give 0.1 and 1e-7.
const SweepCase kSweepCases[] = {
    {"SK Butterworth 1", kSk, onSallenKey(asked(Family::Butterworth, 1)), 1, 10000},
    {"SK Butterworth 1, gain 3", kSk, onSallenKey(asked(Family::Butterworth, 1, 3)), 2, 1e-8L},
    {"SK Butterworth 3, one op-amp", kSk, onSallenKey(fewestOpAmps(Family::Butterworth, 3)), 2,
     1e-8L},
    {"SK Bessel 5, one op-amp", kSk, onSallenKey(fewestOpAmps(Family::Bessel, 5)), 2, 1e-8L},
    {"SK Chebyshev 0.5 dB 12, gain 10 for headroom", kSk,
     onSallenKey(chebyshevAtEdge(12, 0.5L, 10, GainSplit::ForHeadroom)), 1, 10000},
    {"SK Chebyshev 1 dB 11, gain 10 equal", kSk,
     onSallenKey(chebyshevAtEdge(11, 1, 10, GainSplit::Equal)), 2, 1e-8L},
    {"SK Legendre 8, gain 4 first", kSk,
     onSallenKey(asked(Family::Legendre, 8, 4, GainSplit::AllInFirst)), 1, 4700},
    {"MFB Butterworth 1", kMfb, asked(Family::Butterworth, 1), 1, 10000},
    {"MFB Butterworth 2", kMfb, asked(Family::Butterworth, 2), 2, 1e-8L},
    {"MFB Bessel 7 by phase, gain 0.5", kMfb, besselBy(BesselNormalisation::Phase, 7, 0.5L), 1,
     10000},
    {"MFB Chebyshev 3 dB 9, gain 20 for headroom", kMfb,
     chebyshevAtEdge(9, 3, 20, GainSplit::ForHeadroom), 2, 1e-9L},
    {"MFB Linkwitz-Riley 12", kMfb, asked(Family::LinkwitzRiley, 12), 1, 22000},
    {"passive Butterworth 4 by L", kPassive, onPassive(asked(Family::Butterworth, 4)), 1, 0.1L},
    {"passive Chebyshev 0.1 dB 7 by C", kPassive,
     onPassive(chebyshevAtEdge(7, 0.1L, 1, GainSplit::Equal)), 2, 1e-7L},
    {"passive Bessel 10 by C", kPassive, onPassive(asked(Family::Bessel, 10)), 2, 1e-8L},
};

struct Sized {
    CascadePlan plan;
    std::vector<SizedStage> stages;
};

// On a refusal it records the finding's message and returns an empty Sized, so the caller's
// non-empty assertion stops the test.
Sized sized(const SweepCase& c) {
    auto plan = cascadePlan(c.request);
    if (const auto* refusal = std::get_if<Finding>(&plan)) {
        ADD_FAILURE() << refusal->message;
        return {};
    }
    auto stages = sizeCascade(c.tab, std::get<CascadePlan>(plan), c.method, kFc, c.given);
    if (const auto* refusal = std::get_if<Finding>(&stages)) {
        ADD_FAILURE() << refusal->message;
        return {};
    }
    return {std::get<CascadePlan>(plan), std::get<std::vector<SizedStage>>(stages)};
}

TEST(SizedCascadeSweep, IsThePlannedPrototypeAtTheCutoff) {
    TMathLib math{nullptr};
    for (const SweepCase& c : kSweepCases) {
        SCOPED_TRACE(c.name);
        const Sized design = sized(c);
        // An ASSERT returns from the test, so the later cases are not run either.
        ASSERT_FALSE(design.stages.empty());
        StoredSeries gain;
        StoredSeries phase;
        sweepSizedCascade(math, kFc, design.stages, {gain, phase});
        // Every stage of the multiple-feedback tab inverts.
        const bool inverts = c.tab == kMfb && design.stages.size() % 2 == 1;
        fp::Guard guard;
        expectSweep(gain, phase, [&](Extended f) {
            // The expectation uses the request's total gain, so the split across stages must
            // multiply back to it.
            return expectedOf(plannedAt(design.plan, c.request.gain, inverts, f));
        });
    }
}

// No plan gives a section zeros yet: a notch stage sized by hand, after a real
// pole, is swept by its own formula.
TEST(SizedCascadeSweep, EvaluatesANotchStageByItsZeros) {
    // Fields are order, frequency, quality and zero frequency: a real pole at 0.8 and a pair at
    // 1.1 with Q 4 and zeros at 1.6, all on the cutoff's scale.
    const PrototypeSection pole{1, 0.8L, 0, 0};
    const PrototypeSection notched{2, 1.1L, 4, 1.6L};
    const Extended omega = kFc * kTwoPi;
    TMathLib math{nullptr};
    std::vector<SizedStage> stages;
    {
        fp::Guard guard;
        // Method 2 is given a capacitance of 1e-8, and the notch stage below is given 10000 by
        // method 1.
        const BufferedRc::Stage first = BufferedRc::size(2, pole, omega, 1e-8L);
        stages.push_back(sizedStageOf<BufferedRc>(first, {}));
        const auto notch = LowPassNotch::size(1, notched, omega, 10000);
        // LowPassNotch::size may refuse with a Finding instead of a stage.
        ASSERT_TRUE(std::holds_alternative<LowPassNotch::Stage>(notch));
        stages.push_back(sizedStageOf<LowPassNotch>(std::get<LowPassNotch::Stage>(notch), {}));
    }
    StoredSeries gain;
    StoredSeries phase;
    sweepSizedCascade(math, kFc, stages, {gain, phase});
    fp::Guard guard;
    expectSweep(gain, phase, [&](Extended f) {
        const Scalar x{0, f / kFc};
        const Extended w0 = notched.frequency;
        const Extended wz = notched.zeroFrequency;
        // Both factors have unity DC gain. At x = 0 the notch term is (w0^2 / wz^2) * wz^2 / w0^2
        // = 1, and its numerator vanishes at x = j 1.6.
        const Scalar h = pole.frequency / (x + pole.frequency) * (w0 * w0 / (wz * wz)) *
                         (x * x + wz * wz) / (x * x + x * (w0 / notched.quality) + w0 * w0);
        return expectedOf(h);
    });
}

}  // namespace
}  // namespace tessaron

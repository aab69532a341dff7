// SPDX-License-Identifier: GPL-3.0-or-later

// A planned cascade sized for each tab's circuits is the prototype it plans:
// each stage's circuit, solved alone by nodal analysis with an ideal op-amp,
// and multiplied together, gives the prototype's response, zeros included, at
// the cutoff times the gain.
#include "engine/cascade_sizing.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <limits>
#include <numbers>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "engine/headroom_split.h"
#include "engine/low_pass_notch.h"
#include "engine/zeroed_prototypes.h"
#include "mathlib/x87.h"
#include "studies/circuit/nodal_analysis.h"
#include "tests/support/expect_finding.h"
#include "tests/support/planned_designs.h"

namespace tessaron {
namespace {

using testing::PlannedDesign;
using testing::PlannedDesignCase;

// Evaluates the polynomial by Horner's rule, with coefficients in ascending powers, so c[0] is the
// constant term. An empty vector gives 0. For example, c = {1, 2, 3} at z = 2 goes 3, then 3·2 + 2
// = 8, then 8·2 + 1 = 17, which equals 1 + 2·2 + 3·4.
std::complex<double> polynomialAt(const std::vector<double>& c, std::complex<double> z) {
    std::complex<double> v = 0;
    // The post-decrement test lets an unsigned index run from size - 1 down to 0 and stop there
    // without wrapping below zero.
    for (auto k = c.size(); k-- > 0;) {
        v = v * z + c[k];
    }
    return v;
}

// The stages solved one by one, as designed: each unloaded by the next.
std::complex<double> stagesResponse(const PlannedDesign& d, std::complex<double> s) {
    // The response is the plain product of the stage responses, starting from 1, so a shape with
    // no stages would give unit response.
    std::complex<double> h = 1;
    for (int stage = 0; stage < static_cast<int>(d.shape.stages.size()); ++stage) {
        // Each stage is built on its own from the shared shape and values, so no stage sees the
        // load of the next one.
        const CascadeCircuit circuit = cascadeCircuit(d.shape, d.values, stage, 1);
        // Dividing s by 2π times the planned cutoff puts the polynomials in normalised frequency:
        // at f = kPlannedFc, s / scale is exactly j.
        const double scale = 2 * std::numbers::pi * testing::kPlannedFc;
        const RationalTransfer t = transferFunction(circuit, OpAmpModel{}, scale);
        // The same scale goes to transferFunction and divides s here, so the coefficients and the
        // point they are evaluated at agree in units.
        h *= polynomialAt(t.numerator, s / scale) / polynomialAt(t.denominator, s / scale);
    }
    return h;
}

// Every request built here gets a 0.1 dB ripple and its cutoff at the pass-band edge. Only the
// family, order, gain, split, stage gain range and fewest-op-amps flag vary between callers.
CascadeRequest requestOf(ResponseFamily family, int order, double gain, GainSplit split,
                         GainRange range, bool fewestOpAmps = false) {
    CascadeRequest r;
    r.prototype.family = family;
    r.prototype.order = order;
    r.prototype.passRippleDb = 0.1L;
    r.prototype.cutoff = CutoffPoint::PassBandEdge;
    r.gain = gain;
    r.split = split;
    r.stageGains = range;
    r.fewestOpAmps = fewestOpAmps;
    return r;
}

// Covers every tab row below, times four families, times each order from 1 to kHighestOrder,
// checked at five frequencies each.
TEST(CascadeSizing, EveryTabBuildsThePrototypeItPlans) {
    const auto mfb = kindOf<MultipleFeedback>;
    const auto sk = kindOf<SallenKey>;
    const auto passive = kindOf<Passive>;
    const struct {
        const char* name;
        TopologyKind tab;
        double gain;
        GainSplit split;
        GainRange range;
        bool fewestOpAmps;
        int method;
        // The value the method holds fixed: 10 kΩ for Fix Rx, 1 nF for Fix C2, 100 nF for the
        // passive Fix C.
        Extended given;
    } tabs[] = {
        {"multiple-feedback, gain 10, Fix Rx", mfb, 10, GainSplit::Equal, GainRange::AnyGain, false,
         1, 10e3L},
        {"multiple-feedback, gain 0.5 for headroom, Fix C2", mfb, 0.5, GainSplit::ForHeadroom,
         GainRange::AnyGain, false, 2, 1e-9L},
        {"Sallen-Key, gain 10 for headroom, Fix Rx", sk, 10, GainSplit::ForHeadroom,
         GainRange::AtLeastOne, false, 1, 10e3L},
        {"Sallen-Key, gain 4 in the last stage, Fix C2", sk, 4, GainSplit::AllInLast,
         GainRange::AtLeastOne, false, 2, 1e-9L},
        {"Sallen-Key, fewest op-amps, Fix C2", sk, 1, GainSplit::Equal, GainRange::AtLeastOne, true,
         2, 1e-9L},
        {"passive, Fix C", passive, 1, GainSplit::Equal, GainRange::AtMostOne, false, 2, 100e-9L},
    };
    // Only families without finite zeros are listed; elliptic and inverse Chebyshev get their own
    // test on the Sallen-Key tab.
    const ResponseFamily families[] = {ResponseFamily::Butterworth, ResponseFamily::Chebyshev,
                                       ResponseFamily::Bessel, ResponseFamily::Legendre};
    for (const auto& t : tabs) {
        for (const ResponseFamily family : families) {
            for (int order = 1; order <= kHighestOrder; ++order) {
                const PlannedDesignCase c{
                    t.name, t.tab,
                    requestOf(family, order, t.gain, t.split, t.range, t.fewestOpAmps), t.method,
                    t.given};
                // The family appears in the trace as its enum's integer value, so a failure names
                // the tab, the family number and the order.
                SCOPED_TRACE(std::string(t.name) + ", family " +
                             std::to_string(static_cast<int>(family)) + ", order " +
                             std::to_string(order));
                const auto design = testing::plannedDesign(c);
                // An ASSERT inside the loops returns from the whole test on the first design that
                // fails, printing the refusal's message; later cases are not run.
                ASSERT_TRUE(std::holds_alternative<PlannedDesign>(design))
                    << std::get<Finding>(design).message;
                const PlannedDesign& d = std::get<PlannedDesign>(design);
                // The count of inverting stages handed to plannedResponse is every stage on the
                // multiple-feedback tab and none on the others.
                const int inverting = t.tab == mfb ? static_cast<int>(d.shape.stages.size()) : 0;
                for (const double f : {10.0, 300.0, 1000.0, 1700.0, 2e4}) {
                    const std::complex<double> s(0, 2 * std::numbers::pi * f);
                    const std::complex<double> want =
                        testing::plannedResponse(d.plan, t.gain, inverting, s);
                    // Comparing the complex ratio with 1 requires both magnitude and phase to
                    // agree within 1e-9 relative.
                    EXPECT_LT(std::abs(stagesResponse(d, s) / want - 1.0), 1e-9) << f << " Hz";
                }
            }
        }
    }
}

// Starts from requestOf with an equal split and gains of at least one, then replaces the ripple
// and adds the stop-band attenuation. The gain defaults to 1 and fewest-op-amps to off.
CascadeRequest zeroedRequest(ResponseFamily family, int order, Extended rippleDb, Extended stopDb,
                             double gain = 1, bool fewestOpAmps = false) {
    CascadeRequest r =
        requestOf(family, order, gain, GainSplit::Equal, GainRange::AtLeastOne, fewestOpAmps);
    r.prototype.passRippleDb = rippleDb;
    r.prototype.stopAttenuationDb = stopDb;
    return r;
}

// The elliptic and inverse Chebyshev cascades on the Sallen-Key tab, a
// low-pass notch stage per pair: the same product of stages, zeros included,
// down into each notch, where the difference is held to the cascade's peak
// gain (the ratio there divides by a rounding).
TEST(CascadeSizing, TheSallenKeyTabBuildsTheZerosItPlans) {
    const struct {
        const char* name;
        ResponseFamily family;
        Extended rippleDb;
        Extended stopDb;
    } families[] = {
        {"elliptic 0.1/60 dB", ResponseFamily::Elliptic, 0.1L, 60},
        {"elliptic 0.5/40 dB", ResponseFamily::Elliptic, 0.5L, 40},
        {"inverse Chebyshev 60 dB", ResponseFamily::InverseChebyshev, 0.1L, 60},
    };
    // Both methods, and the gain on an odd order's real pole, the only stage
    // here that can carry it.
    const struct {
        const char* name;
        int method;
        Extended given;
        double gain;
        GainSplit split;
        // Marks a way that only odd orders can take, since only they have a real pole to carry the
        // gain.
        bool oddOnly;
    } ways[] = {
        {"Fix Rx", 1, 10e3L, 1, GainSplit::Equal, false},
        {"Fix C2, split for headroom", 2, 1e-9L, 1, GainSplit::ForHeadroom, false},
        {"Fix Rx, gain 4 on the real pole", 1, 10e3L, 4, GainSplit::AllInFirst, true},
    };
    for (const auto& family : families) {
        for (const auto& way : ways) {
            // Orders run over the range the zeroed families support, from kLowestZeroedOrder to
            // kHighestZeroedOrder inclusive.
            for (int order = kLowestZeroedOrder; order <= kHighestZeroedOrder; ++order) {
                // Even orders are skipped for the gain-on-the-real-pole way.
                if (way.oddOnly && order % 2 == 0) {
                    continue;
                }
                SCOPED_TRACE(std::string(family.name) + ", " + way.name + ", order " +
                             std::to_string(order));
                CascadeRequest request =
                    zeroedRequest(family.family, order, family.rippleDb, family.stopDb, way.gain);
                // The split is set after zeroedRequest because that helper always sets an equal
                // split.
                request.split = way.split;
                const auto design = testing::plannedDesign(
                    {family.name, kindOf<SallenKey>, request, way.method, way.given});
                ASSERT_TRUE(std::holds_alternative<PlannedDesign>(design))
                    << std::get<Finding>(design).message;
                const PlannedDesign& d = std::get<PlannedDesign>(design);
                // The prototype's peak, scaled by the requested gain, sets the size of the
                // absolute tolerance used near the notches.
                const std::optional<Extended> prototypePeak =
                    cascadePeak(d.plan.prototype.sections);
                ASSERT_TRUE(prototypePeak.has_value());
                // For example, a gain of 4 and a prototype peak of 1 give a peak of 4. Responses
                // below 1e-3 · 4 = 0.004 are then checked against an absolute error of 4e-9.
                const double peak = way.gain * static_cast<double>(*prototypePeak);
                std::vector<double> hz = {10.0, 300.0, 1000.0, 1700.0, 2e4};
                int notches = 0;
                // Each normalised zero frequency, multiplied by kPlannedFc, becomes a probe in Hz,
                // so the check also lands in each notch itself.
                for (const Extended zero : d.plan.prototype.zeroFrequencies) {
                    hz.push_back(static_cast<double>(zero) * testing::kPlannedFc);
                    ++notches;
                }
                // One notch per pole pair, by integer division: order 5 gives 2 notches, order 6
                // gives 3.
                EXPECT_EQ(notches, order / 2);
                for (const double f : hz) {
                    const std::complex<double> s(0, 2 * std::numbers::pi * f);
                    const std::complex<double> want =
                        testing::plannedResponse(d.plan, way.gain, 0, s);
                    const std::complex<double> got = stagesResponse(d, s);
                    // Away from the notches the relative test applies. Near a notch want is almost
                    // zero, so the ratio would amplify rounding, and the difference is bounded
                    // against the peak instead.
                    if (std::abs(want) > 1e-3 * peak) {
                        EXPECT_LT(std::abs(got / want - 1.0), 1e-9) << f << " Hz";
                    } else {
                        EXPECT_LT(std::abs(got - want), 1e-9 * peak) << f << " Hz";
                    }
                }
            }
        }
    }
}

// The report's figures of a notch stage, recomputed from its parts, are the
// planned section's at the cutoff: its pole pair, its notch and unit gain.
TEST(CascadeSizing, ANotchStagesFiguresAreItsSections) {
    const struct {
        const char* name;
        ResponseFamily family;
        int order;
        int method;
        Extended given;
    } cases[] = {
        {"elliptic order 6, Fix Rx", ResponseFamily::Elliptic, 6, 1, 10e3L},
        {"inverse Chebyshev order 5, Fix C2", ResponseFamily::InverseChebyshev, 5, 2, 1e-9L},
    };
    // The figures are compared against the sections' normalised frequencies times this same fc,
    // the one passed to sizeCascade.
    constexpr Extended fc = 1000;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The plan and sizing are called directly here, with 0.1 dB ripple and 60 dB stop
        // attenuation, so the per-stage figures can be read.
        const auto plan = cascadePlan(zeroedRequest(c.family, c.order, 0.1L, 60));
        ASSERT_TRUE(std::holds_alternative<CascadePlan>(plan));
        const CascadePlan& p = std::get<CascadePlan>(plan);
        const auto sized = sizeCascade(kindOf<SallenKey>, p, c.method, fc, c.given);
        ASSERT_TRUE(std::holds_alternative<std::vector<SizedStage>>(sized));
        const auto& stages = std::get<std::vector<SizedStage>>(sized);
        ASSERT_EQ(stages.size(), p.stages.size());
        int notches = 0;
        for (std::size_t i = 0; i < stages.size(); ++i) {
            // Each stage's figures are matched against the last section in that stage's list.
            const PrototypeSection& section = p.stages[i].sections.back();
            const SizedStageFigures& f = stages[i].figures;
            // Every stage, notch or not, must report unit DC gain within 1e-15.
            EXPECT_LT(std::fabs(f.dcGain - 1), 1e-15L) << i;
            // A section whose zero frequency is 0 has no notch. Its stage must report no zero, and
            // the notch checks that follow are skipped.
            if (section.zeroFrequency == 0) {
                EXPECT_EQ(f.zeroFrequency, 0) << i;
                continue;
            }
            ++notches;
            EXPECT_EQ(stages[i].shape.name, shapeOf<LowPassNotch>().name) << i;
            // The frequencies must match within 1e-15 relative, while Q is allowed 1e-14.
            EXPECT_LT(std::fabs(f.naturalFrequency / (section.frequency * fc) - 1), 1e-15L) << i;
            EXPECT_LT(std::fabs(f.quality / section.quality - 1), 1e-14L) << i;
            EXPECT_LT(std::fabs(f.zeroFrequency / (section.zeroFrequency * fc) - 1), 1e-15L) << i;
        }
        // Counts the notch stages found, which must be one per pole pair, as in the previous test.
        EXPECT_EQ(notches, c.order / 2);
    }
}

// What a tab's circuits cannot build is refused in words, naming its field.
TEST(CascadeSizing, RefusesWhatATabCannotBuild) {
    const struct {
        const char* name;
        TopologyKind tab;
        CascadeRequest request;
        int method;
        Extended given;
        // The field name the refusal must mention; expectRefusedAbout checks it against the
        // refused design.
        const char* field;
    } cases[] = {
        {"a third-order multiple-feedback stage", kindOf<MultipleFeedback>,
         requestOf(ResponseFamily::Butterworth, 5, 1, GainSplit::Equal, GainRange::AnyGain, true),
         1, 10e3L, "fewest-op-amps"},
        {"a third-order Sallen-Key stage with gain", kindOf<SallenKey>,
         requestOf(ResponseFamily::Butterworth, 3, 2, GainSplit::Equal, GainRange::AtLeastOne,
                   true),
         2, 1e-9L, "gain-split"},
        {"an R-C section fixed by its inductor", kindOf<Passive>,
         requestOf(ResponseFamily::Butterworth, 3, 1, GainSplit::Equal, GainRange::AtMostOne), 1,
         10e-3L, "method"},
        {"an elliptic notch stage with gain", kindOf<SallenKey>,
         zeroedRequest(ResponseFamily::Elliptic, 4, 0.1L, 60, 2), 1, 10e3L, "gain-split"},
        {"an elliptic filter on the multiple-feedback tab", kindOf<MultipleFeedback>,
         zeroedRequest(ResponseFamily::Elliptic, 5, 0.1L, 60), 1, 10e3L, "family"},
        {"an inverse Chebyshev filter on the passive tab", kindOf<Passive>,
         zeroedRequest(ResponseFamily::InverseChebyshev, 4, 0.1L, 60), 2, 100e-9L, "family"},
        {"an elliptic real pole in the third-order stage", kindOf<SallenKey>,
         zeroedRequest(ResponseFamily::Elliptic, 5, 0.1L, 60, 1, true), 1, 10e3L, "fewest-op-amps"},
        {"an elliptic stop band not below its pass band", kindOf<SallenKey>,
         zeroedRequest(ResponseFamily::Elliptic, 4, 0.5L, 0.5L), 1, 10e3L, "stop-attenuation-db"},
        {"an elliptic ripple above 3 dB", kindOf<SallenKey>,
         zeroedRequest(ResponseFamily::Elliptic, 4, 3.5L, 60), 1, 10e3L, "ripple-db"},
        {"an inverse Chebyshev filter of order 1", kindOf<SallenKey>,
         zeroedRequest(ResponseFamily::InverseChebyshev, 1, 0.1L, 60), 1, 10e3L, "order"},
        {"a given value of zero", kindOf<SallenKey>,
         requestOf(ResponseFamily::Bessel, 4, 1, GainSplit::Equal, GainRange::AtLeastOne), 1, 0,
         "given"},
        {"a given value not a number", kindOf<MultipleFeedback>,
         requestOf(ResponseFamily::Bessel, 4, 1, GainSplit::Equal, GainRange::AnyGain), 2,
         std::numeric_limits<Extended>::quiet_NaN(), "given"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each request goes through the same planning and sizing path as a design that succeeds,
        // so the refusal comes from that path and not from a separate check.
        const auto design = testing::plannedDesign({c.name, c.tab, c.request, c.method, c.given});
        testing::expectRefusedAbout(design, c.field);
        // Refused without a fault: one outside a guard would have changed
        // the word the program loaded.
        EXPECT_TRUE(x87::sameControlWord(x87::readControlWord(), 0x1332));
    }
}

}  // namespace
}  // namespace tessaron

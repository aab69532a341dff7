// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <complex>
#include <numbers>
#include <string>
#include <variant>
#include <vector>

#include "engine/cascade_sizing.h"
#include "studies/circuit/cascade_circuit.h"

namespace tessaron::testing {

// A cascade of the design path as a test asks for it: the plan's request,
// the tab it is built on, its method and given value, at 1 kHz.
struct PlannedDesignCase {
    std::string name;
    TopologyKind tab;
    CascadeRequest request;
    int method;
    Extended given;
};

// The plan and its sized stages in double: the cascade's shape and its
// values, as the studies and the netlists take them.
struct PlannedDesign {
    CascadePlan plan;
    CascadeShape shape;
    std::vector<double> values;
};

inline constexpr double kPlannedFc = 1000;

inline CascadeRequest plannedRequest(ResponseFamily family, int order, Extended gain,
                                     GainRange range, bool fewestOpAmps) {
    CascadeRequest r;
    r.prototype.family = family;
    r.prototype.order = order;
    r.prototype.passRippleDb = 0.1L;
    r.prototype.cutoff = CutoffPoint::PassBandEdge;
    r.gain = gain;
    r.split = range == GainRange::AtMostOne ? GainSplit::Equal : GainSplit::ForHeadroom;
    r.stageGains = range;
    r.fewestOpAmps = fewestOpAmps;
    return r;
}

// Mixed cascades of the design path: an order-5 Chebyshev with gain 10 on
// either active tab (gain stages and a first-order stage), a Bessel with its
// real pole in a third-order stage, and an order-3 Butterworth of R-L-C and
// R-C sections.
inline std::vector<PlannedDesignCase> plannedCases() {
    return {
        {"multiple-feedback Chebyshev 0.1 dB order 5, gain 10", kindOf<MultipleFeedback>,
         plannedRequest(ResponseFamily::Chebyshev, 5, 10, GainRange::AnyGain, false), 1, 10e3L},
        {"Sallen-Key Chebyshev 0.1 dB order 5, gain 10", kindOf<SallenKey>,
         plannedRequest(ResponseFamily::Chebyshev, 5, 10, GainRange::AtLeastOne, false), 2, 1e-9L},
        {"Sallen-Key Bessel order 5, third-order stage", kindOf<SallenKey>,
         plannedRequest(ResponseFamily::Bessel, 5, 1, GainRange::AtLeastOne, true), 1, 10e3L},
        {"passive Butterworth order 3", kindOf<Passive>,
         plannedRequest(ResponseFamily::Butterworth, 3, 1, GainRange::AtMostOne, false), 2,
         100e-9L},
    };
}

inline std::variant<PlannedDesign, Finding> plannedDesign(const PlannedDesignCase& c) {
    auto plan = cascadePlan(c.request);
    if (const auto* refusal = std::get_if<Finding>(&plan)) {
        return *refusal;
    }
    auto sized = sizeCascade(c.tab, std::get<CascadePlan>(plan), c.method, kPlannedFc, c.given);
    if (const auto* refusal = std::get_if<Finding>(&sized)) {
        return *refusal;
    }
    // The netlist's title names the cascade by the shape's view of a name,
    // which must outlive every copy of the design: a literal does.
    PlannedDesign d{std::get<CascadePlan>(plan), {"design path", {}}, {}};
    for (const SizedStage& stage : std::get<std::vector<SizedStage>>(sized)) {
        d.shape.stages.push_back(stage.shape);
        for (const Extended v : stage.values) {
            d.values.push_back(static_cast<double>(v));
        }
    }
    return d;
}

// What the plan's prototype, moved to the cutoff and multiplied by the gain
// G, gives at s (rad/s): G prod(-p / (s / wc - p)) over every pole and its
// conjugate, times prod((s^2 / wc^2 + wz^2) / wz^2) over every zero pair,
// with the sign of a cascade of `inverting` inverting stages.
inline std::complex<double> plannedResponse(const CascadePlan& plan, double gain, int inverting,
                                            std::complex<double> s) {
    const std::complex<double> x = s / (2 * std::numbers::pi * kPlannedFc);
    std::complex<double> h = gain * (inverting % 2 == 0 ? 1.0 : -1.0);
    for (const std::complex<Extended>& pole : plan.prototype.poles) {
        const std::complex<double> p(static_cast<double>(pole.real()),
                                     static_cast<double>(pole.imag()));
        h *= -p / (x - p);
        if (p.imag() != 0) {
            h *= -std::conj(p) / (x - std::conj(p));
        }
    }
    for (const Extended zero : plan.prototype.zeroFrequencies) {
        const double wz2 = static_cast<double>(zero) * static_cast<double>(zero);
        h *= (x * x + wz2) / wz2;
    }
    return h;
}

}  // namespace tessaron::testing

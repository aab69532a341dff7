// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <array>
#include <optional>
#include <span>
#include <string_view>

#include "analysis/report.h"
#include "engine/odd_order_response.h"
#include "engine/odd_order_sections.h"
#include "engine/part.h"
#include "engine/prototype.h"
#include "mathlib/math_lib.h"

namespace tessaron {

// The first-order stages that carry an odd order's real pole, one per tab:
// an R-C section on the passive tab, a buffered R-C (a follower, or with gain)
// on the Sallen-Key tab and an inverting integrator with a loss on the
// multiple-feedback tab. Each follows the pattern of the second-order stages:
//  - size(method, pole, omega, given[, gain]) puts the pole at
//    pole.frequency * omega rad/s; method 1 is given the resistance named in
//    its comment, method 2 the capacitance;
//  - figures(stage) recomputes the pole's frequency and the DC gain;
//  - componentLines(stage), response(stage) and evaluate<E>() for the report
//    and the sweep; kParts, kInnerNodes, kOpAmp (so shapeOf<T>() describes
//    the circuit), partValues(stage) and section(values), the stage in double
//    for the studies.

// What the report shows of a first-order stage, recomputed from its components.
struct FirstOrderFigures {
    Extended poleFrequency;  // Hz
    Extended dcGain;
};

// Passive section: R from input to output, C from output to ground;
// H(s) = 1 / (1 + s R C), the section taken as unloaded.
struct RcSection {
    struct Stage {
        Extended R = 0, C = 0;
    };
    using Response = FirstOrderCoefficients;

    static constexpr std::string_view kName = "R-C";

    // Method 1 ("Fix R") is given R, method 2 ("Fix C") C, as the passive tab's C field.
    static Stage size(int method, const PrototypeSection& pole, Extended omega, Extended given);
    static FirstOrderFigures figures(const Stage& s);
    static std::array<ComponentLine, 2> componentLines(const Stage& s);
    static Response response(const Stage& s);
    template <Caller E = Caller::Any>
    static void evaluate(TMathLib& math, const Response& r, const Complex& s, Complex& h) {
        evaluateFirstOrder<E>(math, r, s, h);
    }

    static constexpr std::array<std::string_view, 0> kInnerNodes = {};
    static constexpr std::array<PartSpec, 2> kParts = {{
        {"R", PartKind::Resistor, kStageInput, kStageOutput},
        {"C", PartKind::Capacitor, kStageOutput, kGround},
    }};
    static constexpr std::optional<OpAmpPins> kOpAmp = std::nullopt;
    static std::array<Extended, 2> partValues(const Stage& s) { return {s.R, s.C}; }
    static FirstOrderSection section(std::span<const double, 2> values);
};

// Buffered R-C: R from input to the follower's input, C from there to ground,
// the op-amp's output fed back to its inverting input; H(s) = 1 / (1 + s R C).
struct BufferedRc {
    using Stage = RcSection::Stage;
    using Response = FirstOrderCoefficients;

    static constexpr std::string_view kName = "buffered R-C";

    // Method 1 ("Fix Rx") is given R, method 2 ("Fix C") C.
    static Stage size(int method, const PrototypeSection& pole, Extended omega, Extended given);
    static FirstOrderFigures figures(const Stage& s);
    static std::array<ComponentLine, 2> componentLines(const Stage& s);
    static Response response(const Stage& s);
    template <Caller E = Caller::Any>
    static void evaluate(TMathLib& math, const Response& r, const Complex& s, Complex& h) {
        evaluateFirstOrder<E>(math, r, s, h);
    }

    static constexpr int kPlus = kFirstInnerNode;
    static constexpr std::array<std::string_view, 1> kInnerNodes = {"plus"};
    static constexpr std::array<PartSpec, 2> kParts = {{
        {"R", PartKind::Resistor, kStageInput, kPlus},
        {"C", PartKind::Capacitor, kPlus, kGround},
    }};
    static constexpr std::optional<OpAmpPins> kOpAmp = OpAmpPins{kPlus, kStageOutput, kStageOutput};
    static std::array<Extended, 2> partValues(const Stage& s) { return {s.R, s.C}; }
    static FirstOrderSection section(std::span<const double, 2> values);
};

// The buffered R-C with gain: the same R and C at the non-inverting input,
// Ra from the inverting input to ground and Rb from the output to it;
// H(s) = (1 + Rb / Ra) / (1 + s R C).
struct AmplifiedRc {
    struct Stage {
        Extended R = 0, C = 0, Ra = 0, Rb = 0;
    };
    using Response = FirstOrderCoefficients;

    static constexpr std::string_view kName = "buffered R-C with gain";

    // Method 1 ("Fix Rx") is given R, method 2 ("Fix C") C. `gain` is the DC
    // gain, above 1. Ra = R, so a stage has one resistor value beside Rb =
    // (gain - 1) R.
    static Stage size(int method, const PrototypeSection& pole, Extended omega, Extended given,
                      Extended gain);
    static FirstOrderFigures figures(const Stage& s);
    static std::array<ComponentLine, 4> componentLines(const Stage& s);
    static Response response(const Stage& s);
    template <Caller E = Caller::Any>
    static void evaluate(TMathLib& math, const Response& r, const Complex& s, Complex& h) {
        evaluateFirstOrder<E>(math, r, s, h);
    }

    static constexpr int kPlus = kFirstInnerNode;
    static constexpr int kMinus = kFirstInnerNode + 1;
    static constexpr std::array<std::string_view, 2> kInnerNodes = {"plus", "minus"};
    static constexpr std::array<PartSpec, 4> kParts = {{
        {"R", PartKind::Resistor, kStageInput, kPlus},
        {"C", PartKind::Capacitor, kPlus, kGround},
        {"Ra", PartKind::Resistor, kMinus, kGround},
        {"Rb", PartKind::Resistor, kStageOutput, kMinus},
    }};
    static constexpr std::optional<OpAmpPins> kOpAmp = OpAmpPins{kPlus, kMinus, kStageOutput};
    static std::array<Extended, 4> partValues(const Stage& s) { return {s.R, s.C, s.Ra, s.Rb}; }
    static FirstOrderSection section(std::span<const double, 4> values);
};

// Inverting first-order stage for the multiple-feedback tab, whose stages
// invert: R1 from input to the inverting input, R2 and C side by side from the
// output to it, the non-inverting input grounded;
// H(s) = -(R2 / R1) / (1 + s R2 C).
struct InvertingFirstOrder {
    struct Stage {
        Extended R1 = 0, R2 = 0, C = 0;
    };
    using Response = FirstOrderCoefficients;

    static constexpr std::string_view kName = "inverting first-order";

    // Method 1 ("Fix Rx") is given R1, method 2 ("Fix C") C. `gain` is the
    // magnitude of the DC gain, R2 / R1 > 0; the stage's DC gain is -gain.
    static Stage size(int method, const PrototypeSection& pole, Extended omega, Extended given,
                      Extended gain);
    static FirstOrderFigures figures(const Stage& s);
    static std::array<ComponentLine, 3> componentLines(const Stage& s);
    static Response response(const Stage& s);
    template <Caller E = Caller::Any>
    static void evaluate(TMathLib& math, const Response& r, const Complex& s, Complex& h) {
        evaluateFirstOrder<E>(math, r, s, h);
    }

    static constexpr int kMinus = kFirstInnerNode;
    static constexpr std::array<std::string_view, 1> kInnerNodes = {"minus"};
    static constexpr std::array<PartSpec, 3> kParts = {{
        {"R1", PartKind::Resistor, kStageInput, kMinus},
        {"R2", PartKind::Resistor, kMinus, kStageOutput},
        {"C", PartKind::Capacitor, kMinus, kStageOutput},
    }};
    static constexpr std::optional<OpAmpPins> kOpAmp = OpAmpPins{kGround, kMinus, kStageOutput};
    static std::array<Extended, 3> partValues(const Stage& s) { return {s.R1, s.R2, s.C}; }
    static FirstOrderSection section(std::span<const double, 3> values);
};

}  // namespace tessaron

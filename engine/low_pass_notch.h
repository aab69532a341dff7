// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <array>
#include <optional>
#include <span>
#include <string_view>
#include <variant>

#include "analysis/report.h"
#include "engine/biquad.h"
#include "engine/biquad_response.h"
#include "engine/finding.h"
#include "engine/part.h"
#include "engine/prototype.h"

namespace tessaron {

// Low-pass notch stage with one op-amp, for the sections of the elliptic and
// inverse Chebyshev prototypes (a pole pair w0, Q with a zero pair wz > w0):
//   H(s) = (w0^2 / wz^2) (s^2 + wz^2) / (s^2 + (w0 / Q) s + w0^2), gain 1 at DC.
// A Sallen-Key stage whose grounded capacitor is split in two, C2 to ground
// and C3 to the input, and whose op-amp amplifies the difference between its
// non-inverting input and a divider of the input and the output (R3 from the
// input, R4 from the output to the inverting input). Why this circuit, its
// sensitivities and what it cannot do: docs/notch-stage.md.
//
// With c = C2 + C3 and a = R4 / (R3 + R4):
//   w0^2 = 1 / (R1 R2 C1 c),  w0 / Q = (1/R1 + 1/R2) / C1 - R4 / (R3 R2 c),
//   wz^2 = w0^2 c / (C3 - C2 R4 / R3),  DC gain 1 whatever the parts,
// and the zeros lie on the j-omega axis where C3 (1/R1 + 1/R2) equals
// (R4 / R3) (C1 / R2 + C2 (1/R1 + 1/R2)). Both methods make R1 = R2 = R4 = R
// and choose the divider so that every (Q > 0, wz > w0) is reached:
//   rho = wz^2 / w0^2, v = rho / (2 Q (rho - 1)), u = R4 / R3 = 2 v^2 / rho,
//   C1 = 1 / (v w0 R), c = v / (w0 R), C2 = c (rho - 1) / (rho (1 + u)),
//   C3 = c (u rho + 1) / (rho (1 + u)): no square root, no difference.
struct LowPassNotch {
    struct Stage {
        Extended R1 = 0, R2 = 0, C1 = 0, C2 = 0, C3 = 0, R3 = 0, R4 = 0;
    };
    using Response = ZeroedBiquadCoefficients;

    // What the report shows of a stage, recomputed from its components.
    struct Figures {
        Extended naturalFrequency;  // Hz
        Extended quality;
        Extended zeroFrequency;  // Hz, where the notch lies
        Extended dcGain;
    };

    static constexpr std::string_view kName = "low-pass notch";
    // The parts each method fixes, bit i for kParts[i]: method 1 ("Fix Rx")
    // the resistance Rx of R1, R2 and R4, method 2 ("Fix C2") the capacitor
    // C2 to ground. (Beside a tab's StageFields, whose header would bring the
    // tabs' family constants that prototype.h's families shadow.)
    static constexpr std::array<unsigned, 2> kFixedParts = {0b1000011, 0b0001000};

    // The stage of a prototype's second-order section with a zero pair,
    // scaled by omega (rad/s per unit of the prototype's frequencies), with
    // method 1's Rx or method 2's C2 given. Refused with a Finding, never with
    // a negative or infinite part: a section without a zero or with its zero
    // at or below its pole frequency ("zero-frequency"), a Q that is not above
    // 0 ("quality"), a frequency or a given value that is not above 0
    // ("frequency", "given"), a method other than 1 and 2 ("method"). Values
    // beyond Extended's range fault as every formula of the exact path does.
    static std::variant<Stage, Finding> size(int method, const PrototypeSection& section,
                                             Extended omega, Extended given);
    static Figures figures(const Stage& s);
    static std::array<ComponentLine, 7> componentLines(const Stage& s);
    static Response response(const Stage& s);
    template <Caller E = Caller::Any>
    static void evaluate(TMathLib& math, const Response& r, const Complex& s, Complex& h) {
        evaluateZeroedBiquad<E>(math, r, s, h);
    }

    // The stage in double, for the studies beside the exact design: its
    // circuit (the parts as the report names them with their nodes, and the
    // op-amp's pins), their values in that order, and response() from such
    // values.
    static constexpr int kJunction = kFirstInnerNode;
    static constexpr int kPlus = kFirstInnerNode + 1;
    static constexpr int kMinus = kFirstInnerNode + 2;
    static constexpr std::array<std::string_view, 3> kInnerNodes = {"junction", "plus", "minus"};
    static constexpr std::array<PartSpec, 7> kParts = {{
        {"R1", PartKind::Resistor, kStageInput, kJunction},
        {"R2", PartKind::Resistor, kJunction, kPlus},
        {"C1", PartKind::Capacitor, kJunction, kStageOutput},
        {"C2", PartKind::Capacitor, kPlus, kGround},
        {"C3", PartKind::Capacitor, kStageInput, kPlus},
        {"R3", PartKind::Resistor, kStageInput, kMinus},
        {"R4", PartKind::Resistor, kMinus, kStageOutput},
    }};
    static constexpr std::optional<OpAmpPins> kOpAmp = OpAmpPins{kPlus, kMinus, kStageOutput};
    static std::array<Extended, 7> partValues(const Stage& s) {
        return {s.R1, s.R2, s.C1, s.C2, s.C3, s.R3, s.R4};
    }
    static ZeroedBiquad biquad(std::span<const double, 7> values);
};

}  // namespace tessaron

// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <array>
#include <optional>
#include <span>
#include <string_view>
#include <variant>

#include "analysis/report.h"
#include "engine/finding.h"
#include "engine/odd_order_response.h"
#include "engine/odd_order_sections.h"
#include "engine/part.h"
#include "engine/prototype.h"
#include "mathlib/math_lib.h"

namespace tessaron {

// What the report shows of a third-order stage, recomputed from its components.
struct ThirdOrderFigures {
    Extended poleFrequency;     // Hz, the real pole
    Extended naturalFrequency;  // Hz, the pair's
    Extended quality;           // the pair's
    Extended dcGain;
};

// Unity-gain third-order Sallen-Key stage, an odd order's real pole folded
// into the stage of one pair so that it needs no op-amp of its own: R1, R2 and
// R3 in a row from the input to the follower's non-inverting input, C1 from
// the first junction to ground, C2 from the second junction to the output, C3
// from the follower's input to ground. By nodal analysis
//   1 / H(s) = 1 + s (R1 C1 + (R1 + R2 + R3) C3)
//                + s^2 (R1 C1 C3 (R2 + R3) + R3 C2 C3 (R1 + R2))
//                + s^3 R1 R2 R3 C1 C2 C3,
// which size() makes (1 + s / p)(1 + s / (w0 Q) + s^2 / w0^2).
//
// Method 1 ("Fix Rx") makes R1 = R2 = R3. With x, y, z the time constants
// R C1, R C2, R C3 (in the prototype's time, 1 / omega), and b1, b2, b3 the
// target's coefficients above, x + 3 z = b1, 2 z (x + y) = b2 and x y z = b3;
// putting x and y from the first and the last into the second leaves the cubic
//   18 z^3 - 12 b1 z^2 + (2 b1^2 + 3 b2) z + 2 b3 - b1 b2 = 0,
// each of whose positive roots is a positive design (for z >= b1 / 3 the
// cubic exceeds 2 b3, so every positive root lies below b1 / 3). There is
// none for a pair of high Q beside a low real pole (the higher-Q pairs of
// Chebyshev filters from order 5 and of Butterworth filters from order 9 on),
// and method 1 refuses them.
//
// Method 2 ("Fix C2") is given C2, the capacitor that closes the loop, makes
// C1 = C2 and C3 = C2 / (16 Q^2), and solves for the three resistors (a
// sextic in R1, in the source). As C1 = 4 Q^2 C2 does in the second-order
// stage, the small C3 lets the loop reach the Q: positive resistors exist
// while C3 / C2 stays below about 0.11 / Q^2 (found over the real pole and
// every pair of Butterworth, Bessel and Chebyshev filters of orders 3 to 11),
// so 1 / 16 leaves a margin, and it builds every one of those pairs.
//
// Where a method finds several positive designs, the one of least spread
// (capacitors for method 1, met only with a pair of Q below 1/2; resistors
// for method 2, which always finds two) is built; where it finds none, size()
// refuses in words and says what to build instead.
struct ThirdOrderSallenKey {
    struct Stage {
        Extended R1 = 0, R2 = 0, R3 = 0, C1 = 0, C2 = 0, C3 = 0;
    };
    using Response = ThirdOrderCoefficients;

    static constexpr std::string_view kName = "third-order Sallen-Key";

    // Method 1 ("Fix Rx") is given the common resistance, method 2 ("Fix
    // C2") C2. The real pole at realPole.frequency * omega, the pair at
    // pair.frequency * omega with pair.quality.
    static std::variant<Stage, Finding> size(int method, const PrototypeSection& realPole,
                                             const PrototypeSection& pair, Extended omega,
                                             Extended given);
    // Factors the stage's denominator, so it throws std::domain_error should
    // its roots not be found. Where all three poles are real (a "pair" of Q
    // below 1/2), nothing in the parts tells which is the real pole: the one
    // farthest from the other two is taken.
    static ThirdOrderFigures figures(const Stage& s);
    static std::array<ComponentLine, 6> componentLines(const Stage& s);
    static Response response(const Stage& s);
    template <Caller E = Caller::Any>
    static void evaluate(TMathLib& math, const Response& r, const Complex& s, Complex& h) {
        evaluateThirdOrder<E>(math, r, s, h);
    }

    static constexpr int kFirst = kFirstInnerNode;
    static constexpr int kSecond = kFirstInnerNode + 1;
    static constexpr int kPlus = kFirstInnerNode + 2;
    static constexpr std::array<std::string_view, 3> kInnerNodes = {"first", "second", "plus"};
    static constexpr std::array<PartSpec, 6> kParts = {{
        {"R1", PartKind::Resistor, kStageInput, kFirst},
        {"R2", PartKind::Resistor, kFirst, kSecond},
        {"R3", PartKind::Resistor, kSecond, kPlus},
        {"C1", PartKind::Capacitor, kFirst, kGround},
        {"C2", PartKind::Capacitor, kSecond, kStageOutput},
        {"C3", PartKind::Capacitor, kPlus, kGround},
    }};
    static constexpr std::optional<OpAmpPins> kOpAmp = OpAmpPins{kPlus, kStageOutput, kStageOutput};
    static std::array<Extended, 6> partValues(const Stage& s) {
        return {s.R1, s.R2, s.R3, s.C1, s.C2, s.C3};
    }
    static ThirdOrderSection section(std::span<const double, 6> values);
};

}  // namespace tessaron

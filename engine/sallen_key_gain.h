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
#include "engine/gain_stage.h"
#include "engine/part.h"
#include "engine/prototype.h"

namespace tessaron {

// Sallen-Key stage with gain K = 1 + Rb / Ra above 1: today's stage (R1 input
// to the junction, R2 junction to the plus input, C1 junction to the output,
// C2 plus input to ground) with the op-amp a non-inverting amplifier, Ra from
// its inverting input to ground and Rb from the output to it. Its DC gain is
// +K. Both methods keep R1 = R2 (the equal-R design). A gain of 1 is the
// unity-gain SallenKey, which this stage refuses.
struct SallenKeyGain {
    struct Stage {
        Extended R1 = 0, R2 = 0, C1 = 0, C2 = 0, Ra = 0, Rb = 0;
    };
    using Response = BiquadCoefficients;

    static constexpr std::string_view kName = "Sallen-Key with gain";
    static constexpr std::string_view kFileStem = "sallen-key-gain";
    // "R1, R2, Ra" gives the resistance Rx that method 1 ("Fix Rx") fixes,
    // "C2" the capacitor that method 2 ("Fix C2") fixes.
    static constexpr StageFields kStageFields{{
        {&DesignRequest::GivenResistance, "Cannot convert RX.", 0b010011},
        {&DesignRequest::GivenCapacitance, "Cannot convert C2.", 0b001000},
    }};

    // The stage by `method` to the section's Q at its natural frequency
    // omega * section.frequency (rad/s), with the gain K; refused where the
    // section, omega, the given value or K does not read (K must exceed 1).
    static std::variant<Stage, Finding> size(int method, const PrototypeSection& section,
                                             Extended omega, Extended given, Extended gain);
    static GainStageFigures figures(const Stage& s);
    static std::array<ComponentLine, 6> componentLines(const Stage& s);
    static Response response(const Stage& s);
    template <Caller E = Caller::Any>
    static void evaluate(TMathLib& math, const Response& r, const Complex& s, Complex& h) {
        evaluateBiquad<E>(math, r, s, h);
    }

    static constexpr int kJunction = kFirstInnerNode;
    static constexpr int kPlus = kFirstInnerNode + 1;
    static constexpr int kMinus = kFirstInnerNode + 2;
    static constexpr std::array<std::string_view, 3> kInnerNodes = {"junction", "plus", "minus"};
    static constexpr std::array<PartSpec, 6> kParts = {{
        {"R1", PartKind::Resistor, kStageInput, kJunction},
        {"R2", PartKind::Resistor, kJunction, kPlus},
        {"C1", PartKind::Capacitor, kJunction, kStageOutput},
        {"C2", PartKind::Capacitor, kPlus, kGround},
        {"Ra", PartKind::Resistor, kMinus, kGround},
        {"Rb", PartKind::Resistor, kStageOutput, kMinus},
    }};
    static constexpr std::optional<OpAmpPins> kOpAmp = OpAmpPins{kPlus, kMinus, kStageOutput};
    static std::array<Extended, 6> partValues(const Stage& s) {
        return {s.R1, s.R2, s.C1, s.C2, s.Ra, s.Rb};
    }
    // k = K b0, K = 1 + Rb / Ra.
    static Biquad biquad(std::span<const double, 6> values);
};
static_assert(GainStage<SallenKeyGain>);

}  // namespace tessaron

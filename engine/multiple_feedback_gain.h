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
#include "engine/multiple_feedback.h"
#include "engine/part.h"
#include "engine/prototype.h"

namespace tessaron {

// Multiple-feedback stage with gain H = R3 / R1: today's inverting stage and
// its five parts (MultipleFeedback), with R3 free of R1. It inverts: its DC
// gain is -H. At H = 1 both methods size today's stage.
struct MultipleFeedbackGain {
    using Stage = MultipleFeedback::Stage;
    using Response = BiquadCoefficients;

    static constexpr std::string_view kName = "multiple-feedback with gain";
    static constexpr std::string_view kFileStem = "mfb-gain";
    // "R1, R2" gives the resistance Rx that method 1 ("Fix Rx") fixes (R3 is
    // H Rx), "C2" the capacitor that method 2 ("Fix C2") fixes.
    static constexpr StageFields kStageFields{{
        {&DesignRequest::GivenResistance, "Cannot convert RX.", 0b00011},
        {&DesignRequest::GivenCapacitance, "Cannot convert C2.", 0b10000},
    }};

    // The stage by `method` to the section's Q at its natural frequency
    // omega * section.frequency (rad/s), with the gain's magnitude H; refused
    // where the section, omega, the given value or H does not read (H must be
    // positive).
    static std::variant<Stage, Finding> size(int method, const PrototypeSection& section,
                                             Extended omega, Extended given, Extended gain);
    static GainStageFigures figures(const Stage& s);
    static std::array<ComponentLine, 5> componentLines(const Stage& s) {
        return MultipleFeedback::componentLines(s);
    }
    // Today's response holds for any R3: K = -1 / (R1 R2 C1 C2), b0 = 1 / (R2 R3 C1 C2).
    static Response response(const Stage& s) { return MultipleFeedback::response(s); }
    template <Caller E = Caller::Any>
    static void evaluate(TMathLib& math, const Response& r, const Complex& s, Complex& h) {
        evaluateBiquad<E>(math, r, s, h);
    }

    static constexpr auto kInnerNodes = MultipleFeedback::kInnerNodes;
    static constexpr auto kParts = MultipleFeedback::kParts;
    static constexpr std::optional<OpAmpPins> kOpAmp = MultipleFeedback::kOpAmp;
    static std::array<Extended, 5> partValues(const Stage& s) {
        return MultipleFeedback::partValues(s);
    }
    // k = -H b0.
    static Biquad biquad(std::span<const double, 5> values) {
        return MultipleFeedback::biquad(values);
    }
};
static_assert(GainStage<MultipleFeedbackGain>);

}  // namespace tessaron

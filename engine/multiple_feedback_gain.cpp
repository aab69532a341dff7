// SPDX-License-Identifier: GPL-3.0-or-later

#include "engine/multiple_feedback_gain.h"

#include <cmath>

#include "engine/stage_math.h"
#include "mathlib/math_errors.h"

namespace tessaron {

// With R1 = R3 / H: w0^2 = 1 / (R2 R3 C1 C2) and w0 / Q = ((1 + H) / R3 + 1 / R2) / C1.
// Eliminating R3: (1 + H) w0^2 C1 C2 R2^2 - (w0 C1 / Q) R2 + 1 = 0, real (and
// then both roots positive) only where C1 >= 4 Q^2 (1 + H) C2. Both methods
// below pick a solution that exists for every H > 0 and Q > 0, so only H <= 0
// is refused.
std::variant<MultipleFeedbackGain::Stage, Finding> MultipleFeedbackGain::size(
    int method, const PrototypeSection& section, Extended omega, Extended given, Extended gain) {
    if (std::optional<Finding> refused = refusedSection(method, section, omega, given)) {
        return *refused;
    }
    if (!std::isfinite(gain) || !(gain > 0)) {
        return errorAbout("gain",
                          "The gain of a multiple-feedback stage, R3 / R1, must be a positive "
                          "number.");
    }
    try {
        fp::Guard guard;
        const Extended Q = section.quality;
        const Extended H = gain;
        const Extended w0 = formula(omega * section.frequency);
        Stage s;
        if (method == 1) {
            // R1 = R2 = Rx, R3 = H Rx; the capacitors follow from
            // w0^2 C1 C2 = 1 / (H Rx^2) and w0 C1 / Q = (2H + 1) / (H Rx).
            const Extended Rx = given;
            const Extended T = formula(1 / (w0 * Rx));
            const Extended spread = formula(H * 2 + 1);
            s.R1 = Rx;
            s.R2 = Rx;
            s.R3 = formula(H * Rx);
            s.C1 = formula(((Q * spread) * T) / H);
            s.C2 = formula(T / (Q * spread));
        } else {
            // C1 = 4 Q^2 (1 + H) C2, the least C1 with a real R2, makes the
            // quadratic's roots one: the smallest spread of the capacitors and
            // no square root (today's 8 Q^2 at H = 1).
            s.C2 = given;
            const Extended X = formula(1 / (w0 * s.C2));
            const Extended sum = formula(1 + H);
            s.C1 = formula((((Q * Q) * 4) * sum) * s.C2);
            s.R3 = formula(X / (Q * 2));
            s.R2 = formula(X / ((Q * 2) * sum));
            s.R1 = formula(s.R3 / H);
        }
        if (!allNormal(partValues(s))) {
            return outOfRange();
        }
        return s;
    } catch (const EMathError&) {
        return outOfRange();
    }
}

GainStageFigures MultipleFeedbackGain::figures(const Stage& s) {
    return figuresOf(response(s));
}

}  // namespace tessaron

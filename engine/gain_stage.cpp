// SPDX-License-Identifier: GPL-3.0-or-later

#include "engine/gain_stage.h"

#include <algorithm>
#include <cmath>

#include "engine/stage_math.h"

namespace tessaron {

namespace {

// A comparison with a NaN would raise invalid; the classification does not.
bool positiveFinite(Extended value) {
    // isfinite is tested first, so the comparison only ever sees finite values. NaN, both
    // infinities, zero and negatives all fail.
    return std::isfinite(value) && value > 0;
}

}  // namespace

GainStageFigures figuresOf(const BiquadCoefficients& r) {
    fp::Guard guard;
    // w0 = sqrt(b0): b0 = 4·10⁶ gives w0 = 2000 rad/s, f0 ≈ 318.31 Hz, and Q = 2000/b1.
    const Extended w0 = formula(x87::sqrt(r.b0));
    return {formula(w0 / kTwoPi), formula(w0 / r.b1), formula(r.K / r.b0)};
}

std::optional<Finding> refusedSection(int method, const PrototypeSection& section, Extended omega,
                                      Extended given) {
    // The checks run in this order, and only the first one that fails is reported.
    if (method != 1 && method != 2) {
        return errorAbout("method", "The method must be 1 (Fix Rx) or 2 (Fix C2).");
    }
    // Refused unless the section is a second-order pair whose zero frequency is exactly 0.
    if (section.order != 2 || section.zeroFrequency != 0) {
        return errorAbout("section",
                          "A stage with gain makes one pole pair without zeros; this section is "
                          "not one.");
    }
    if (!positiveFinite(section.frequency) || !positiveFinite(section.quality)) {
        return errorAbout("section",
                          "The section's natural frequency and Q must be positive numbers.");
    }
    if (!positiveFinite(omega)) {
        return errorAbout("fc", "The cutoff frequency must be a positive number of hertz.");
    }
    if (!positiveFinite(given)) {
        // The field the refusal names depends on the method: "rx" for method 1, "c2" otherwise.
        return method == 1 ? errorAbout("rx", "Rx must be a positive number of ohms.")
                           : errorAbout("c2", "C2 must be a positive number of farads.");
    }
    return std::nullopt;
}

Finding outOfRange() {
    return errorAbout("",
                      "At this frequency, Q, gain and given value the stage's parts leave the "
                      "range of the numbers.");
}

bool allNormal(std::span<const Extended> parts) {
    // An empty span counts as all normal.
    return std::all_of(parts.begin(), parts.end(), [](Extended v) { return std::isnormal(v); });
}

}  // namespace tessaron

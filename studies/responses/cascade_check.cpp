// SPDX-License-Identifier: GPL-3.0-or-later

#include "studies/responses/cascade_check.h"

#include <cmath>

namespace tessaron {

std::optional<std::string> whyNotShowable(std::span<const Biquad> cascade) {
    if (cascade.empty()) {
        return "There is no completed design to show.";
    }
    // The checks run in order and return the first message, so a stage with a NaN b0 is reported
    // as non-finite, and later stages go unchecked.
    for (std::size_t i = 0; i < cascade.size(); ++i) {
        const Biquad& stage = cascade[i];
        const std::string unit = "Unit " + std::to_string(i);
        if (!std::isfinite(stage.k) || !std::isfinite(stage.b1) || !std::isfinite(stage.b0)) {
            return unit + " has a coefficient that is not a finite number.";
        }
        // With b0 < 0, the roots of s^2 + b1 s + b0 have a negative product, so one of them is
        // real and positive.
        if (stage.b0 < 0) {
            return unit + " is unstable: one of its poles is a growing exponential.";
        }
        if (stage.b0 == 0) {
            return unit + " has a pole at 0 Hz: its output never settles.";
        }
        if (stage.b1 < 0) {
            return unit + " is unstable: its Q is negative, so it oscillates with growing swing.";
        }
        if (stage.b1 == 0) {
            return unit + " has an infinite Q: it oscillates for ever and its delay is unbounded.";
        }
        // Gain is checked last, so a stage that has zero gain and unstable poles is reported as
        // unstable.
        if (stage.k == 0) {
            return unit + " has no gain: nothing reaches the output.";
        }
    }
    return std::nullopt;
}

}  // namespace tessaron

// SPDX-License-Identifier: GPL-3.0-or-later

#include "engine/ladder.h"

#include <cmath>

#include "mathlib/fp_guard.h"
#include "mathlib/math_errors.h"

namespace tessaron {

// Returns a scaled copy or a Finding. The form, the arms and the node numbers carry over
// unchanged; only the resistances, the cutoff and the element values change.
std::variant<Ladder, Finding> denormalised(const Ladder& normalised, Extended cutoffHz,
                                           Extended sourceOhms) {
    // A comparison with a NaN would raise invalid; the classification does not.
    if (!std::isfinite(cutoffHz) || !(cutoffHz > 0)) {
        // NaN, infinities, zero and negative values all end here. Each Finding names the field it
        // is about.
        return errorAbout("fc", "The cutoff frequency must be a positive number of hertz.");
    }
    if (!std::isfinite(sourceOhms) || !(sourceOhms > 0)) {
        return errorAbout("source", "The source resistance must be a positive number of ohms.");
    }
    try {
        fp::Guard guard;
        // From whatever scale the ladder has, so a scaled ladder scales again.
        const Extended impedance = fp::checked(sourceOhms / normalised.sourceResistance);
        // This is the angular scale from the ladder's own cutoff to 2 pi fc. For example, going
        // from 1 ohm and 1 rad/s to 50 ohms at 1 kHz multiplies each henry by 50 / 6283.2, about
        // 7.96 mH, and each farad by 1 / (50 * 6283.2), about 3.18 uF.
        const Extended frequency = fp::checked(cutoffHz * kTwoPi / normalised.cutoff);
        const Extended inductanceScale = fp::checked(impedance / frequency);
        const Extended capacitanceScale = fp::checked(1 / (impedance * frequency));
        Ladder scaled = normalised;
        scaled.sourceResistance = sourceOhms;
        scaled.cutoff = fp::checked(cutoffHz * kTwoPi);
        scaled.loadResistance = fp::checked(normalised.loadResistance * impedance);
        // An inductor alone has capacitance 0 and a capacitor alone has inductance 0, so scaling
        // both fields keeps those zeros.
        for (LadderElement& element : scaled.elements) {
            element.inductance = fp::checked(element.inductance * inductanceScale);
            element.capacitance = fp::checked(element.capacitance * capacitanceScale);
        }
        return scaled;
    } catch (const EMathError&) {
        return errorAbout("fc",
                          "At this cutoff and source resistance the ladder's values leave the "
                          "range of the numbers.");
    }
}

}  // namespace tessaron

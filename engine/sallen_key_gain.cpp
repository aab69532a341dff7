// SPDX-License-Identifier: GPL-3.0-or-later

#include "engine/sallen_key_gain.h"

#include <cmath>

#include "engine/sallen_key.h"
#include "engine/stage_math.h"
#include "mathlib/math_errors.h"

namespace tessaron {

// H(s) = K / (s^2 R1 R2 C1 C2 + s (R1 C2 + R2 C2 + (1 - K) R1 C1) + 1). With
// R1 = R2 and x = sqrt(C1 / C2): 1/Q = 2/x + (1 - K) x, that is
// (K - 1) x^2 + x/Q - 2 = 0. For K > 1 the product of its roots, -2 / (K - 1),
// is negative: exactly one root is positive, whatever Q, so every Q is
// reachable at every K > 1 and the stage it gives is stable (b1 = w0 / Q > 0
// by construction). Only K <= 1 has no such stage here. (At high K Q the two
// terms of 1/Q nearly cancel, so the Q of the stage as built is sensitive to
// its parts; that is a matter for the tolerance study, not a refusal.)
std::variant<SallenKeyGain::Stage, Finding> SallenKeyGain::size(int method,
                                                                const PrototypeSection& section,
                                                                Extended omega, Extended given,
                                                                Extended gain) {
    if (std::optional<Finding> refused = refusedSection(method, section, omega, given)) {
        return *refused;
    }
    if (!std::isfinite(gain) || !(gain > 1)) {
        return errorAbout("gain",
                          "The gain of a Sallen-Key stage with gain must be a number above 1; a "
                          "gain of 1 is the unity-gain stage.");
    }
    try {
        fp::Guard guard;
        const Extended Q = section.quality;
        const Extended w0 = formula(omega * section.frequency);
        const Extended excess = formula(gain - 1);  // Rb / Ra
        // The positive root, written so that nothing cancels.
        const Extended x = formula((Q * 4) / (1 + x87::sqrt(formula(1 + ((excess * 8) * Q) * Q))));
        Stage s;
        if (method == 1) {
            // Ra = Rx too: the stage needs one value of resistor besides Rb.
            const Extended Rx = given;
            s.R1 = Rx;
            s.R2 = Rx;
            s.C1 = formula(x / (w0 * Rx));
            s.C2 = formula(1 / ((w0 * Rx) * x));
            s.Ra = Rx;
            s.Rb = formula(excess * Rx);
        } else {
            s.C2 = given;
            s.C1 = formula(x * (x * s.C2));
            const Extended R = formula(1 / ((w0 * x) * s.C2));
            s.R1 = R;
            s.R2 = R;
            // No resistance was given, so Ra and Rb are chosen for the op-amp's
            // bias currents: at DC the plus input sees R1 + R2 (the capacitors
            // open), the minus input Ra || Rb, and equal resistances make the
            // two currents' offsets cancel. Ra || Rb = 2R with Rb = (K - 1) Ra
            // gives Ra = 2R K / (K - 1), Rb = 2R K.
            const Extended seen = formula(R * 2);
            s.Ra = formula((seen * gain) / excess);
            s.Rb = formula(seen * gain);
        }
        if (!allNormal(partValues(s))) {
            return outOfRange();
        }
        return s;
    } catch (const EMathError&) {
        return outOfRange();
    }
}

GainStageFigures SallenKeyGain::figures(const Stage& s) {
    return figuresOf(response(s));
}

std::array<ComponentLine, 6> SallenKeyGain::componentLines(const Stage& s) {
    const auto filter = SallenKey::componentLines({s.R1, s.R2, s.C1, s.C2});
    return {{filter[0],
             filter[1],
             filter[2],
             filter[3],
             {"  Ra := ", s.Ra, " (ohm)"},
             {"  Rb := ", s.Rb, " (ohm)"}}};
}

SallenKeyGain::Response SallenKeyGain::response(const Stage& s) {
    fp::Guard guard;
    Response r;
    r.b0 = formula(1 / (((s.R1 * s.R2) * s.C1) * s.C2));
    // (1 / C1)(1 / R1 + 1 / R2) + (1 - K) / (R2 C2), with 1 - K = -Rb / Ra.
    r.b1 = formula((1 / s.C1) * (1 / s.R1 + 1 / s.R2) - (s.Rb / s.Ra) / (s.R2 * s.C2));
    r.K = formula((1 + s.Rb / s.Ra) * r.b0);
    return r;
}

Biquad SallenKeyGain::biquad(std::span<const double, 6> v) {
    const double R1 = v[0], R2 = v[1], C1 = v[2], C2 = v[3], Ra = v[4], Rb = v[5];
    const double b0 = 1 / (((R1 * R2) * C1) * C2);
    return {(1 + Rb / Ra) * b0, (1 / C1) * (1 / R1 + 1 / R2) - (Rb / Ra) / (R2 * C2), b0};
}

}  // namespace tessaron

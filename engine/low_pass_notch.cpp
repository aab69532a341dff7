// SPDX-License-Identifier: GPL-3.0-or-later

#include "engine/low_pass_notch.h"

#include "engine/stage_math.h"

namespace tessaron {

namespace {

// Why a section cannot be built, or nothing when it can.
std::optional<Finding> refusalOf(int method, const PrototypeSection& section, Extended omega,
                                 Extended given) {
    // The method is checked first, so the message for a bad given value can name Rx or C2 by it;
    // each later test is written as !(x > 0) so that NaN fails it too.
    if (method != 1 && method != 2) {
        return errorAbout("method", "The low-pass notch is sized by method 1 or 2.");
    }
    if (!(section.quality > 0)) {
        return errorAbout("quality", "A low-pass notch needs a pole pair of positive Q.");
    }
    if (!(section.frequency > 0) || !(omega > 0)) {
        return errorAbout("frequency", "A low-pass notch needs a positive pole frequency.");
    }
    // Only a zero strictly above the pole keeps rho - 1, and so v, positive and finite.
    if (!(section.zeroFrequency > section.frequency)) {
        return errorAbout("zero-frequency",
                          "A low-pass notch needs its zero above its pole frequency; "
                          "this section's zero lies at or below it, or it has none.");
    }
    if (!(given > 0)) {
        return errorAbout("given", method == 1 ? "Rx must be above 0 ohm for a low-pass notch."
                                               : "C2 must be above 0 F for a low-pass notch.");
    }
    return std::nullopt;
}

}  // namespace

std::variant<LowPassNotch::Stage, Finding> LowPassNotch::size(int method,
                                                              const PrototypeSection& section,
                                                              Extended omega, Extended given) {
    fp::Guard guard;
    // Every refusal comes before the first formula, so no formula below meets a zero, negative or
    // NaN input.
    if (auto refusal = refusalOf(method, section, omega, given)) {
        return *std::move(refusal);
    }
    const Extended Q = section.quality;
    const Extended w0 = formula(omega * section.frequency);
    const Extended ratio = formula(section.zeroFrequency / section.frequency);
    const Extended rho = formula(ratio * ratio);
    // Above 0: wz / w0 is at least 1 + ulp, and its square at least 1 + 2 ulp.
    const Extended rhoLess1 = formula(rho - 1);
    // Worked example with Q = 1 and rho = 4: rhoLess1 = 3, v = 4 / 6 = 2/3, u = 2 (4/9) / 4 = 2/9,
    // groundShare = 27/44 and inputShare = 17/44, which sum to 1 as C2 + C3 = c requires.
    const Extended v = formula(rho / ((Q * 2) * rhoLess1));
    const Extended u = formula(((v * v) * 2) / rho);  // R4 / R3
    // C2 and C3 as shares of c = C2 + C3, each without a difference.
    const Extended groundShare = formula(rhoLess1 / (rho * (u + 1)));
    const Extended inputShare = formula((u * rho + 1) / (rho * (u + 1)));
    Stage s;
    Extended c;
    // Method 1 takes R and gets c = v / (w0 R); method 2 inverts that, taking c from the given C2
    // and then R1 from c.
    if (method == 1) {
        s.R1 = given;
        c = formula(v / (w0 * given));
    } else {
        c = formula(given / groundShare);
        s.R1 = formula(v / (w0 * c));
    }
    s.R2 = s.R1;
    s.R4 = s.R1;
    s.R3 = formula(s.R4 / u);
    s.C1 = formula(c / (v * v));
    // Method 2 stores the given C2 itself rather than c * groundShare, so the fixed part is not
    // rounded.
    s.C2 = method == 1 ? formula(c * groundShare) : given;
    s.C3 = formula(c * inputShare);
    return s;
}

LowPassNotch::Response LowPassNotch::response(const Stage& s) {
    fp::Guard guard;
    const Extended c = formula(s.C2 + s.C3);
    const Extended g1 = formula(1 / s.R1);
    const Extended g2 = formula(1 / s.R2);
    const Extended g12 = formula(g1 + g2);
    const Extended divider = formula(s.R4 / s.R3);
    Response r;
    // The coefficients follow the header's formulas, with divider = R4 / R3.
    r.b0 = formula((g1 * g2) / (s.C1 * c));
    r.b1 = formula(g12 / s.C1 - (g2 * divider) / c);
    r.n2 = formula((s.C3 - s.C2 * divider) / c);
    r.n1 = formula((s.C3 * g12 - divider * (s.C1 * g2 + s.C2 * g12)) / (s.C1 * c));
    // n0 equals b0 for any parts, which is what makes figures() report a DC gain of exactly 1.
    r.n0 = r.b0;
    return r;
}

LowPassNotch::Figures LowPassNotch::figures(const Stage& s) {
    fp::Guard guard;
    const Response r = response(s);
    // Natural frequency is sqrt(b0), Q is w0 / b1 and the notch is at sqrt(n0 / n2); the two
    // frequencies are divided by 2 pi to give Hz.
    const Extended w0 = formula(x87::sqrt(r.b0));
    return {formula(w0 / kTwoPi), formula(w0 / r.b1), formula(x87::sqrt(r.n0 / r.n2) / kTwoPi),
            formula(r.n0 / r.b0)};
}

std::array<ComponentLine, 7> LowPassNotch::componentLines(const Stage& s) {
    // The lines follow kParts' order, which is also partValues' order.
    return {{{"  R1 := ", s.R1, " (ohm)"},
             {"  R2 := ", s.R2, " (ohm)"},
             {"  C1 := ", s.C1, " (F)"},
             {"  C2 := ", s.C2, " (F)"},
             {"  C3 := ", s.C3, " (F)"},
             {"  R3 := ", s.R3, " (ohm)"},
             {"  R4 := ", s.R4, " (ohm)"}}};
}

ZeroedBiquad LowPassNotch::biquad(std::span<const double, 7> v) {
    // The values arrive in kParts' order; the expressions are the same as response()'s, evaluated
    // in double.
    const double R1 = v[0], R2 = v[1], C1 = v[2], C2 = v[3], C3 = v[4], R3 = v[5], R4 = v[6];
    const double c = C2 + C3;
    const double g1 = 1 / R1, g2 = 1 / R2, g12 = g1 + g2, divider = R4 / R3;
    const double b0 = (g1 * g2) / (C1 * c);
    return {(C3 - C2 * divider) / c, (C3 * g12 - divider * (C1 * g2 + C2 * g12)) / (C1 * c), b0,
            g12 / C1 - (g2 * divider) / c, b0};
}

}  // namespace tessaron

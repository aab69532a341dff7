// SPDX-License-Identifier: GPL-3.0-or-later

#include <cmath>

#include "engine/all_pole_families.h"
#include "mathlib/fp_guard.h"
#include "mathlib/x87_instructions.h"

namespace tessaron::all_pole {
namespace {

// The upper half of poles spread at the angles theta_m = pi m / (2 N),
// m = N - 1, N - 3, ... down to 0 or 1, over the ellipse of semi-axes `across`
// (real) and `along` (imaginary):
//   p_m = -across cos(theta_m) + j along sin(theta_m).
// m = 0 puts an odd order's real pole on the axis with sin(0) = 0 exactly.
std::vector<Pole> ellipsePoles(int order, Extended across, Extended along) {
    std::vector<Pole> poles;
    const Extended step = fp::checked(x87::pi() / (2 * order));
    for (int m = order - 1; m >= 0; m -= 2) {
        const Extended theta = fp::checked(m * step);
        poles.emplace_back(fp::checked(-across * std::cos(theta)),
                           fp::checked(along * std::sin(theta)));
    }
    return poles;
}

}  // namespace

std::vector<Pole> butterworthPoles(int order) {
    return ellipsePoles(order, 1, 1);
}

// With eps^2 = 10^(ripple / 10) - 1 and mu = asinh(1 / eps) / N the poles are
// -sinh(mu + j theta_m), as scipy's cheb1ap places them: the loss reaches the
// ripple last at w = 1. The gain is half the peaks' power where
// T_N(w) = 1 / eps, at w = cosh(acosh(1 / eps) / N), which MinusThreeDb moves
// to 1. eps^2 by expm1, which keeps the digits of a ripple of 0.001 dB.
std::vector<Pole> chebyshevPoles(int order, Extended rippleDb, CutoffPoint cutoff) {
    const Extended ln10 = 2.302585092994045684017991454684364208L;
    const Extended inverseEps =
        fp::checked(1 / std::sqrt(fp::checked(std::expm1(rippleDb * ln10 / 10))));
    const Extended mu = fp::checked(std::asinh(inverseEps) / order);
    std::vector<Pole> poles =
        ellipsePoles(order, fp::checked(std::sinh(mu)), fp::checked(std::cosh(mu)));
    if (cutoff == CutoffPoint::MinusThreeDb) {
        const Extended halfPower = fp::checked(std::cosh(std::acosh(inverseEps) / order));
        for (Pole& p : poles) {
            p = {fp::checked(p.real() / halfPower), fp::checked(p.imag() / halfPower)};
        }
    }
    return poles;
}

}  // namespace tessaron::all_pole

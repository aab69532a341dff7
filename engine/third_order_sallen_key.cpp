// SPDX-License-Identifier: GPL-3.0-or-later

#include "engine/third_order_sallen_key.h"

#include <algorithm>
#include <array>
#include <complex>
#include <optional>
#include <span>
#include <stdexcept>
#include <vector>

#include "engine/polished_roots.h"
#include "engine/real_polynomial.h"
#include "engine/stage_math.h"

namespace tessaron {
namespace {

using Root = std::complex<Extended>;

// The target 1 / H(s) = 1 + b1 s + b2 s^2 + b3 s^3 in the prototype's time.
struct Target {
    Extended b1;
    Extended b2;
    Extended b3;
};

Target targetOf(const PrototypeSection& realPole, const PrototypeSection& pair) {
    const Extended p = realPole.frequency;
    const Extended w = pair.frequency;
    const Extended q = pair.quality;
    return {formula(1 / p + 1 / (w * q)), formula(1 / (w * w) + 1 / ((p * w) * q)),
            formula(1 / ((p * w) * w))};
}

// Three positive values, R C1, R C2, R C3 for method 1 or omega C2 R1, R2,
// R3 for method 2.
using Triple = std::array<Extended, 3>;

Extended spreadOf(const Triple& t) {
    const auto [smallest, largest] = std::minmax_element(t.begin(), t.end());
    return formula(*largest / *smallest);
}

// Of the designs, the one of least spread; none where there is none.
std::optional<Triple> leastSpread(const std::vector<Triple>& designs) {
    std::optional<Triple> best;
    for (const Triple& t : designs) {
        if (!best || spreadOf(t) < spreadOf(*best)) {
            best = t;
        }
    }
    return best;
}

// The positive real roots of c, lowest power first.
std::vector<Extended> positiveRoots(std::span<const Extended> c) {
    std::vector<Extended> positive;
    if (const std::optional<std::vector<Root>> roots = polishedRoots(c)) {
        for (const Root& root : *roots) {
            if (root.imag() == 0 && root.real() > 0) {
                positive.push_back(root.real());
            }
        }
    }
    return positive;
}

// Method 1: x, y, z = R C1, R C2, R C3 in the prototype's time (header).
std::optional<Triple> equalResistorDesign(const Target& t) {
    const std::array<Extended, 4> cubic = {formula(2 * t.b3 - t.b1 * t.b2),
                                           formula(2 * (t.b1 * t.b1) + 3 * t.b2),
                                           formula(-12 * t.b1), 18};
    std::vector<Triple> designs;
    for (const Extended z : positiveRoots(cubic)) {
        // The cubic is above 2 b3 for z >= b1 / 3, so x is positive.
        const Extended x = formula(t.b1 - 3 * z);
        designs.push_back({x, formula(t.b3 / (x * z)), z});
    }
    return leastSpread(designs);
}

// Method 2: the resistors r1, r2, r3 = omega C2 R1, R2, R3, with C1 = C2 and
// C3 = gamma C2 (header). In C2's units the three equations read
//   r1 (1 + gamma) + gamma (r2 + r3) = b1,
//   gamma r1 (r2 + r3) + gamma r3 (r1 + r2) = b2,
//   gamma r1 r2 r3 = b3.
// The first gives S = r2 + r3 and the last P = r2 r3 = k / r1, k = b3 / gamma,
// both in r1; the second then gives r3 = N / (gamma r1^2), with
// N = b2 r1 - gamma r1^2 S - gamma k; and r2 r3 = (S - r3) r3 = P is, times
// gamma^2 r1^4, the sextic gamma S N r1^2 - N^2 - gamma^2 k r1^3 = 0 in r1.
std::optional<Triple> capacitorRatioDesign(const Target& t, Extended gamma) {
    const Extended k = formula(t.b3 / gamma);
    const RealPolynomial S = {formula(t.b1 / gamma), formula(-(1 + gamma) / gamma)};
    const RealPolynomial r1Squared = {0, 0, 1};
    const RealPolynomial N =
        sum(RealPolynomial{formula(-gamma * k), t.b2}, product(r1Squared, S), -gamma);
    const RealPolynomial sextic =
        sum(sum(product(product(S, N), r1Squared), product(N, N), Extended(-1) / gamma),
            RealPolynomial{0, 0, 0, 1}, -(gamma * k));
    // The sextic's coefficients carry the rounding of its expansion, which
    // leaves a root for a pair of Q 20 some 1e-14 off. Newton's steps on
    // the mismatch r2 r3 - P itself, each term computed afresh from r1,
    // take it to the last digits.
    const Extended dS = formula(-(1 + gamma) / gamma);
    struct AtR1 {
        Extended sum23, r2, r3, mismatch, slope;
    };
    const auto at = [&](Extended r1) {
        const Extended sum23 = formula((t.b1 - r1 * (1 + gamma)) / gamma);
        const Extended n = formula((t.b2 * r1 - ((gamma * r1) * r1) * sum23) - gamma * k);
        const Extended dN = formula((t.b2 - ((2 * gamma) * r1) * sum23) - ((gamma * r1) * r1) * dS);
        const Extended r3 = formula(n / ((gamma * r1) * r1));
        const Extended dR3 = formula((dN * r1 - 2 * n) / (((gamma * r1) * r1) * r1));
        const Extended r2 = formula(sum23 - r3);
        return AtR1{sum23, r2, r3, formula(r2 * r3 - k / r1),
                    formula(((dS - dR3) * r3 + r2 * dR3) + k / (r1 * r1))};
    };
    std::vector<Triple> designs;
    for (Extended r1 : positiveRoots(sextic)) {
        for (int step = 0; step < 3; ++step) {
            const AtR1 d = at(r1);
            r1 = formula(r1 - d.mismatch / d.slope);
        }
        const AtR1 d = at(r1);
        if (r1 > 0 && d.sum23 > 0 && d.r2 > 0 && d.r3 > 0) {
            designs.push_back({r1, d.r2, d.r3});
        }
    }
    return leastSpread(designs);
}

Finding refusal(int method) {
    if (method == 1) {
        return errorAbout(
            "",
            "A unity-gain third-order Sallen-Key stage with equal resistors cannot build this "
            "real pole with this pair: its Q is too high beside the pole. Fixing C2 (method 2) "
            "builds it with unequal resistors; or build the real pole as a first-order stage "
            "of its own and the pair as a second-order stage.");
    }
    return errorAbout(
        "",
        "A unity-gain third-order Sallen-Key stage cannot build this real pole with this "
        "pair. Build the real pole as a first-order stage of its own and the pair as a "
        "second-order stage.");
}

}  // namespace

std::variant<ThirdOrderSallenKey::Stage, Finding> ThirdOrderSallenKey::size(
    int method, const PrototypeSection& realPole, const PrototypeSection& pair, Extended omega,
    Extended given) {
    fp::Guard guard;
    const Target target = targetOf(realPole, pair);
    Stage s;
    if (method == 1) {
        const std::optional<Triple> t = equalResistorDesign(target);
        if (!t) {
            return refusal(method);
        }
        const auto [x, y, z] = *t;
        s.R1 = given;
        s.R2 = given;
        s.R3 = given;
        s.C1 = formula(x / (omega * given));
        s.C2 = formula(y / (omega * given));
        s.C3 = formula(z / (omega * given));
        return s;
    }
    const Extended gamma = formula(1 / ((pair.quality * pair.quality) * 16));
    const std::optional<Triple> r = capacitorRatioDesign(target, gamma);
    if (!r) {
        return refusal(method);
    }
    const auto [r1, r2, r3] = *r;
    const Extended unit = formula(1 / (omega * given));
    s.R1 = formula(r1 * unit);
    s.R2 = formula(r2 * unit);
    s.R3 = formula(r3 * unit);
    s.C1 = given;
    s.C2 = given;
    s.C3 = formula(gamma * given);
    return s;
}

ThirdOrderFigures ThirdOrderSallenKey::figures(const Stage& s) {
    fp::Guard guard;
    const Response r = response(s);
    // The roots of the denominator in s = u t, u = a2 (the sum of the
    // roots' real parts), so that the root finder sees them near 1 whatever
    // the cutoff: at 200 kHz a0 is some 1e18.
    const Extended u = r.a2;
    const std::array<Extended, 4> denominator = {formula(r.a0 / ((u * u) * u)),
                                                 formula(r.a1 / (u * u)), 1, 1};
    std::optional<std::vector<Root>> roots = polishedRoots(denominator);
    if (!roots || roots->size() != 3) {
        throw std::domain_error("The third-order stage's poles were not found.");
    }
    for (Root& root : *roots) {
        root *= u;
    }
    // The real pole is the root apart from the other two: the one on the
    // real axis beside a pair, or where all three are real, the one farthest
    // from its neighbours.
    std::size_t lone = 0;
    Extended farthest = -1;
    for (std::size_t i = 0; i < 3; ++i) {
        const Root& a = (*roots)[(i + 1) % 3];
        const Root& b = (*roots)[(i + 2) % 3];
        const Root& c = (*roots)[i];
        if (c.imag() != 0) {
            continue;
        }
        const Extended distance = fp::checked(std::min(std::abs(c - a), std::abs(c - b)));
        if (distance > farthest) {
            farthest = distance;
            lone = i;
        }
    }
    const Root& first = (*roots)[(lone + 1) % 3];
    const Root& second = (*roots)[(lone + 2) % 3];
    const Extended w0 = formula(x87::sqrt((first * second).real()));
    const Extended damping = formula(-(first + second).real());
    return {formula(-(*roots)[lone].real() / kTwoPi), formula(w0 / kTwoPi), formula(w0 / damping),
            1};
}

std::array<ComponentLine, 6> ThirdOrderSallenKey::componentLines(const Stage& s) {
    return {{{"  R1 := ", s.R1, " (ohm)"},
             {"  R2 := ", s.R2, " (ohm)"},
             {"  R3 := ", s.R3, " (ohm)"},
             {"  C1 := ", s.C1, " (F)"},
             {"  C2 := ", s.C2, " (F)"},
             {"  C3 := ", s.C3, " (F)"}}};
}

ThirdOrderSallenKey::Response ThirdOrderSallenKey::response(const Stage& s) {
    const Extended product = formula(((s.R1 * s.R2) * s.R3) * ((s.C1 * s.C2) * s.C3));
    Response r;
    r.a0 = formula(1 / product);
    // 1 / H(s) as in the header, divided through by its s^3 term.
    r.a2 = formula(((s.R1 * s.C1) * s.C3 * (s.R2 + s.R3) + (s.R3 * s.C2) * s.C3 * (s.R1 + s.R2)) /
                   product);
    r.a1 = formula((s.R1 * s.C1 + ((s.R1 + s.R2) + s.R3) * s.C3) / product);
    r.K = r.a0;
    return r;
}

ThirdOrderSection ThirdOrderSallenKey::section(std::span<const double, 6> v) {
    const double R1 = v[0], R2 = v[1], R3 = v[2], C1 = v[3], C2 = v[4], C3 = v[5];
    const double product = ((R1 * R2) * R3) * ((C1 * C2) * C3);
    const double a0 = 1 / product;
    return {a0, ((R1 * C1) * C3 * (R2 + R3) + (R3 * C2) * C3 * (R1 + R2)) / product,
            (R1 * C1 + ((R1 + R2) + R3) * C3) / product, a0};
}

}  // namespace tessaron

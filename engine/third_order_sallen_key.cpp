// SPDX-License-Identifier: GPL-3.0-or-later

#include "engine/third_order_sallen_key.h"

#include <algorithm>
#include <array>
#include <complex>
#include <optional>
#include <stdexcept>
#include <vector>

#include "engine/polished_roots.h"
#include "engine/stage_math.h"

namespace tessaron {
namespace {

using Root = std::complex<Extended>;

// The time constants R C1, R C2, R C3 of the equal-resistor design, in the
// prototype's time.
struct TimeConstants {
    Extended x;
    Extended y;
    Extended z;
};

Extended spreadOf(const TimeConstants& t) {
    const Extended largest = std::max({t.x, t.y, t.z});
    const Extended smallest = std::min({t.x, t.y, t.z});
    return formula(largest / smallest);
}

std::optional<TimeConstants> equalResistorDesign(const PrototypeSection& realPole,
                                                 const PrototypeSection& pair) {
    const Extended p = realPole.frequency;
    const Extended w = pair.frequency;
    const Extended q = pair.quality;
    const Extended b1 = formula(1 / p + 1 / (w * q));
    const Extended b2 = formula(1 / (w * w) + 1 / ((p * w) * q));
    const Extended b3 = formula(1 / ((p * w) * w));
    const std::array<Extended, 4> cubic = {formula(2 * b3 - b1 * b2),
                                           formula(2 * (b1 * b1) + 3 * b2), formula(-12 * b1), 18};
    const std::optional<std::vector<Root>> roots = polishedRoots(cubic);
    if (!roots) {
        return std::nullopt;
    }
    std::optional<TimeConstants> best;
    for (const Root& root : *roots) {
        const Extended z = root.real();
        if (root.imag() != 0 || !(z > 0)) {
            continue;
        }
        // The cubic is above 2 b3 for z >= b1 / 3, so x is positive.
        const Extended x = formula(b1 - 3 * z);
        const TimeConstants t{x, formula(b3 / (x * z)), z};
        if (!best || spreadOf(t) < spreadOf(*best)) {
            best = t;
        }
    }
    return best;
}

}  // namespace

std::variant<ThirdOrderSallenKey::Stage, Finding> ThirdOrderSallenKey::size(
    int method, const PrototypeSection& realPole, const PrototypeSection& pair, Extended omega,
    Extended given) {
    fp::Guard guard;
    const std::optional<TimeConstants> t = equalResistorDesign(realPole, pair);
    if (!t) {
        return errorAbout(
            "",
            "A unity-gain third-order Sallen-Key stage with equal resistors cannot build this "
            "real pole with this pair: its Q is too high beside the pole. Build the real pole "
            "as a first-order stage of its own and the pair as a second-order stage.");
    }
    Stage s;
    if (method == 1) {
        s.R1 = given;
        s.C2 = formula(t->y / (omega * given));
    } else {
        s.R1 = formula(t->y / (omega * given));
        s.C2 = given;
    }
    s.R2 = s.R1;
    s.R3 = s.R1;
    s.C1 = formula(t->x / (omega * s.R1));
    s.C3 = formula(t->z / (omega * s.R1));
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

// SPDX-License-Identifier: GPL-3.0-or-later

#include "engine/ladder_expansion.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include "engine/wide.h"
#include "mathlib/fp_guard.h"

namespace tessaron {
namespace {

// The continued fraction loses digits from arm to arm, up to ten of them over
// the twelve arms of a Linkwitz-Riley expanded from the source, so the
// immittances are multiplied out and expanded with twice extended precision.
using WidePolynomial = Polynomial<Wide>;

// The impedance or admittance the rest of the ladder presents, high / low,
// with a pole at infinity: high's degree is one above low's.
struct Immittance {
    WidePolynomial high;
    WidePolynomial low;
    bool impedance = true;  // at a series arm; an admittance at a shunt arm
};

bool positive(Wide value) {
    return isPositiveFinite(value);
}

bool hasPoleAtInfinity(const Immittance& x) {
    return degreeOf(x.high) == degreeOf(x.low) + 1;
}

// The inductor (at a series arm) or capacitor (at a shunt arm) of a pole at
// infinity.
LadderElement alone(bool impedance, Wide value) {
    return impedance ? LadderElement{LadderArm::SeriesInductor, rounded(value), 0}
                     : LadderElement{LadderArm::ShuntCapacitor, 0, rounded(value)};
}

// Removes part of x's pole at infinity, k s, so that x - k s vanishes at j w,
// then the whole pole of 1 / (x - k s) at +-j w, 2 r s / (s^2 + w^2): an L-C
// resonator in the other kind of arm. Nothing when a value is not positive.
std::optional<Immittance> shiftedZero(Immittance x, Extended zero,
                                      std::vector<LadderElement>& out) {
    const Wide w = zero;
    const Wide w2 = fp::checkedX87(w * w);
    const AxisValue<Wide> high = valueOnAxis(x.high, w);
    const AxisValue<Wide> low = valueOnAxis(x.low, w);
    // x(jw) is a reactance there (the ladder passes nothing at a zero of its
    // transmission): k = Im x(jw) / w.
    const Wide k = fp::checkedX87((high.imag * low.real - high.real * low.imag) /
                                  ((low.real * low.real + low.imag * low.imag) * w));
    const Wide atInfinity = fp::checkedX87(x.high.back() / x.low.back());
    if (!positive(k) || !(k < atInfinity)) {
        return std::nullopt;
    }
    const WidePolynomial q = quotientByQuadratic(sum(x.high, timesS(x.low), -k), w2);
    // The residue of low / ((s^2 + w^2) q) at jw, times 2: low(jw) / (jw q(jw)).
    const AxisValue<Wide> atZero = valueOnAxis(q, w);
    const Wide twiceResidue =
        fp::checkedX87((low.real * atZero.imag - low.imag * atZero.real) /
                       ((atZero.real * atZero.real + atZero.imag * atZero.imag) * -w));
    if (!positive(twiceResidue)) {
        return std::nullopt;
    }
    WidePolynomial r = quotientByQuadratic(sum(x.low, timesS(q), -twiceResidue), w2);
    out.push_back(alone(x.impedance, k));
    // The resonator's immittance 2 r s / (s^2 + w^2) is of the other kind: an
    // admittance 1 / (L s + 1 / (C s)) of a shunt arm, or an impedance of a
    // series trap.
    const Extended first = rounded(fp::checkedX87(Wide(1) / twiceResidue));
    const Extended second = rounded(fp::checkedX87(twiceResidue / w2));
    out.push_back(x.impedance ? LadderElement{LadderArm::ShuntResonator, first, second}
                              : LadderElement{LadderArm::SeriesTrap, second, first});
    Immittance rest{q, std::move(r), x.impedance};
    trim(rest.high);
    trim(rest.low);
    if (!hasPoleAtInfinity(rest)) {
        return std::nullopt;
    }
    return rest;
}

// Removes the pole at infinity whole, arm by arm, down to the load, and
// returns the load. Past the last zero of finite frequency every transmission
// zero is at infinity, so each remainder falls two degrees: the coefficient
// rounding leaves in its place is dropped.
std::optional<Extended> expandedToTheLoad(Immittance x, std::vector<LadderElement>& out) {
    while (degreeOf(x.high) > 0) {
        if (!hasPoleAtInfinity(x)) {
            return std::nullopt;
        }
        const Wide k = fp::checkedX87(x.high.back() / x.low.back());
        if (!positive(k)) {
            return std::nullopt;
        }
        out.push_back(alone(x.impedance, k));
        WidePolynomial rest = sum(x.high, timesS(x.low), -k);
        rest.resize(static_cast<std::size_t>(std::max(degreeOf(x.low) - 1, 0)) + 1);
        x = Immittance{std::move(x.low), std::move(rest), !x.impedance};
    }
    if (degreeOf(x.low) != 0) {
        return std::nullopt;
    }
    const Wide load = fp::checkedX87(x.impedance ? x.high[0] / x.low[0] : x.low[0] / x.high[0]);
    if (!positive(load)) {
        return std::nullopt;
    }
    return rounded(load);
}

// Zero shifting for each zero left, in the order that first gives positive
// elements throughout, then the rest down to the load, whose resistance it
// returns.
std::optional<Extended> expanded(const Immittance& x, std::vector<Extended>& zeros,
                                 std::vector<LadderElement>& out) {
    if (zeros.empty()) {
        return expandedToTheLoad(x, out);
    }
    const std::size_t kept = out.size();
    for (std::size_t i = 0; i < zeros.size(); ++i) {
        const Extended zero = zeros[i];
        const std::optional<Immittance> rest = shiftedZero(x, zero, out);
        if (rest) {
            zeros.erase(zeros.begin() + static_cast<std::ptrdiff_t>(i));
            const std::optional<Extended> load = expanded(*rest, zeros, out);
            zeros.insert(zeros.begin() + static_cast<std::ptrdiff_t>(i), zero);
            if (load) {
                return load;
            }
        }
        out.resize(kept);
    }
    return std::nullopt;
}

// The immittance at the end whose reflection is F / D, with its pole at
// infinity. F's leading coefficient is D's or its negative, so one of D +- F
// loses its highest power exactly: Zin = (D + F) / (D - F) when F leads with
// +1 (a series inductor first), Yin = (D - F) / (D + F) when it leads with -1.
std::optional<Immittance> inputImmittance(const WidePolynomial& denominator,
                                          const WidePolynomial& reflection) {
    WidePolynomial plus = sum(denominator, reflection);
    WidePolynomial minus = sum(denominator, reflection, Wide(-1));
    const bool seriesFirst = Wide(0) < reflection.back();
    (seriesFirst ? minus : plus).back() = Wide(0);
    trim(plus);
    trim(minus);
    Immittance input = seriesFirst ? Immittance{std::move(plus), std::move(minus), true}
                                   : Immittance{std::move(minus), std::move(plus), false};
    if (!hasPoleAtInfinity(input)) {
        return std::nullopt;
    }
    return input;
}

// -F(-s): the reflection S22 = -F(-s) / D(s) at the load, in its units.
WidePolynomial seenFromTheLoad(WidePolynomial reflection) {
    for (std::size_t i = 0; i < reflection.size(); i += 2) {
        reflection[i] = -reflection[i];
    }
    return reflection;
}

void numberTheNodes(ExpandedLadder& ladder) {
    int node = Ladder::kInputNode;
    for (LadderElement& element : ladder.elements) {
        element.fromNode = node;
        const bool series =
            element.arm == LadderArm::SeriesInductor || element.arm == LadderArm::SeriesTrap;
        element.toNode = series ? ++node : Ladder::kGround;
    }
    ladder.outputNode = node;
}

}  // namespace

std::optional<ExpandedLadder> expandedLadder(const RootedPolynomial& denominator,
                                             const RootedPolynomial& reflection,
                                             std::span<const Extended> zeroFrequencies,
                                             bool fromTheLoad) {
    fp::Guard guard;
    const WidePolynomial d = multipliedOut<Wide>(denominator);
    const WidePolynomial f = multipliedOut<Wide>(reflection);
    const std::optional<Immittance> input =
        inputImmittance(d, fromTheLoad ? seenFromTheLoad(f) : f);
    if (!input) {
        return std::nullopt;
    }
    std::vector<Extended> zeros(zeroFrequencies.begin(), zeroFrequencies.end());
    std::sort(zeros.begin(), zeros.end(), std::greater<>());
    std::vector<LadderElement> arms;
    const std::optional<Extended> end = expanded(*input, zeros, arms);
    if (!end) {
        return std::nullopt;
    }
    ExpandedLadder ladder;
    if (fromTheLoad) {
        // The arms come out in units of the load, last first, and end in RS / RL.
        ladder.loadResistance = fp::checkedX87(1 / *end);
        for (auto arm = arms.rbegin(); arm != arms.rend(); ++arm) {
            ladder.elements.push_back({arm->arm,
                                       fp::checkedX87(arm->inductance * ladder.loadResistance),
                                       fp::checkedX87(arm->capacitance / ladder.loadResistance)});
        }
    } else {
        ladder.loadResistance = *end;
        ladder.elements = std::move(arms);
    }
    numberTheNodes(ladder);
    return ladder;
}

}  // namespace tessaron

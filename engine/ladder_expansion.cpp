// SPDX-License-Identifier: GPL-3.0-or-later

#include "engine/ladder_expansion.h"

#include <algorithm>
#include <cmath>
#include <complex>
#include <functional>
#include <limits>

#include "mathlib/fp_guard.h"

namespace tessaron {
namespace {

// The impedance or admittance the rest of the ladder presents, high / low,
// with a pole at infinity: high's degree is one above low's.
struct Immittance {
    RealPolynomial high;
    RealPolynomial low;
    bool impedance = true;  // at a series arm; an admittance at a shunt arm
};

bool positive(Extended value) {
    return std::isfinite(value) && value > 0;
}

bool hasPoleAtInfinity(const Immittance& x) {
    return degreeOf(x.high) == degreeOf(x.low) + 1;
}

// The inductor (at a series arm) or capacitor (at a shunt arm) of a pole at
// infinity.
LadderElement alone(bool impedance, Extended value) {
    return impedance ? LadderElement{LadderArm::SeriesInductor, value, 0}
                     : LadderElement{LadderArm::ShuntCapacitor, 0, value};
}

// Removes part of x's pole at infinity, k s, so that x - k s vanishes at j w,
// then the whole pole of 1 / (x - k s) at +-j w, 2 r s / (s^2 + w^2): an L-C
// resonator in the other kind of arm. Nothing when a value is not positive.
std::optional<Immittance> shiftedZero(Immittance x, Extended zero,
                                      std::vector<LadderElement>& out) {
    const Extended w = zero;
    const Extended w2 = fp::checkedX87(w * w);
    const std::complex<Extended> high = valueOnAxis(x.high, w);
    const std::complex<Extended> low = valueOnAxis(x.low, w);
    // x(jw) is a reactance there (the ladder passes nothing at a zero of its
    // transmission): k = Im x(jw) / w.
    const Extended k = fp::checkedX87((high.imag() * low.real() - high.real() * low.imag()) /
                                      ((low.real() * low.real() + low.imag() * low.imag()) * w));
    const Extended atInfinity = fp::checkedX87(x.high.back() / x.low.back());
    if (!positive(k) || !(k < atInfinity)) {
        return std::nullopt;
    }
    const RealPolynomial q = quotientByQuadratic(sum(x.high, timesS(x.low), -k), w2);
    // The residue of low / ((s^2 + w^2) q) at jw, times 2: low(jw) / (jw q(jw)).
    const std::complex<Extended> atZero = valueOnAxis(q, w);
    const Extended twiceResidue =
        fp::checkedX87((low.real() * atZero.imag() - low.imag() * atZero.real()) /
                       ((atZero.real() * atZero.real() + atZero.imag() * atZero.imag()) * -w));
    if (!positive(twiceResidue)) {
        return std::nullopt;
    }
    RealPolynomial r = quotientByQuadratic(sum(x.low, timesS(q), -twiceResidue), w2);
    out.push_back(alone(x.impedance, k));
    // The resonator's immittance 2 r s / (s^2 + w^2) is of the other kind: an
    // admittance 1 / (L s + 1 / (C s)) of a shunt arm, or an impedance of a
    // series trap.
    const Extended first = fp::checkedX87(1 / twiceResidue);
    const Extended second = fp::checkedX87(twiceResidue / w2);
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

// Removes the pole at infinity whole, arm by arm, `count` arms or down to the
// load. Past the last zero of finite frequency every transmission zero is at
// infinity, so each remainder falls two degrees: the coefficient rounding
// leaves in its place is dropped.
bool removedWhole(Immittance& x, std::size_t count, std::vector<LadderElement>& out) {
    for (std::size_t arm = 0; arm < count && degreeOf(x.high) > 0; ++arm) {
        if (!hasPoleAtInfinity(x)) {
            return false;
        }
        const Extended k = fp::checkedX87(x.high.back() / x.low.back());
        if (!positive(k)) {
            return false;
        }
        out.push_back(alone(x.impedance, k));
        RealPolynomial rest = sum(x.high, timesS(x.low), -k);
        rest.resize(static_cast<std::size_t>(std::max(degreeOf(x.low) - 1, 0)) + 1);
        x = Immittance{std::move(x.low), std::move(rest), !x.impedance};
    }
    return true;
}

// The resistance that ends the ladder, once x is a constant.
std::optional<Extended> loadOf(const Immittance& x) {
    if (degreeOf(x.high) != 0 || degreeOf(x.low) != 0) {
        return std::nullopt;
    }
    const Extended load = fp::checkedX87(x.impedance ? x.high[0] / x.low[0] : x.low[0] / x.high[0]);
    if (!positive(load)) {
        return std::nullopt;
    }
    return load;
}

// Zero shifting for each zero left, in the order that first gives positive
// elements throughout, then the rest down to the load.
std::optional<Extended> expanded(Immittance x, std::vector<Extended>& zeros,
                                 std::vector<LadderElement>& out) {
    if (zeros.empty()) {
        if (!removedWhole(x, std::numeric_limits<std::size_t>::max(), out)) {
            return std::nullopt;
        }
        return loadOf(x);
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
std::optional<Immittance> inputImmittance(const RealPolynomial& denominator,
                                          const RealPolynomial& reflection) {
    RealPolynomial plus = sum(denominator, reflection);
    RealPolynomial minus = sum(denominator, reflection, -1);
    const bool seriesFirst = reflection.back() > 0;
    (seriesFirst ? minus : plus).back() = 0;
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
RealPolynomial seenFromTheLoad(RealPolynomial reflection) {
    for (std::size_t i = 0; i < reflection.size(); i += 2) {
        reflection[i] = -reflection[i];
    }
    return reflection;
}

// Arms expanded from the load, in units of the load, put the other way
// round and in units of the source.
void appendTurnedRound(const std::vector<LadderElement>& fromTheLoad, Extended load,
                       std::vector<LadderElement>& out) {
    for (auto element = fromTheLoad.rbegin(); element != fromTheLoad.rend(); ++element) {
        out.push_back({element->arm, fp::checkedX87(element->inductance * load),
                       fp::checkedX87(element->capacitance / load)});
    }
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

std::optional<ExpandedLadder> fromOneEnd(const RealPolynomial& denominator,
                                         const RealPolynomial& reflection,
                                         std::span<const Extended> zeroFrequencies,
                                         bool fromTheLoad) {
    const std::optional<Immittance> input =
        inputImmittance(denominator, fromTheLoad ? seenFromTheLoad(reflection) : reflection);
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
        // It ends in RS / RL.
        ladder.loadResistance = fp::checkedX87(1 / *end);
        appendTurnedRound(arms, ladder.loadResistance, ladder.elements);
    } else {
        ladder.loadResistance = *end;
        ladder.elements = std::move(arms);
    }
    return ladder;
}

// Half the arms from each end, of a prototype without zeros; the load is
// Zin(0) = (D(0) + F(0)) / (D(0) - F(0)).
std::optional<ExpandedLadder> fromBothEnds(const RealPolynomial& denominator,
                                           const RealPolynomial& reflection) {
    std::optional<Immittance> source = inputImmittance(denominator, reflection);
    std::optional<Immittance> load = inputImmittance(denominator, seenFromTheLoad(reflection));
    if (!source || !load) {
        return std::nullopt;
    }
    const std::size_t order = denominator.size() - 1;
    ExpandedLadder ladder;
    std::vector<LadderElement> loadSide;
    if (!removedWhole(*source, order / 2, ladder.elements) ||
        !removedWhole(*load, order - order / 2, loadSide)) {
        return std::nullopt;
    }
    ladder.loadResistance =
        fp::checkedX87((denominator[0] + reflection[0]) / (denominator[0] - reflection[0]));
    if (!positive(ladder.loadResistance)) {
        return std::nullopt;
    }
    appendTurnedRound(loadSide, ladder.loadResistance, ladder.elements);
    return ladder;
}

}  // namespace

std::optional<ExpandedLadder> expandedLadder(const RealPolynomial& denominator,
                                             const RealPolynomial& reflection,
                                             std::span<const Extended> zeroFrequencies,
                                             ExpansionStart start) {
    fp::Guard guard;
    std::optional<ExpandedLadder> ladder =
        start == ExpansionStart::BothEnds && zeroFrequencies.empty()
            ? fromBothEnds(denominator, reflection)
            : fromOneEnd(denominator, reflection, zeroFrequencies, start == ExpansionStart::Load);
    if (ladder) {
        numberTheNodes(*ladder);
    }
    return ladder;
}

}  // namespace tessaron

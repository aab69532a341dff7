// SPDX-License-Identifier: GPL-3.0-or-later

#include "engine/ladder_reflection.h"

#include <cmath>
#include <complex>
#include <cstddef>
#include <optional>

#include "engine/reflection_roots.h"
#include "engine/wide.h"
#include "mathlib/fp_guard.h"

namespace tessaron {
namespace {

using Complex = std::complex<Extended>;

// A coefficient of F(s) F(-s) smaller than this share of the terms it gathers
// is rounding left from terms that cancel: the flat response of a Butterworth
// or inverse Chebyshev between equal terminations makes every coefficient but
// the highest vanish, and rounding would otherwise scatter a root of high
// multiplicity at 0 over a circle of radius (rounding)^(1/N). Rounding in
// extended precision leaves about 1e-18 of the terms.
constexpr Extended kCancelledShare = 1e-15L;

// How far from the prototype's the ladder's poles may lie, relative to their
// size: they move by the rounding of F's roots, 1e-18 or so (1e-15 for an
// elliptic of order 11 with its stop band 0.1 % above its pass band).
constexpr Extended kPoleDrift = 1e-12L;

// K (D(0) / N(0))^2 of F(s) F(-s) = D(s) D(-s) - K (D(0) / N(0))^2 N(s)^2, in
// Wide: D(0) is the product of -p over the poles, N(0) that of wz^2.
Wide wideScale(const Prototype& prototype, Extended ratio) {
    const Wide r = ratio;
    const Wide k = (Wide(2) / (r + Wide(1))) * (Wide(2) * r / (r + Wide(1)));
    Wide ratioAtDc = 1;
    for (const Complex p : prototype.poles) {
        const Wide re = p.real();
        const Wide im = p.imag();
        ratioAtDc = ratioAtDc * (p.imag() == 0 ? -re : re * re + im * im);
    }
    for (const Extended wz : prototype.zeroFrequencies) {
        ratioAtDc = ratioAtDc / (Wide(wz) * Wide(wz));
    }
    return fp::checkedX87(k * ratioAtDc * ratioAtDc);
}

// F(s) F(-s) + scale N(s)^2 = D(s) D(-s) and its derivative as functions of y
// = s^2, in Wide: the leading coefficient squared times the product of a^2 -
// y over F's roots a, and scale times the square of the product of y + wz^2.
struct SquareSum {
    std::vector<WideComplex> reflectionSquares;  // a^2 of every root, pairs' both
    Wide leadingSquared;
    std::vector<Wide> zeroSquares;
    Wide scale;

    struct Value {
        WideComplex value;
        WideComplex slope;
    };
    Value at(WideComplex y) const {
        WideComplex f{leadingSquared, Wide(0)};
        WideComplex fSlope{};
        for (const WideComplex a : reflectionSquares) {
            const WideComplex factor = a - y;
            fSlope = fSlope * factor - f;
            f = f * factor;
        }
        WideComplex n{Wide(1), Wide(0)};
        WideComplex nSlope{};
        for (const Wide z : zeroSquares) {
            const WideComplex factor = y + WideComplex{z, Wide(0)};
            nSlope = nSlope * factor + n;
            n = n * factor;
        }
        const WideComplex scaled{scale, Wide(0)};
        const WideComplex two{Wide(2), Wide(0)};
        return {checked(f + scaled * n * n), checked(fSlope + two * scaled * n * nSlope)};
    }
    static WideComplex checked(WideComplex z) {
        return {fp::checkedX87(z.re), fp::checkedX87(z.im)};
    }
};

// D again, from F and N: the roots of D(s) D(-s) = F(s) F(-s) + scale N(s)^2
// in y = s^2 nearest the prototype's p^2, by Newton's method in Wide, and of
// each the root p in the left half-plane. The reflection's roots are only as
// exact as the pairs and the cancelled coefficients they were settled to, and
// with the prototype's own D, D D* - F F* would miss scale N^2 by that much
// and split its double zeros on the jw axis by its square root, which zero
// shifting there then meets: 1e-7 of an element at the far end of an
// elliptic of order 11. With this D the three agree to Wide's rounding, and
// the ladder's poles move from the prototype's no more than F's roots did.
std::optional<RootedPolynomial> consistentDenominator(const Prototype& prototype,
                                                      const RootedPolynomial& reflection,
                                                      Wide scale) {
    SquareSum square{{}, Wide(reflection.leading) * Wide(reflection.leading), {}, scale};
    for (const WideComplex& a : reflection.roots) {
        square.reflectionSquares.push_back(a * a);
        if (!(a.im == Wide(0))) {
            square.reflectionSquares.push_back(WideComplex{a.re, -a.im} * WideComplex{a.re, -a.im});
        }
    }
    for (const Extended wz : prototype.zeroFrequencies) {
        square.zeroSquares.push_back(Wide(wz) * Wide(wz));
    }
    // Newton's steps while they make the function smaller (a pole of two
    // Butterworth halves, Linkwitz-Riley's, is a double root there).
    constexpr int kSteps = 8;
    constexpr Extended kSettled = 1e-33L;  // about Wide's rounding
    RootedPolynomial denominator;
    for (const Complex pole : prototype.poles) {
        const WideComplex p{Wide(pole.real()), Wide(pole.imag())};
        WideComplex y = p * p;
        SquareSum::Value at = square.at(y);
        for (int step = 0; step < kSteps && magnitude(at.slope) != 0; ++step) {
            WideComplex change = at.value / at.slope;
            if (pole.imag() == 0) {
                change.im = Wide(0);
            }
            if (magnitude(change) <= kSettled * magnitude(y)) {
                break;
            }
            const WideComplex next = y - change;
            const SquareSum::Value there = square.at(next);
            if (!(magnitude(there.value) < magnitude(at.value))) {
                break;
            }
            y = next;
            at = there;
        }
        const WideComplex root = principalRoot(y);
        // F's roots were settled from the prototype's D: its poles move no
        // more than they did, unless a root was not settled rightly.
        if (!(magnitude(std::complex<Extended>(rounded(-root.re), std::fabs(rounded(root.im))) -
                        std::complex<Extended>(pole.real(), std::fabs(pole.imag()))) <=
              kPoleDrift * magnitude(pole))) {
            return std::nullopt;
        }
        const WideComplex settled{
            -root.re, pole.imag() == 0 ? Wide(0) : (root.im.hi < 0 ? -root.im : root.im)};
        if (!(settled.re.hi < 0) || !std::isfinite(settled.re.hi) ||
            !std::isfinite(settled.im.hi)) {
            return std::nullopt;
        }
        denominator.roots.push_back(settled);
    }
    return denominator;
}

}  // namespace

std::variant<Reflection, ReflectionFailure> reflectionOf(const Prototype& prototype,
                                                         const PrototypeTransmission& transmission,
                                                         Extended ratio, LadderForm form) {
    fp::Guard guard;
    const RealPolynomial& d = transmission.denominator;
    const std::size_t order = d.size() - 1;
    // K = 1 - rho^2 with the reflection rho = (RL - 1) / (RL + 1) at DC, both
    // free of cancellation and of overflow for any finite ratio.
    const Extended rho = fp::checkedX87((ratio - 1) / (ratio + 1));
    const Extended k = fp::checkedX87((2 / (ratio + 1)) * (2 * ratio / (ratio + 1)));
    const Extended zerosAtDc = transmission.zeroFactor.front();
    const Extended scale = fp::checkedX87(k * (d.front() / zerosAtDc) * (d.front() / zerosAtDc));

    const EvenSquare square = timesItsMirror(d);
    const RealPolynomial zerosSquared = product(transmission.zeroFactor, transmission.zeroFactor);
    RealPolynomial p(order + 1, 0);
    RealPolynomial termSizes(order + 1, 0);
    // At DC, D(0)^2 (1 - K) exactly, which is 0 between equal terminations.
    p[0] = fp::checkedX87(d.front() * rho * d.front() * rho);
    termSizes[0] = p[0];
    for (std::size_t i = 1; i <= order; ++i) {
        const Extended zeros = i < zerosSquared.size() ? zerosSquared[i] : 0;
        const Extended value = fp::checkedX87(square.coefficients[i] - scale * zeros);
        const Extended terms = fp::checkedX87(square.magnitudes[i] + scale * zeros);
        if (std::fabs(value) > kCancelledShare * terms) {
            p[i] = value;
            termSizes[i] = terms;
        }
    }
    const std::optional<ReflectionRoots> roots =
        reflectionRoots(prototype, scale, std::move(p), std::move(termSizes));
    if (!roots) {
        return ReflectionFailure::RootsUnsettled;
    }

    // F(0) / F's leading coefficient is the product of -s over F's roots:
    // positive with them all in the left half-plane, of the sign (-1)^(real
    // roots) with them all in the right. Zin(0) = RL needs F(0) of the sign of
    // rho, and the form fixes the leading coefficient.
    const Extended leading = form == LadderForm::SeriesFirst ? 1 : -1;
    bool rightHalf = false;
    if (rho * leading < 0) {
        if (roots->realOnes % 2 == 0) {
            return ReflectionFailure::LoadOnTheOtherSide;
        }
        rightHalf = true;
    }
    // Of each root y of F(s) F(-s), F takes s = -sqrt(y) (the left half-plane)
    // or sqrt(y), held by the member of its pair above the real axis.
    const Extended side = rightHalf ? 1 : -1;
    RootedPolynomial f{leading, {}};
    for (int i = 0; i < roots->atZero; ++i) {
        f.roots.push_back({});
    }
    for (const Extended x : roots->onAxis) {
        f.roots.push_back({Wide(0), squareRoot(Wide(x))});
    }
    for (const Complex y : roots->others) {
        const WideComplex s = principalRoot(WideComplex{y.real(), y.imag()});
        f.roots.push_back({Wide(side) * s.re, s.im.hi < 0 ? -s.im : s.im});
    }
    if (multipliedOut<Extended>(f).size() != d.size()) {
        return ReflectionFailure::RootsUnsettled;
    }
    const std::optional<RootedPolynomial> denominator =
        consistentDenominator(prototype, f, wideScale(prototype, ratio));
    if (!denominator) {
        return ReflectionFailure::RootsUnsettled;
    }
    const ReflectionZeros half = roots->others.empty() ? ReflectionZeros::Axis
                                 : rightHalf           ? ReflectionZeros::RightHalf
                                                       : ReflectionZeros::LeftHalf;
    return Reflection{std::move(f), *denominator, half};
}

}  // namespace tessaron

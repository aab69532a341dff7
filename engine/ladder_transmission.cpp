// SPDX-License-Identifier: GPL-3.0-or-later

#include "engine/ladder_transmission.h"

#include <algorithm>
#include <cmath>
#include <complex>
#include <cstddef>
#include <optional>
#include <span>

#include "engine/polynomial_roots.h"
#include "mathlib/fp_guard.h"
#include "mathlib/x87_instructions.h"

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

// Roots of F(s) F(-s) on the jw axis are double, and rounding splits a double
// root by about the square root of the rounding: 1e-9 of its size. Roots of
// y = s^2 this near the negative real axis are taken as such a pair.
constexpr Extended kAxisTolerance = 1e-7L;
constexpr Extended kPairTolerance = 1e-5L;

// A stationary point of |H|^2 this near the positive real axis of x = w^2 is a
// real frequency.
constexpr Extended kRealTolerance = 1e-6L;

std::vector<Complex> rootsOf(const RealPolynomial& p) {
    if (degreeOf(p) < 1) {
        return {};
    }
    return fp::libraryArithmetic(
        [&] { return polynomialRoots(std::span<const Extended>(p.data(), p.size())); });
}

bool isFinite(Complex z) {
    return std::isfinite(z.real()) && std::isfinite(z.imag());
}

// The root with the real part not below 0, computed on the x87 alone.
Complex principalRoot(Complex y) {
    const Extended magnitude = fp::checkedX87(x87::sqrt(y.real() * y.real() + y.imag() * y.imag()));
    if (magnitude == 0) {
        return 0;
    }
    const Extended t = fp::checkedX87(x87::sqrt((magnitude + std::fabs(y.real())) / 2));
    const Extended other = fp::checkedX87(std::fabs(y.imag()) / (2 * t));
    if (y.real() >= 0) {
        return {t, y.imag() < 0 ? -other : other};
    }
    return {other, y.imag() < 0 ? -t : t};
}

// p(-x) from p(x).
RealPolynomial mirrored(RealPolynomial p) {
    for (std::size_t i = 1; i < p.size(); i += 2) {
        p[i] = -p[i];
    }
    return p;
}

// |H(jw)|^2 / |H(0)|^2 at x = w^2, from the factors themselves: the
// polynomials' coefficients hold it only to their own size, which near the
// pass band's ripple peaks is thousands of times the value.
Extended relativeSquareAt(const Prototype& prototype, Extended x) {
    Extended value = 1;
    for (const Complex p : prototype.poles) {
        const Extended square = p.real() * p.real() + p.imag() * p.imag();
        // |jw - p|^2 |jw - conj p|^2 = (|p|^2 - x)^2 + 4 Re(p)^2 x for a pair.
        const Extended factor =
            p.imag() == 0
                ? square / (square + x)
                : square * square / ((square - x) * (square - x) + 4 * p.real() * p.real() * x);
        value = fp::checkedX87(value * factor);
    }
    for (const Extended wz : prototype.zeroFrequencies) {
        const Extended factor = (wz * wz - x) / (wz * wz);
        value = fp::checkedX87(value * factor * factor);
    }
    return value;
}

// |H(0)|^2 / max |H(jw)|^2: the largest of |H|^2 = A(x) / B(x) at 0 and at
// the stationary points, where A' B - A B' = 0. With A = M^2 that is
// M (2 M' B - M B'), and M's own zeros are the minima.
struct DcShare {
    Extended share;
    Extended shortfall;
};
std::optional<DcShare> dcShareOf(const Prototype& prototype, const RealPolynomial& magnitudeX,
                                 const RealPolynomial& squareX) {
    RealPolynomial stationary = sum(product(derivative(magnitudeX), squareX),
                                    product(magnitudeX, derivative(squareX)), Extended{-0.5L});
    trim(stationary);
    const std::vector<Complex> points = rootsOf(stationary);
    if (points.size() != static_cast<std::size_t>(std::max(degreeOf(stationary), 0))) {
        return std::nullopt;
    }
    Extended peak = 1;
    for (const Complex x : points) {
        if (!isFinite(x)) {
            return std::nullopt;
        }
        if (x.real() > 0 && std::fabs(x.imag()) <= kRealTolerance * std::abs(x)) {
            peak = std::max(peak, relativeSquareAt(prototype, x.real()));
        }
    }
    return DcShare{fp::checkedX87(1 / peak), fp::checkedX87((peak - 1) / peak)};
}

// The roots of F(s) F(-s) as a polynomial in y = s^2, sorted into those F
// takes whole and those it takes one of.
struct ReflectionRoots {
    int atZero = 0;                // y = 0, each a root s = 0 of F
    std::vector<Extended> onAxis;  // x of each double root y = -x: F takes s^2 + x
    std::vector<Complex>
        others;        // simple roots, those with Im y >= 0 (the rest are their conjugates)
    int realOnes = 0;  // of the others, those with y > 0 (a real s)
};

// F(s) F(-s) = D(s) D(-s) - scale N(s)^2 as a function of y = s^2, in two
// forms that each hold it to the rounding of their terms: its coefficients,
// where those rounding left from cancelled terms are 0 exactly, and its
// factors, D(s) D(-s) = the product of p^2 - y over the poles and N(s)^2 =
// the square of the product of y + wz^2 over the zeros. In the pass band of
// an elliptic the coefficients' terms are up to 1e10 times the function, and
// its roots move as much, where the factors' two terms are about 1; near 0,
// between nearly equal terminations, the factors' terms are about 1 and the
// coefficients' no larger than the function. Newton's method on the form
// with the smaller terms finds each root to their rounding.
class ReflectionSquare {
  public:
    ReflectionSquare(const Prototype& prototype, Extended scale, RealPolynomial coefficients,
                     RealPolynomial termSizes)
        : coefficients_(std::move(coefficients)),
          termSizes_(std::move(termSizes)),
          slopes_(derivative(coefficients_)),
          curvatures_(derivative(slopes_)),
          scale_(scale) {
        for (const Complex p : prototype.poles) {
            poleSquares_.push_back(p * p);
            if (p.imag() != 0) {
                poleSquares_.push_back(std::conj(p * p));
            }
        }
        for (const Extended wz : prototype.zeroFrequencies) {
            zeroSquares_.push_back(wz * wz);
        }
    }

    const RealPolynomial& coefficients() const { return coefficients_; }

    struct Value {
        Complex value;
        Complex slope;
    };

    // The function and its derivative at y, from the form that holds them
    // better there.
    Value at(Complex y) const {
        const Term poles = productOf(poleSquares_, y, -1);
        const Term zeros = productOf(zeroSquares_, y, 1);
        // scale N^2 and its derivative 2 scale N N'.
        const Complex zerosSquared = scale_ * zeros.value * zeros.value;
        if (std::abs(poles.value) + std::abs(zerosSquared) < coefficientTermsAt(y)) {
            const Complex zerosSlope = 2 * scale_ * zeros.value * zeros.slope;
            return {checked(poles.value - zerosSquared), checked(poles.slope - zerosSlope)};
        }
        return {horner(coefficients_, y), horner(slopes_, y)};
    }

    // The second derivative, which Newton's method for a double root needs
    // only roughly.
    Extended curvatureAt(Extended y) const { return valueAt(curvatures_, y); }

  private:
    struct Term {
        Complex value;
        Complex slope;
    };
    // The product of (a + sign y) over the roots a, and its derivative.
    static Term productOf(const std::vector<Complex>& roots, Complex y, Extended sign) {
        Complex value = 1;
        Complex slope = 0;
        for (const Complex a : roots) {
            slope = slope * (a + sign * y) + value * sign;
            value = value * (a + sign * y);
        }
        return {checked(value), checked(slope)};
    }
    static Complex horner(const RealPolynomial& p, Complex y) {
        Complex value = 0;
        for (std::size_t i = p.size(); i-- > 0;) {
            value = value * y + p[i];
        }
        return checked(value);
    }
    Extended coefficientTermsAt(Complex y) const { return valueAt(termSizes_, std::abs(y)); }
    static Complex checked(Complex z) {
        return {fp::checkedX87(z.real()), fp::checkedX87(z.imag())};
    }

    RealPolynomial coefficients_;
    RealPolynomial termSizes_;
    RealPolynomial slopes_;
    RealPolynomial curvatures_;
    std::vector<Complex> poleSquares_;
    std::vector<Complex> zeroSquares_;
    Extended scale_;
};

// Newton's steps from y while they make the function smaller: a simple root.
Complex simpleRootNear(const ReflectionSquare& square, Complex y) {
    constexpr int kSteps = 6;
    const bool real = y.imag() == 0;
    ReflectionSquare::Value at = square.at(y);
    for (int step = 0; step < kSteps && at.slope != Complex(0); ++step) {
        Complex next = y - at.value / at.slope;
        if (real) {
            next = next.real();
        }
        const ReflectionSquare::Value there = square.at(next);
        if (!(std::abs(there.value) < std::abs(at.value))) {
            break;
        }
        y = next;
        at = there;
    }
    return y;
}

// Newton's steps on the derivative from y (on the negative real axis) while
// they make it smaller: a double root, which is a simple root of the
// derivative.
Extended doubleRootNear(const ReflectionSquare& square, Extended y) {
    constexpr int kSteps = 6;
    Extended slope = square.at(y).slope.real();
    for (int step = 0; step < kSteps && slope != 0; ++step) {
        const Extended bend = square.curvatureAt(y);
        if (bend == 0) {
            break;
        }
        const Extended next = fp::checkedX87(y - slope / bend);
        const Extended there = square.at(next).slope.real();
        if (!(std::fabs(there) < std::fabs(slope))) {
            break;
        }
        y = next;
        slope = there;
    }
    return y;
}

std::optional<ReflectionRoots> sortedRoots(const ReflectionSquare& square) {
    const RealPolynomial& p = square.coefficients();
    ReflectionRoots roots;
    while (roots.atZero < static_cast<int>(p.size()) &&
           p[static_cast<std::size_t>(roots.atZero)] == 0) {
        ++roots.atZero;
    }
    const RealPolynomial rest(p.begin() + roots.atZero, p.end());
    const std::vector<Complex> ys = rootsOf(rest);
    if (ys.size() != rest.size() - 1) {
        return std::nullopt;
    }
    std::vector<Extended> nearAxis;
    for (const Complex y : ys) {
        if (!isFinite(y)) {
            return std::nullopt;
        }
        if (y.real() < 0 && std::fabs(y.imag()) <= kAxisTolerance * std::abs(y)) {
            nearAxis.push_back(-y.real());
        } else if (y.imag() >= 0) {
            roots.others.push_back(simpleRootNear(square, y));
            roots.realOnes += y.imag() == 0 ? 1 : 0;
        }
    }
    // Each double root on the axis comes as two near roots, each holding it
    // to about the square root of the rounding. It is a simple root of the
    // derivative, on which Newton's method from their mean finds it to the
    // rounding itself.
    std::sort(nearAxis.begin(), nearAxis.end());
    if (nearAxis.size() % 2 != 0) {
        return std::nullopt;
    }
    for (std::size_t i = 0; i < nearAxis.size(); i += 2) {
        if (nearAxis[i + 1] - nearAxis[i] > kPairTolerance * nearAxis[i + 1]) {
            return std::nullopt;
        }
        roots.onAxis.push_back(-doubleRootNear(square, -(nearAxis[i] + nearAxis[i + 1]) / 2));
    }
    return roots;
}

}  // namespace

std::variant<PrototypeTransmission, Finding> transmissionOf(const Prototype& prototype) {
    fp::Guard guard;
    PrototypeTransmission t;
    t.denominator = {1};
    for (const Complex pole : prototype.poles) {
        if (!isFinite(pole) || !(pole.real() < 0)) {
            return errorAbout("family",
                              "The prototype has a pole that is not in the left half-plane.");
        }
        if (pole.imag() == 0) {
            t.denominator = product(t.denominator, {-pole.real(), 1});
        } else {
            const Extended square =
                fp::checkedX87(pole.real() * pole.real() + pole.imag() * pole.imag());
            t.denominator = product(t.denominator, {square, fp::checkedX87(-2 * pole.real()), 1});
        }
    }
    t.zeroFactor = {1};
    for (const Extended frequency : prototype.zeroFrequencies) {
        if (!std::isfinite(frequency) || !(frequency > 0)) {
            return errorAbout("family",
                              "The prototype has a zero that is not at a frequency above 0.");
        }
        t.zeroFactor = product(t.zeroFactor, {fp::checkedX87(frequency * frequency), 1});
    }
    const int order = degreeOf(t.denominator);
    if (order < 1) {
        return errorAbout("order", "The prototype has no poles.");
    }
    if (2 * degreeOf(t.zeroFactor) >= order) {
        return errorAbout("order",
                          "The prototype has as many zeros as poles, so it passes a share of the "
                          "signal at every frequency above its stop band; a ladder of inductors "
                          "and capacitors between resistances needs at least one zero at "
                          "infinity. An odd order has one.");
    }
    // On the jw axis, with x = w^2 = -y: |D(jw)|^2 = D D*(-x) and N(jw) = N(-x).
    const std::optional<DcShare> share = dcShareOf(
        prototype, mirrored(t.zeroFactor), mirrored(timesItsMirror(t.denominator).coefficients));
    if (!share) {
        return errorAbout("family", "The prototype's peak in the pass band could not be found.");
    }
    t.dcShareOfPeak = share->share;
    t.dcShortfall = share->shortfall;
    return t;
}

std::variant<Reflection, ReflectionFailure> reflectionNumerator(
    const Prototype& prototype, const PrototypeTransmission& transmission, Extended ratio,
    LadderForm form) {
    fp::Guard guard;
    const RealPolynomial& d = transmission.denominator;
    const std::size_t order = d.size() - 1;
    // K = 1 - rho^2 with the reflection rho = (RL - 1) / (RL + 1) at DC, both
    // free of cancellation and of overflow for any finite ratio.
    const Extended reflection = fp::checkedX87((ratio - 1) / (ratio + 1));
    const Extended k = fp::checkedX87((2 / (ratio + 1)) * (2 * ratio / (ratio + 1)));
    const Extended zerosAtDc = transmission.zeroFactor.front();
    const Extended scale = fp::checkedX87(k * (d.front() / zerosAtDc) * (d.front() / zerosAtDc));

    const EvenSquare square = timesItsMirror(d);
    const RealPolynomial zerosSquared = product(transmission.zeroFactor, transmission.zeroFactor);
    RealPolynomial p(order + 1, 0);
    RealPolynomial termSizes(order + 1, 0);
    // At DC, D(0)^2 (1 - K) exactly, which is 0 between equal terminations.
    p[0] = fp::checkedX87(d.front() * reflection * d.front() * reflection);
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
        sortedRoots(ReflectionSquare(prototype, scale, std::move(p), std::move(termSizes)));
    if (!roots) {
        return ReflectionFailure::RootsUnsettled;
    }

    // F(0) / F's leading coefficient is the product of -s over F's roots:
    // positive with them all in the left half-plane, of the sign (-1)^(real
    // roots) with them all in the right. Zin(0) = RL needs F(0) of the sign of
    // rho, and the form fixes the leading coefficient.
    const Extended leading = form == LadderForm::SeriesFirst ? 1 : -1;
    bool rightHalf = false;
    if (reflection * leading < 0) {
        if (roots->realOnes % 2 == 0) {
            return ReflectionFailure::LoadOnTheOtherSide;
        }
        rightHalf = true;
    }
    const Extended side = rightHalf ? -1 : 1;
    RealPolynomial f{leading};
    for (int i = 0; i < roots->atZero; ++i) {
        f = product(f, {0, 1});
    }
    for (const Extended x : roots->onAxis) {
        f = product(f, {x, 0, 1});
    }
    for (const Complex y : roots->others) {
        const Complex s = principalRoot(y);
        if (y.imag() == 0) {
            f = product(f, {side * s.real(), 1});
        } else {
            const Extended magnitude = fp::checkedX87(s.real() * s.real() + s.imag() * s.imag());
            f = product(f, {magnitude, fp::checkedX87(side * 2 * s.real()), 1});
        }
    }
    if (f.size() != d.size()) {
        return ReflectionFailure::RootsUnsettled;
    }
    const ReflectionZeros half = roots->others.empty() ? ReflectionZeros::Axis
                                 : rightHalf           ? ReflectionZeros::RightHalf
                                                       : ReflectionZeros::LeftHalf;
    return Reflection{std::move(f), half};
}

}  // namespace tessaron

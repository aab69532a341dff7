// SPDX-License-Identifier: GPL-3.0-or-later

#include "engine/reflection_roots.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <span>

#include "engine/polynomial_roots.h"
#include "engine/wide.h"
#include "mathlib/fp_guard.h"
#include "mathlib/x87_instructions.h"

namespace tessaron {
namespace {

using Complex = std::complex<Extended>;

// Roots of F(s) F(-s) on the jw axis are double, and the coefficients'
// rounding splits a double root by about the square root of theirs: 1e-6 of
// its size for a Chebyshev of 0.001 dB and order 11, 1e-3 for an elliptic of
// order 11 whose stop band begins 0.1 % above its pass band. Two roots of y
// = s^2 this near each other and the negative real axis are such a pair when
// the function at the double root Newton's method finds between them is no
// more than this share of its terms (the rounding of the factors' form is
// about 1e-18 of them); otherwise they are a pair of near simple roots, as
// between terminations very nearly matched.
constexpr Extended kAxisTolerance = 1e-2L;
constexpr Extended kDoubleRootShare = 1e-15L;

bool isFinite(Complex z) {
    return std::isfinite(z.real()) && std::isfinite(z.imag());
}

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
        Extended terms;  // the size of the terms the value was summed from
    };

    // The function and its derivative at y, from the form that holds them
    // better there.
    Value at(Complex y) const {
        const Term poles = productOf(poleSquares_, y, -1);
        const Term zeros = productOf(zeroSquares_, y, 1);
        // scale N^2 and its derivative 2 scale N N'.
        const Complex zerosSquared = scale_ * zeros.value * zeros.value;
        const Extended factorTerms =
            fp::checkedX87(magnitude(poles.value) + magnitude(zerosSquared));
        const Extended coefficientTerms = coefficientTermsAt(y);
        if (factorTerms < coefficientTerms) {
            const Complex zerosSlope = 2 * scale_ * zeros.value * zeros.slope;
            return {checked(poles.value - zerosSquared), checked(poles.slope - zerosSlope),
                    factorTerms};
        }
        return {horner(coefficients_, y), horner(slopes_, y), coefficientTerms};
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
    Extended coefficientTermsAt(Complex y) const { return valueAt(termSizes_, magnitude(y)); }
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
        if (!(magnitude(there.value) < magnitude(at.value))) {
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
    std::vector<Complex> nearAxis;
    for (const Complex y : ys) {
        if (!isFinite(y)) {
            return std::nullopt;
        }
        if (y.real() < 0 && std::fabs(y.imag()) <= kAxisTolerance * magnitude(y)) {
            nearAxis.push_back(y);
        } else if (y.imag() >= 0) {
            roots.others.push_back(simpleRootNear(square, y));
            roots.realOnes += y.imag() == 0 ? 1 : 0;
        }
    }
    // A double root is a simple root of the derivative, which Newton's
    // method finds from the pair's mean to the rounding itself.
    std::sort(nearAxis.begin(), nearAxis.end(), [](Complex a, Complex b) {
        return a.real() != b.real() ? a.real() < b.real() : a.imag() < b.imag();
    });
    if (nearAxis.size() % 2 != 0) {
        return std::nullopt;
    }
    for (std::size_t i = 0; i < nearAxis.size(); i += 2) {
        const Complex a = nearAxis[i];
        const Complex b = nearAxis[i + 1];
        if (magnitude(a - b) > 2 * kAxisTolerance * magnitude(a)) {
            return std::nullopt;
        }
        const Extended y = doubleRootNear(square, (a.real() + b.real()) / 2);
        const ReflectionSquare::Value at = square.at(y);
        if (at.value.real() <= kDoubleRootShare * at.terms) {
            roots.onAxis.push_back(-y);
        } else if (b.imag() > 0) {
            roots.others.push_back(simpleRootNear(square, b));
        } else {
            // Found as two real roots, which F(s) F(-s) above 0 between them
            // cannot have (it would be negative beside them, on the jw axis):
            // a pair y +- j d, with F F* = value + curvature d^2 / 2 there.
            const Extended bend = square.curvatureAt(y);
            if (!(bend > 0)) {
                return std::nullopt;
            }
            const Extended offset = fp::checkedX87(x87::sqrt(2 * at.value.real() / bend));
            roots.others.push_back(simpleRootNear(square, {y, offset}));
        }
    }
    return roots;
}

}  // namespace

std::vector<Complex> rootsOf(const RealPolynomial& p) {
    const int degree = degreeOf(p);
    if (degree < 1) {
        return {};
    }
    // Roots far below 1 (or above) with the powers between them cancelled,
    // as between terminations within 1e-10 of each other, leave a companion
    // matrix so near nilpotent that its eigenvalues miss them by the
    // rounding's root; in z = y / scale, the geometric mean of the roots'
    // sizes, they lie about 1.
    RealPolynomial scaled(p.begin(), p.begin() + degree + 1);
    Extended scale = 1;
    if (scaled.front() != 0) {
        scale = fp::libraryArithmetic([&] {
            return std::pow(std::fabs(scaled.front() / scaled.back()), Extended{1} / degree);
        });
        if (!std::isfinite(scale) || !(scale > 0)) {
            return {};
        }
        Extended power = 1;
        for (Extended& c : scaled) {
            c = fp::checkedX87(c * power);
            power = fp::checkedX87(power * scale);
        }
    }
    std::vector<Complex> roots = fp::libraryArithmetic(
        [&] { return polynomialRoots(std::span<const Extended>(scaled.data(), scaled.size())); });
    for (Complex& root : roots) {
        root = {fp::checkedX87(root.real() * scale), fp::checkedX87(root.imag() * scale)};
    }
    return roots;
}

std::optional<ReflectionRoots> reflectionRoots(const Prototype& prototype, Extended scale,
                                               RealPolynomial coefficients,
                                               RealPolynomial termSizes) {
    fp::Guard guard;
    return sortedRoots(
        ReflectionSquare(prototype, scale, std::move(coefficients), std::move(termSizes)));
}

}  // namespace tessaron

// SPDX-License-Identifier: GPL-3.0-or-later

#include "engine/ladder_transmission.h"

#include <algorithm>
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

// A stationary point of |H|^2 this near the positive real axis of x = w^2 is a
// real frequency.
constexpr Extended kRealTolerance = 1e-6L;

bool isFinite(Complex z) {
    return std::isfinite(z.real()) && std::isfinite(z.imag());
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
        if (x.real() > 0 && std::fabs(x.imag()) <= kRealTolerance * magnitude(x)) {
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

}  // namespace

std::variant<PrototypeTransmission, Finding> transmissionOf(const Prototype& prototype) {
    fp::Guard guard;
    PrototypeTransmission t;
    RootedPolynomial poles;
    for (const Complex pole : prototype.poles) {
        if (!isFinite(pole) || !(pole.real() < 0)) {
            return errorAbout("family",
                              "The prototype has a pole that is not in the left half-plane.");
        }
        poles.roots.push_back({pole.real(), std::fabs(pole.imag())});
    }
    t.denominator = multipliedOut<Extended>(poles);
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

}  // namespace tessaron

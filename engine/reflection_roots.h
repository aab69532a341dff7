// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <complex>
#include <optional>
#include <vector>

#include "engine/prototype.h"
#include "engine/real_polynomial.h"

namespace tessaron {

// The roots of F(s) F(-s) = D(s) D(-s) - scale N(s)^2 (Feldtkeller's equation
// for a ladder's reflection F / D) as a polynomial in y = s^2, sorted into
// those the reflection F takes whole and those of which it takes one of the
// two roots s = +-sqrt(y).
struct ReflectionRoots {
    int atZero = 0;                // y = 0, each a root s = 0 of F
    std::vector<Extended> onAxis;  // x of each double root y = -x: F takes s^2 + x
    // The simple roots, of each conjugate pair the one with Im y > 0.
    std::vector<std::complex<Extended>> others;
    int realOnes = 0;  // of the others, those with y > 0 (a real s)
};

// `coefficients` are F(s) F(-s)'s in y, those that are rounding left from
// cancelled terms set to 0 exactly, and `termSizes` the size of the terms
// each of the others gathers. Nothing where the roots do not settle: a root
// not found, or roots on the jw axis that do not come as double roots.
std::optional<ReflectionRoots> reflectionRoots(const Prototype& prototype, Extended scale,
                                               RealPolynomial coefficients,
                                               RealPolynomial termSizes);

// The roots of p in extended precision, found as polynomial_roots.h says,
// their flags judged by their values: as many as p's degree, or fewer where
// they were not found.
std::vector<std::complex<Extended>> rootsOf(const RealPolynomial& p);

}  // namespace tessaron

// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <complex>
#include <vector>

#include "mathlib/extended.h"

namespace tessaron {

// A polynomial with real coefficients in extended precision, the lowest power
// first: c[0] + c[1] s + ... The arithmetic the ladder's synthesis needs; each
// function checks its results for faults (inside an fp::Guard).
using RealPolynomial = std::vector<Extended>;

// The highest power with a coefficient that is not zero; -1 for none.
int degreeOf(const RealPolynomial& p);

// Drops the coefficients above the degree.
void trim(RealPolynomial& p);

// a + factor b.
RealPolynomial sum(const RealPolynomial& a, const RealPolynomial& b, Extended factor = 1);

// s p(s).
RealPolynomial timesS(const RealPolynomial& p);

// p(jw), from its even and odd powers in real arithmetic.
std::complex<Extended> valueOnAxis(const RealPolynomial& p, Extended w);

// The quotient of p by s^2 + w2, its remainder dropped (the caller knows it
// divides, to rounding).
RealPolynomial quotientByQuadratic(const RealPolynomial& p, Extended w2);

RealPolynomial product(const RealPolynomial& a, const RealPolynomial& b);

Extended valueAt(const RealPolynomial& p, Extended x);

RealPolynomial derivative(const RealPolynomial& p);

// p(s) p(-s), an even polynomial, as a polynomial in y = s^2; and beside it
// each coefficient's sum of the magnitudes of its terms, which bounds its
// rounding error.
struct EvenSquare {
    RealPolynomial coefficients;
    RealPolynomial magnitudes;
};
EvenSquare timesItsMirror(const RealPolynomial& p);

}  // namespace tessaron

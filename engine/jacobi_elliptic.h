// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "mathlib/extended.h"

namespace tessaron {

// Jacobi's elliptic functions, the complete elliptic integral of the first
// kind and the degree equation of elliptic filters, to the last digits of
// Extended, by Landen's descending transformation: the arithmetic-geometric
// mean of 1 and k' carried as the ratio k(n) = (a(n-1) - b(n-1)) / (2 a(n)),
// which falls quadratically to 0 (S. J. Orfanidis, "Lecture notes on elliptic
// filter design", Rutgers University, 2006; Abramowitz and Stegun, 16.12 and
// 17.6). Arguments are normalised to the quarter period: u stands for u K(k),
// as in the notes.

// A modulus k held with its complement k' = sqrt(1 - k^2). A sharp filter's
// selectivity lies near k = 1, where k' cannot be had from k without losing
// its digits, and a wide one's near k = 0, where k cannot be had from k'; so
// the two are computed together and carried together, each to full precision.
struct EllipticModulus {
    Extended k = 0;
    Extended complement = 1;  // k'

    EllipticModulus complementary() const { return {complement, k}; }
};

// K(k), the quarter period; K(k') is K'(k). k' must be above 0.
Extended quarterPeriod(const EllipticModulus& modulus);

struct JacobiValues {
    Extended sn = 0;
    Extended cn = 1;
    Extended dn = 1;
};

// sn, cn and dn at u K(k), 0 <= u <= 1, each within a few tens of units of
// its own last digit (a few roundings for each step of the transformation),
// also cn where it is tiny, near u = 1 with k near 1.
JacobiValues jacobiAt(Extended u, const EllipticModulus& modulus);

// The u in [0, 1] at which sn(u K) : cn(u K) = sn : cn, two numbers >= 0
// given up to a common factor, not both 0: F(atan2(sn, cn), k) / K(k).
Extended quarterPeriodsAt(Extended sn, Extended cn, const EllipticModulus& modulus);

// The selectivity k an elliptic filter of `order` reaches with the
// discrimination k1: the solution of the degree equation
// order K'(k) / K(k) = K'(k1) / K(k1), through the nome q = exp(-pi K' / K),
// which the equation takes to its order-th root, and Jacobi's theta
// functions of it.
EllipticModulus selectivityOf(int order, const EllipticModulus& discrimination);

}  // namespace tessaron

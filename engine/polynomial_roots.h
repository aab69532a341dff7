// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <complex>
#include <span>
#include <vector>

#include "mathlib/extended.h"

namespace tessaron {

// The roots of c[0] + c[1] z + ... + c[n] z^n (c[n] != 0, all finite), as the
// eigenvalues of its companion matrix (through Eigen), each refined by
// Newton's method on the polynomial itself: a companion matrix whose roots
// lie decades apart leaves the small ones with the error of the large, which
// two or three steps remove. Real roots come out real, complex ones in
// conjugate pairs, the one with the positive imaginary part first. Empty
// where the eigenvalues do not converge. In double for the studies, in
// extended precision for the prototypes the exact path computes. Eigen's
// arithmetic raises flags of its own as it goes: inside an fp::Guard, call
// it through fp::libraryArithmetic and judge the roots by their values.
std::vector<std::complex<double>> polynomialRoots(std::span<const double> c);
std::vector<std::complex<Extended>> polynomialRoots(std::span<const Extended> c);

}  // namespace tessaron

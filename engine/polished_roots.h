// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <complex>
#include <optional>
#include <span>
#include <vector>

#include "mathlib/extended.h"

namespace tessaron {

// The roots of c[0] + c[1] z + ... + c[n] z^n (c exact, c[n] != 0) to the
// last digits of Extended: polynomialRoots finds them, then Newton's method
// refines each on p(z) evaluated by the compensated Horner scheme, as if in
// twice the working precision. Plain Horner in Extended leaves a root with
// the error of the terms that cancel in p(z): about 1e-15 for the Bessel
// polynomial of order 12, whose coefficients span eleven decades. A pair
// comes as its two members, a real root with an imaginary part of exactly 0.
// Empty where the roots are not found or a root's last correction is more
// than a few units of its last place. Inside an fp::Guard.
std::optional<std::vector<std::complex<Extended>>> polishedRoots(std::span<const Extended> c);

}  // namespace tessaron

// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <complex>
#include <optional>
#include <vector>

#include "engine/prototype.h"
#include "mathlib/extended.h"

// The poles of each all-pole family for allPolePrototype, which checks the
// request before and the values after. Each pole pair comes as its member in
// the upper half-plane, a real pole with an imaginary part of exactly 0; the
// order is each family's own. Inside an fp::Guard.
namespace tessaron::all_pole {

using Pole = std::complex<Extended>;

std::vector<Pole> butterworthPoles(int order);
std::vector<Pole> chebyshevPoles(int order, Extended rippleDb, CutoffPoint cutoff);
// Empty where the polynomial's roots are not found to full precision.
std::optional<std::vector<Pole>> besselPoles(int order, BesselNormalisation normalisation);
std::optional<std::vector<Pole>> legendrePoles(int order);

}  // namespace tessaron::all_pole

// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <variant>

#include "engine/finding.h"
#include "engine/prototype.h"

namespace tessaron {

// The low-pass prototype of an all-pole family, in extended precision, w = 1
// where the request puts it:
//   Butterworth    -3 dB (half power);
//   Chebyshev      the ripple edge (PassBandEdge), or -3 dB below the ripple's
//                  peaks (MinusThreeDb), any ripple from 0.001 dB to 3 dB;
//   Bessel         as its normalisation says: -3 dB, group delay 1 s at DC,
//                  or the poles' geometric mean at 1, whose asymptote is the
//                  Butterworth's of the same order and whose phase at w = 1
//                  lies near half its final value;
//   Legendre       -3 dB (the steepest roll-off there of a monotonic pass band);
//   LinkwitzRiley  -6 dB, even orders only.
// A request it refuses comes back as a Finding of severity Error naming the
// field it is about ("order", "ripple-db", "family") with a sentence for the
// user; nothing is computed from a refused figure. The elliptic and inverse
// Chebyshev families have zeros and are refused here ("family"). Should the
// poles of a root-found family fail the checks of their values, the Finding
// names no field.
std::variant<Prototype, Finding> allPolePrototype(const PrototypeRequest& request);

}  // namespace tessaron

// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <optional>

#include "engine/prototype.h"
#include "studies/requirements/requirements.h"

namespace tessaron {

// A prototype with zeros that meets a filter's requirements, and the
// frequency its w = 1 goes to.
struct ZeroedDesign {
    PrototypeRequest prototype;
    double cutoffHz;
};

// The lowest order from 2 to 12 that meets `requirements`, empty where none
// does: the order of scipy.signal's ellipord and cheb2ord (analog=True), or
// 2 where they find 1, and their cutoff, in the normalisation of ellipap and
// cheb2ap. As there, the pass band's loss is counted from its peak, which for
// an even-order elliptic lies Ap above DC (see zeroed_prototypes.h).
//   Elliptic: the degree equation's order, ceil(K(k) K'(k1) / (K'(k) K(k1))),
//     k = fp / fs, k1^2 = (10^(Ap/10) - 1) / (10^(As/10) - 1); the ripple's
//     edge at fp (PassBandEdge). An Ap above 3 dB, the largest ripple a
//     prototype takes, is met with 3 dB, and the order is that of 3 dB.
//   Inverse Chebyshev: ceil(acosh(sqrt((10^(As/10) - 1) / (10^(Ap/10) - 1)))
//     / acosh(fs / fp)); the stop band's edge (StopBandEdge) where the loss
//     at fp is Ap, fp cosh(acosh(...) / N), which leaves the margin at fs.
// Each throws std::invalid_argument where `requirements` does not pass
// checkRequirements.
std::optional<ZeroedDesign> lowestElliptic(const Requirements& requirements);
std::optional<ZeroedDesign> lowestInverseChebyshev(const Requirements& requirements);

}  // namespace tessaron

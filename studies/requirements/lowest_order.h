// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <optional>

#include "engine/prototype.h"
#include "studies/requirements/requirements.h"

namespace tessaron {

// The lowest order at which an all-pole family meets the pass band (a loss of
// at most Ap up to fp) and the stop band (at least As from fs on), and where
// its prototype's w = 1 may then lie: every cutoff from cutoffHz, which puts
// a loss of exactly Ap at fp, to highestCutoffHz, which puts exactly As at
// fs, meets both.
struct LowestOrder {
    // The family's request at that order, for allPolePrototype; a
    // Chebyshev's ripple is Ap, at most the 3 dB the prototypes take.
    PrototypeRequest prototype;
    double cutoffHz;
    double highestCutoffHz;
};

// For the family of `family` with its conventions (a Bessel normalisation, a
// Chebyshev's cutoff point); its order and ripple are what this finds. None
// where no order up to 12 meets both bands (no odd order for Linkwitz-Riley).
// Butterworth and Chebyshev by the closed forms of scipy's buttord and
// cheb1ord (analog), whose orders they equal; Butterworth's cutoffHz is
// buttord's, and a Chebyshev's ripple edge lies at fp, as cheb1ord puts it,
// for Ap up to 3 dB. Above, its 3 dB of ripple leave the loss at fp short of
// Ap, and the edge lies below. A Chebyshev's losses count from its ripple's
// peaks, as cheb1ord's do: an even order's gain at DC lies one ripple below
// them. The other families from the loss of their prototypes, which rises
// monotonically from DC. Throws std::invalid_argument where `requirements`
// does not pass checkRequirements or the family has zeros (elliptic, inverse
// Chebyshev).
std::optional<LowestOrder> lowestOrder(const Requirements& requirements,
                                       const PrototypeRequest& family);

}  // namespace tessaron

// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <variant>

#include "engine/finding.h"
#include "engine/prototype.h"

namespace tessaron {

// The orders of the families with zeros in the stop band.
inline constexpr int kLowestZeroedOrder = 2;
inline constexpr int kHighestZeroedOrder = 12;

// The elliptic (Cauer) and inverse Chebyshev low-pass prototypes, their poles
// and the zeros of their stop band, computed in Extended to its last digits
// (elliptic: Jacobi's functions of S. J. Orfanidis, "Lecture notes on
// elliptic filter design", the method scipy.signal.ellipap follows).
//
// Elliptic: equiripple in both bands, the pass band's ripple Ap =
// passRippleDb, the stop band at least As = stopAttenuationDb below the pass
// band's peak from its edge ws on; the degree equation sets ws for the order.
// Inverse Chebyshev: flat pass band, equiripple stop band As down; Ap only
// places w = 1 when the cutoff is PassBandEdge and is not read otherwise.
//
// Where w = 1 lies (request.cutoff):
//   PassBandEdge: at the ripple's edge, where the loss first reaches Ap, as
//     scipy's ellipap; for inverse Chebyshev where its loss first reaches Ap.
//   StopBandEdge: where the stop band's -As begins, as scipy's cheb2ap (whose
//     w = 1 lies there, not at the pass band's edge); for elliptic at ws.
//   MinusThreeDb: at half the power of the pass band's peak, -10 log10(2) dB,
//     from the closed form of the gain between the bands (elliptic: the
//     transition band's w = 1 / dn(v K', k'), where the ripple function is
//     1 / dn(v K1', k1')), not by a search.
//
// Gain: each section has unit gain at DC (prototype.h), so the cascade's is 1.
// That is ellipap's and cheb2ap's own DC gain for inverse Chebyshev and odd
// elliptic orders; an even-order elliptic's DC lies at the ripple's bottom,
// where ellipap's gain k puts it at -Ap (k includes 1 / sqrt(1 + eps^2)), so
// its cascade of sections is ellipap's transfer times 10^(Ap / 20): its pass
// band ripples between 0 and +Ap dB, its peak at +Ap, and its stop band lies
// As - Ap below DC. The -3 dB point is taken from that peak.
//
// Refused with a Finding (severity Error): a family other than these two
// ("family"), an order outside 2..12 ("order"), an Ap outside 0.001..3 dB or
// not a number where it is read ("ripple-db"), an As that is not a number,
// not above Ap (above 0 where Ap is not read), or beyond what double can
// represent as a power ratio, 10 log10 of its largest value, about 3082.5 dB;
// with the cutoff at -3 dB also an As of 10 log10(2) dB or less, whose gain
// never falls 3 dB ("stop-attenuation-db").
std::variant<Prototype, Finding> zeroedPrototype(const PrototypeRequest& request);

// Whether the family's prototypes have zeros (elliptic, inverse Chebyshev).
bool hasZeros(ResponseFamily family);

// The prototype of any family: zeroedPrototype's where it has zeros, else
// allPolePrototype's, refused as they refuse it.
std::variant<Prototype, Finding> anyPrototype(const PrototypeRequest& request);

}  // namespace tessaron

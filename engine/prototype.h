// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <complex>
#include <variant>
#include <vector>

#include "engine/finding.h"
#include "mathlib/extended.h"

namespace tessaron {

// The responses the design path builds, beyond the tabs' three tables.
// Scoped, its names shadow nothing, but GCC 12 says they shadow the tabs'
// FilterFamily constants of the same names wherever those are declared
// first; the warning is silenced for this declaration alone.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wshadow"
enum class ResponseFamily {
    Butterworth,
    Chebyshev,         // equiripple pass band of any ripple
    Bessel,            // flattest group delay
    Legendre,          // optimum-L: the steepest monotonic pass band
    LinkwitzRiley,     // a Butterworth of half the order, squared: -6 dB at the cutoff
    Elliptic,          // equiripple in both bands, zeros in the stop band
    InverseChebyshev,  // flat pass band, equiripple stop band with zeros
};
#pragma GCC diagnostic pop

// What a Bessel prototype's unit frequency means.
enum class BesselNormalisation {
    Magnitude,  // -3 dB at w = 1
    Delay,      // group delay 1 s at DC
    Phase,      // the phase at w = 1 is half its final value, -N pi / 4
};

// Where w = 1 lies on the families whose pass band has an edge of its own
// (Chebyshev, elliptic, inverse Chebyshev); the others put it where their
// family does (-3 dB, -6 dB for Linkwitz-Riley, or as normalised for Bessel).
enum class CutoffPoint {
    MinusThreeDb,
    PassBandEdge,  // where the loss first reaches the pass band's ripple
    StopBandEdge,  // where the stop band's attenuation is first reached (elliptic and
                   // inverse Chebyshev only; scipy's cheb2ap puts w = 1 there)
};

// The orders the design path builds.
inline constexpr int kLowestOrder = 1;
inline constexpr int kHighestOrder = 12;
// The pass-band ripples it takes, dB.
inline constexpr Extended kSmallestRippleDb = 0.001L;
inline constexpr Extended kLargestRippleDb = 3;

// A prototype asked for; the figures a family does not use are not read.
struct PrototypeRequest {
    ResponseFamily family = ResponseFamily::Butterworth;
    int order = 2;
    Extended passRippleDb = 0.5L;     // Ap: Chebyshev and elliptic ripple
    Extended stopAttenuationDb = 60;  // As: elliptic and inverse Chebyshev
    BesselNormalisation bessel = BesselNormalisation::Magnitude;
    CutoffPoint cutoff = CutoffPoint::MinusThreeDb;
};

// One section of the prototype: a real pole, or a pole pair with the zero
// pair it carries, if any. Each has unit gain at DC:
//   order 1: w0 / (s + w0)
//   order 2: w0^2 / (s^2 + (w0 / Q) s + w0^2), times (s^2 + wz^2) / wz^2 with a zero.
struct PrototypeSection {
    int order = 2;
    Extended frequency = 0;      // w0, rad/s on the prototype's scale
    Extended quality = 0;        // Q of a pair; 0 for a real pole
    Extended zeroFrequency = 0;  // wz of the zeros +-j wz; 0 for none
};

// A low-pass prototype, w = 1 where its request puts it. Each pole pair is
// held by its member in the upper half-plane, each zero pair by its
// frequency; the sections are the poles and zeros grouped (sectionsOf).
struct Prototype {
    std::vector<std::complex<Extended>> poles;
    std::vector<Extended> zeroFrequencies;
    std::vector<PrototypeSection> sections;
};

// The prototype's sections: a real pole as a first-order section, each pair
// as a second-order one, in rising Q, the real poles first; each zero pair
// goes with a pole pair, the lowest zero with the highest Q, which keeps each
// section's gain near its neighbours' (the usual pairing of a stop band's
// zeros with the poles at the pass band's edge).
std::vector<PrototypeSection> sectionsOf(const std::vector<std::complex<Extended>>& poles,
                                         const std::vector<Extended>& zeroFrequencies);

}  // namespace tessaron

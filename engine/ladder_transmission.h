// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <variant>

#include "engine/finding.h"
#include "engine/ladder.h"
#include "engine/prototype.h"
#include "engine/real_polynomial.h"

namespace tessaron {

// The prototype as Darlington's synthesis reads it: H(s) = c N(s) / D(s).
struct PrototypeTransmission {
    RealPolynomial denominator;  // D(s), monic, from the poles
    RealPolynomial zeroFactor;   // N(s) as a polynomial in y = s^2: the product of y + wz^2
    // |H(0)|^2 over the largest |H(jw)|^2: 1 where the pass band peaks at DC,
    // less where it ripples down to DC (an even-order Chebyshev or elliptic).
    Extended dcShareOfPeak = 1;
    Extended dcShortfall = 0;  // 1 - dcShareOfPeak, to full precision
};

// Refuses poles that are not finite or not in the left half-plane, zeros that
// are not at positive finite frequencies, and a prototype with no zero at
// infinity (as many zeros as poles), which no LC ladder between resistances
// makes.
std::variant<PrototypeTransmission, Finding> transmissionOf(const Prototype& prototype);

// The numerator F(s) of the reflection S11 = F / D at the input of the ladder
// that passes |S21(jw)|^2 = K |H(jw) / H(0)|^2 from a source of 1 ohm into a
// load of `ratio` ohms, K = 4 RL / (1 + RL)^2, so that F(s) F(-s) =
// D(s) D(-s) - K (D(0) / N(0))^2 N(s)^2 (Feldtkeller). F's leading coefficient
// is +1 for a ladder that begins with a series inductor (its input impedance
// grows without bound) and -1 for one that begins with a shunt capacitor; its
// zeros are those of F(s) F(-s) in the left half-plane, or, where F(0) then
// has the wrong sign for the load, all those in the right half-plane (the
// ladder seen from its load). The caller has checked that K is at most
// dcShareOfPeak, so that |S21| never exceeds 1.
// Where F's zeros off the jw axis lie; all on it (or at 0) is Axis.
enum class ReflectionZeros { Axis, LeftHalf, RightHalf };
struct Reflection {
    RealPolynomial numerator;
    ReflectionZeros zeros = ReflectionZeros::Axis;
};
enum class ReflectionFailure {
    LoadOnTheOtherSide,  // neither choice gives the load's side of 1 in this form
    RootsUnsettled,      // the roots of F(s) F(-s) do not pair as they must
};
std::variant<Reflection, ReflectionFailure> reflectionNumerator(
    const Prototype& prototype, const PrototypeTransmission& transmission, Extended ratio,
    LadderForm form);

}  // namespace tessaron

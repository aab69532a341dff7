// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <variant>

#include "engine/finding.h"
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

}  // namespace tessaron

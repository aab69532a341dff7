// SPDX-License-Identifier: GPL-3.0-or-later

#include "engine/real_polynomial.h"

#include <cmath>
#include <cstddef>

#include "mathlib/fp_guard.h"

namespace tessaron {

// Horner's scheme from the highest coefficient; an empty p gives 0.
Extended valueAt(const RealPolynomial& p, Extended x) {
    Extended value = 0;
    for (std::size_t i = p.size(); i-- > 0;) {
        value = value * x + p[i];
    }
    return fp::checkedX87(value);
}

// A constant or empty p has the empty derivative; otherwise d[i - 1] = i p[i].
RealPolynomial derivative(const RealPolynomial& p) {
    if (p.size() < 2) {
        return {};
    }
    RealPolynomial d(p.size() - 1);
    for (std::size_t i = 1; i < p.size(); ++i) {
        d[i - 1] = fp::checkedX87(p[i] * static_cast<Extended>(i));
    }
    return d;
}

EvenSquare timesItsMirror(const RealPolynomial& p) {
    EvenSquare square;
    if (p.empty()) {
        return square;
    }
    const std::size_t n = p.size() - 1;
    square.coefficients.assign(n + 1, 0);
    square.magnitudes.assign(n + 1, 0);
    // The coefficient of s^(2k) in p(s) p(-s) gathers p[i] p[j] (-1)^j over
    // i + j = 2k; the odd powers cancel.
    for (std::size_t i = 0; i <= n; ++i) {
        // j starts at i's parity so that i + j is even; for p = a + b s this gives a^2 at k = 0
        // and -b^2 at k = 1, that is a^2 - b^2 y.
        for (std::size_t j = i % 2; j <= n; j += 2) {
            const Extended term = p[i] * p[j];
            const std::size_t k = (i + j) / 2;
            square.coefficients[k] =
                fp::checkedX87(square.coefficients[k] + (j % 2 == 0 ? term : -term));
            // Summing each term's magnitude bounds how much the cancelling sum above can have lost
            // to rounding.
            square.magnitudes[k] = fp::checkedX87(square.magnitudes[k] + std::fabs(term));
        }
    }
    return square;
}

}  // namespace tessaron

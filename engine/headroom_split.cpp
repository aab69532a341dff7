// SPDX-License-Identifier: GPL-3.0-or-later

#include "engine/headroom_split.h"

#include <algorithm>
#include <cmath>
#include <complex>
#include <cstddef>

#include "engine/polynomial_roots.h"
#include "engine/real_polynomial.h"
#include "mathlib/fp_guard.h"

namespace tessaron {
namespace {

// One section's |H(jw)|^2 as N(x) / D(x), x = w^2, both 1 at x = 0.
struct SquaredMagnitude {
    RealPolynomial numerator{1};
    RealPolynomial denominator{1};
};

SquaredMagnitude squaredMagnitudeOf(const PrototypeSection& section) {
    const Extended w2 = fp::checkedX87(section.frequency * section.frequency);
    if (section.order == 1) {
        return {{1}, {1, fp::checkedX87(1 / w2)}};
    }
    // (1 - x / w0^2)^2 + x / (Q^2 w0^2)
    const Extended q2 = fp::checkedX87(section.quality * section.quality);
    SquaredMagnitude m{{1}, {1, fp::checkedX87((1 / q2 - 2) / w2), fp::checkedX87(1 / (w2 * w2))}};
    if (section.zeroFrequency != 0) {
        // (1 - x / wz^2)^2
        const Extended z2 = fp::checkedX87(section.zeroFrequency * section.zeroFrequency);
        m.numerator = {1, fp::checkedX87(-2 / z2), fp::checkedX87(1 / (z2 * z2))};
    }
    return m;
}

// The same value from each section's own factors rather than the multiplied
// out polynomials: a sum of squares, so no cancellation near a sharp peak.
Extended squaredMagnitudeAt(std::span<const PrototypeSection> sections, Extended x) {
    Extended value = 1;
    for (const PrototypeSection& s : sections) {
        const Extended r = x / (s.frequency * s.frequency);
        if (s.order == 1) {
            value /= 1 + r;
            continue;
        }
        const Extended below = 1 - r;
        value /= below * below + r / (s.quality * s.quality);
        if (s.zeroFrequency != 0) {
            const Extended notch = 1 - x / (s.zeroFrequency * s.zeroFrequency);
            value *= notch * notch;
        }
    }
    return fp::checkedX87(value);
}

}  // namespace

std::optional<Extended> cascadePeak(std::span<const PrototypeSection> sections) {
    fp::Guard guard;
    SquaredMagnitude whole;
    for (const PrototypeSection& s : sections) {
        const SquaredMagnitude m = squaredMagnitudeOf(s);
        whole.numerator = product(whole.numerator, m.numerator);
        whole.denominator = product(whole.denominator, m.denominator);
    }
    // (N / D)' = (N' D - N D') / D^2, and D > 0 for x >= 0.
    RealPolynomial slope = sum(product(derivative(whole.numerator), whole.denominator),
                               product(whole.numerator, derivative(whole.denominator)), -1.0L);
    trim(slope);
    Extended highest = 1;  // at x = 0
    if (slope.size() > 1) {
        const std::vector<std::complex<Extended>> roots = fp::libraryArithmetic(
            [&] { return polynomialRoots(std::span<const Extended>(slope)); });
        if (roots.size() + 1 != slope.size()) {
            return std::nullopt;
        }
        // A root that is real may come with a small imaginary part (two
        // stationary points close together, or a multiple one); the value at
        // any x >= 0 is no more than the peak, so each real part is tried.
        for (const std::complex<Extended>& root : roots) {
            if (!std::isfinite(root.real()) || !std::isfinite(root.imag())) {
                return std::nullopt;
            }
            if (root.real() > 0) {
                highest = std::max(highest, squaredMagnitudeAt(sections, root.real()));
            }
        }
    }
    if (degreeOf(whole.numerator) == degreeOf(whole.denominator)) {
        const Extended atInfinity =
            fp::checkedX87(whole.numerator.back() / whole.denominator.back());
        highest = std::max(highest, atInfinity);
    }
    return fp::checked(std::sqrt(highest));
}

HeadroomSplit headroomSplit(std::span<const Extended> partialPeaks, Extended gain,
                            GainRange range) {
    fp::Guard guard;
    const std::size_t n = partialPeaks.size();
    HeadroomSplit split{std::vector<Extended>(n, 1), std::vector<Extended>(n, 1)};
    if (n == 0) {
        return split;
    }
    const Extended outputPeak = fp::checkedX87(gain * partialPeaks.back());
    // The most each cumulative gain may be: u_i = G P_n / P_i (u_n = G).
    std::vector<Extended> most(n);
    for (std::size_t i = 0; i < n; ++i) {
        most[i] = i + 1 == n ? gain : fp::checkedX87(outputPeak / partialPeaks[i]);
    }
    std::vector<Extended> cumulative = most;
    if (range == GainRange::AtLeastOne) {
        // Rising from 1 to G: no cumulative gain above a later one's most.
        for (std::size_t i = n - 1; i-- > 0;) {
            cumulative[i] = std::min(cumulative[i], cumulative[i + 1]);
        }
        for (Extended& c : cumulative) {
            c = std::clamp(c, Extended(1), gain);
        }
    } else if (range == GainRange::AtMostOne) {
        // Falling from 1 to G: none above an earlier one's most.
        for (std::size_t i = 1; i < n; ++i) {
            cumulative[i] = std::min(cumulative[i], cumulative[i - 1]);
        }
        for (Extended& c : cumulative) {
            c = std::clamp(c, gain, Extended(1));
        }
    }
    cumulative.back() = gain;
    Extended before = 1;
    for (std::size_t i = 0; i < n; ++i) {
        split.gains[i] = fp::checkedX87(cumulative[i] / before);
        before = cumulative[i];
        if (cumulative[i] > most[i]) {
            split.overshoot[i] = fp::checkedX87(cumulative[i] / most[i]);
        }
    }
    return split;
}

}  // namespace tessaron

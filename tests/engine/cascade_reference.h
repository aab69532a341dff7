// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <algorithm>
#include <cmath>
#include <complex>
#include <span>
#include <vector>

#include "engine/prototype.h"

// What the cascade plan's tests hold a plan to, computed apart from it: the
// all-pole prototypes to plan, a section's response as prototype.h defines
// it, and the peak of a cascade found by sampling its response.
namespace tessaron::test {

using Complex = std::complex<long double>;

struct PrototypeCase {
    const char* name;
    PrototypeRequest request;  // its order is set per case
    bool evenOnly = false;
};

inline PrototypeRequest chebyshevAt(long double rippleDb, CutoffPoint cutoff) {
    PrototypeRequest r{ResponseFamily::Chebyshev, 2, rippleDb};
    r.cutoff = cutoff;
    return r;
}

inline PrototypeRequest besselAt(BesselNormalisation normalisation) {
    PrototypeRequest r{ResponseFamily::Bessel, 2};
    r.bessel = normalisation;
    return r;
}

// Every all-pole family, a few ripples, each Bessel normalisation.
inline std::vector<PrototypeCase> allPoleCases() {
    return {
        {"Butterworth", {ResponseFamily::Butterworth, 2}},
        {"Chebyshev 0.01 dB", chebyshevAt(0.01L, CutoffPoint::MinusThreeDb)},
        {"Chebyshev 0.5 dB edge", chebyshevAt(0.5L, CutoffPoint::PassBandEdge)},
        {"Chebyshev 3 dB", chebyshevAt(3, CutoffPoint::MinusThreeDb)},
        {"Bessel magnitude", besselAt(BesselNormalisation::Magnitude)},
        {"Bessel delay", besselAt(BesselNormalisation::Delay)},
        {"Bessel phase", besselAt(BesselNormalisation::Phase)},
        {"Legendre", {ResponseFamily::Legendre, 2}},
        {"Linkwitz-Riley", {ResponseFamily::LinkwitzRiley, 2}, true},
    };
}

// w0 / (s + w0), or w0^2 / (s^2 + (w0 / Q) s + w0^2) times (s^2 + wz^2) / wz^2.
inline Complex sectionResponse(const PrototypeSection& section, Complex s) {
    const long double w0 = section.frequency;
    if (section.order == 1) {
        return w0 / (s + w0);
    }
    Complex h = w0 * w0 / (s * s + (w0 / section.quality) * s + w0 * w0);
    if (section.zeroFrequency != 0) {
        const long double wz2 = section.zeroFrequency * section.zeroFrequency;
        h *= (s * s + wz2) / wz2;
    }
    return h;
}

// The prototype's response from its poles: each real pole -p / (s - p), each
// pair |p|^2 / ((s - p)(s - conj p)); unit gain at DC.
inline Complex prototypeResponse(const Prototype& prototype, Complex s) {
    Complex h = 1;
    for (const Complex& p : prototype.poles) {
        h *= p.imag() == 0 ? -p.real() / (s - p) : std::norm(p) / ((s - p) * (s - std::conj(p)));
    }
    return h;
}

inline long double cascadeMagnitude(std::span<const PrototypeSection> sections, long double w) {
    Complex h = 1;
    for (const PrototypeSection& section : sections) {
        h *= sectionResponse(section, Complex(0, w));
    }
    return std::abs(h);
}

// The largest |H(jw)|: sampled at w = 0 and at 4,000 frequencies a step of
// 0.46 % apart from 1e-4 to 1e4 (and a few far above, for an asymptote),
// each sampled local maximum within 20 % of the highest (a sharp peak may
// be sampled off its top) then refined by golden-section search between its
// neighbours.
inline long double sampledPeak(std::span<const PrototypeSection> sections) {
    std::vector<long double> w{0};
    constexpr int kSamples = 4000;
    for (int k = 0; k <= kSamples; ++k) {
        w.push_back(std::pow(10.0L, -4 + 8.0L * k / kSamples));
    }
    for (const long double far : {1e5L, 1e6L, 1e7L, 1e8L}) {
        w.push_back(far);
    }
    std::vector<long double> h(w.size());
    std::transform(w.begin(), w.end(), h.begin(),
                   [&](long double at) { return cascadeMagnitude(sections, at); });
    long double peak = *std::max_element(h.begin(), h.end());
    const long double golden = (std::sqrt(5.0L) - 1) / 2;
    for (std::size_t k = 1; k + 1 < w.size(); ++k) {
        // Only a sampled maximum near the highest can hide the peak.
        if (!(h[k] >= h[k - 1] && h[k] >= h[k + 1] && h[k] > 0.8L * peak)) {
            continue;
        }
        long double low = w[k - 1];
        long double high = w[k + 1];
        for (int step = 0; step < 120; ++step) {
            const long double a = high - golden * (high - low);
            const long double b = low + golden * (high - low);
            if (cascadeMagnitude(sections, a) < cascadeMagnitude(sections, b)) {
                low = a;
            } else {
                high = b;
            }
        }
        peak = std::max(peak, cascadeMagnitude(sections, (low + high) / 2));
    }
    return peak;
}

}  // namespace tessaron::test

// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <algorithm>
#include <cmath>
#include <complex>
#include <vector>

#include "engine/ladder.h"
#include "engine/prototype.h"

// What the ladder tests hold a synthesised ladder to, computed apart from the
// synthesis: the prototypes of closed form, the response they ask for, and
// the ladder's own response from its chain matrices.
namespace tessaron::test {

using Pole = std::complex<long double>;

// Poles -sinh(a) sin(t) + j cosh(a) cos(t), t = (2k - 1) pi / 2N, k up to the
// middle: a = 0 and unit scale for Butterworth (-3 dB at w = 1); for
// Chebyshev a = asinh(1 / eps) / N, w = 1 at the ripple's edge.
inline Prototype closedFormPrototype(int order, long double sinhA, long double coshA) {
    Prototype prototype;
    const long double pi = 3.14159265358979323846264338327950288L;
    for (int k = 1; 2 * k - 1 <= order; ++k) {
        const long double t = static_cast<long double>(2 * k - 1) * pi / (2.0L * order);
        const long double imag = 2 * k - 1 == order ? 0 : coshA * std::cos(t);
        prototype.poles.emplace_back(-sinhA * std::sin(t), imag);
    }
    return prototype;
}

inline Prototype butterworth(int order) {
    return closedFormPrototype(order, 1, 1);
}

inline long double rippleEpsilon(long double rippleDb) {
    return std::sqrt(std::pow(10.0L, rippleDb / 10) - 1);
}

inline Prototype chebyshev(int order, long double rippleDb) {
    const long double a = std::asinh(1 / rippleEpsilon(rippleDb)) / order;
    return closedFormPrototype(order, std::sinh(a), std::cosh(a));
}

// The RL / RS above 1 at which an even-order Chebyshev passes all the power
// at its peaks: 4 r / (1 + r)^2 = 1 / (1 + eps^2).
inline long double chebyshevRatioLimit(long double rippleDb) {
    const long double eps = rippleEpsilon(rippleDb);
    const long double root = eps + std::sqrt(1 + eps * eps);
    return root * root;
}

// K |H(jw) / H(0)|^2 from the poles and zeros themselves.
inline long double wantedTransmission(const Prototype& prototype, long double ratio,
                                      long double w) {
    long double value = 4 * ratio / ((1 + ratio) * (1 + ratio));
    const std::complex<long double> s(0, w);
    for (const Pole& p : prototype.poles) {
        value *= std::norm(p) / std::norm(s - p);
        if (p.imag() != 0) {
            value *= std::norm(p) / std::norm(s - std::conj(p));
        }
    }
    for (const long double wz : prototype.zeroFrequencies) {
        const long double factor = (wz * wz - w * w) / (wz * wz);
        value *= factor * factor;
    }
    return value;
}

// |S21|^2 = 4 RS RL / |A RL + B + C RS RL + D RS|^2 from the product of the
// arms' chain (ABCD) matrices, source to load.
inline long double ladderTransmission(const Ladder& ladder, long double w) {
    using C = std::complex<long double>;
    C a = 1, b = 0, c = 0, d = 0;
    d = 1;
    const C s(0, w);
    for (const LadderElement& e : ladder.elements) {
        const long double l = e.inductance;
        const long double cap = e.capacitance;
        switch (e.arm) {
            case LadderArm::SeriesInductor:
            case LadderArm::SeriesTrap: {
                const C z =
                    e.arm == LadderArm::SeriesInductor ? s * l : s * l / (1 - w * w * l * cap);
                b = a * z + b;
                d = c * z + d;
                break;
            }
            case LadderArm::ShuntCapacitor:
            case LadderArm::ShuntResonator: {
                const C y =
                    e.arm == LadderArm::ShuntCapacitor ? s * cap : s * cap / (1 - w * w * l * cap);
                a = a + b * y;
                c = c + d * y;
                break;
            }
        }
    }
    const long double rs = ladder.sourceResistance;
    const long double rl = ladder.loadResistance;
    return 4 * rs * rl / std::norm(a * rl + b + c * rs * rl + d * rs);
}

// Frequencies from 0.01 to 100, log-spaced, that miss every zero.
inline std::vector<long double> testFrequencies() {
    std::vector<long double> w;
    for (int i = 0; i <= 96; ++i) {
        w.push_back(std::pow(10.0L, -2 + i / 24.0L) * 1.000123L);
    }
    return w;
}

// The largest relative distance of the ladder's |S21|^2 from K |H / H(0)|^2.
inline long double worstTransmissionError(const Ladder& ladder, const Prototype& prototype,
                                          long double ratio) {
    long double worst = 0;
    for (const long double w : testFrequencies()) {
        const long double want = wantedTransmission(prototype, ratio, w);
        worst = std::max(worst, std::fabs(ladderTransmission(ladder, w) / want - 1));
    }
    return worst;
}

}  // namespace tessaron::test

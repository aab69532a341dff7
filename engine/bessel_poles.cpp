// SPDX-License-Identifier: GPL-3.0-or-later

#include <cmath>
#include <cstdint>

#include "engine/all_pole_families.h"
#include "engine/polished_roots.h"
#include "mathlib/fp_guard.h"

namespace tessaron::all_pole {
namespace {

// The reverse Bessel polynomial theta_N(s) = sum a_k s^k, lowest power first,
// a_k = (2N - k)! / (2^(N - k) k! (N - k)!), in integers: a_N = 1 and
// a_k = a_(k+1) (2N - k) (k + 1) / (2 (N - k)), whose division is exact. At
// order 12 the largest, a_0 = 24! / (2^12 12!) = 316234143225, and every
// product on the way stay far below 2^63, and each a_k is exact in Extended.
std::vector<Extended> reverseBesselCoefficients(int order) {
    std::vector<Extended> a(static_cast<std::size_t>(order) + 1);
    std::int64_t term = 1;
    a.back() = 1;
    for (int k = order - 1; k >= 0; --k) {
        term = term * (2 * order - k) * (k + 1) / (2 * (order - k));
        a[static_cast<std::size_t>(k)] = static_cast<Extended>(term);
    }
    return a;
}

// The w > 0 at which |H(jw)|^2 = 1/2 for H = prod(-p) / prod(s - p), from
// ln(2) = sum over every pole of ln(|jw - p|^2 / |p|^2)
//       = sum log1p(w (w - 2 Im p) / |p|^2),
// which rises with w for a Bessel filter and loses no digit to cancellation.
// Newton's method from the first power of two past the point, kept inside the
// bracket by bisection, until it stops moving.
Extended halfPowerFrequency(const std::vector<Pole>& upperPoles) {
    const Extended ln2 = 0.693147180559945309417232121458176568L;
    struct Slope {
        Extended excess;      // sum of the logarithms - ln 2
        Extended derivative;  // of the sum, by w
    };
    const auto at = [&](Extended w) {
        Slope s{-ln2, 0};
        for (const Pole& p : upperPoles) {
            const Extended norm = std::norm(p);
            // The pair's two members, or the real pole once.
            for (const Extended im : {p.imag(), -p.imag()}) {
                const Extended d2 = p.real() * p.real() + (w - im) * (w - im);
                s.excess += std::log1p(w * (w - 2 * im) / norm);
                s.derivative += 2 * (w - im) / d2;
                if (p.imag() == 0) {
                    break;
                }
            }
        }
        return Slope{fp::checked(s.excess), fp::checked(s.derivative)};
    };
    Extended below = 0;
    Extended above = 1;
    while (at(above).excess < 0) {
        below = above;
        above *= 2;
    }
    Extended w = above;
    for (;;) {
        const Slope s = at(w);
        (s.excess < 0 ? below : above) = w;
        Extended next = fp::checked(w - s.excess / s.derivative);
        if (!(next > below && next < above)) {
            next = below + (above - below) / 2;
        }
        if (next == w || next <= below || next >= above) {
            return w;
        }
        w = next;
    }
}

}  // namespace

// The poles of the delay-normalised filter are the roots of theta_N, found to
// full precision; the other normalisations scale them by one factor: the
// half-power frequency, or a_0^(1/N), which puts the poles' product at 1, as
// scipy's besselap norm='phase' does.
std::optional<std::vector<Pole>> besselPoles(int order, BesselNormalisation normalisation) {
    const std::vector<Extended> a = reverseBesselCoefficients(order);
    const std::optional<std::vector<Pole>> roots = polishedRoots(a);
    if (!roots) {
        return std::nullopt;
    }
    std::vector<Pole> poles;
    for (const Pole& p : *roots) {
        if (p.imag() >= 0) {
            poles.push_back(p);
        }
    }
    Extended scale = 1;
    if (normalisation == BesselNormalisation::Magnitude) {
        scale = halfPowerFrequency(poles);
    } else if (normalisation == BesselNormalisation::Phase) {
        scale = fp::checked(std::exp(std::log(a.front()) / order));
    }
    for (Pole& p : poles) {
        p = {fp::checked(p.real() / scale), fp::checked(p.imag() / scale)};
    }
    return poles;
}

}  // namespace tessaron::all_pole

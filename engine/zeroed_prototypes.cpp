// SPDX-License-Identifier: GPL-3.0-or-later

#include "engine/zeroed_prototypes.h"

#include <cmath>
#include <limits>
#include <optional>

#include "engine/all_pole_prototypes.h"
#include "engine/jacobi_elliptic.h"
#include "mathlib/fp_guard.h"
#include "mathlib/x87_instructions.h"

namespace tessaron {
namespace {

constexpr Extended kLn10 = 2.302585092994045684017991454684364208L;

bool readsRipple(const PrototypeRequest& request) {
    return request.family == ResponseFamily::Elliptic ||
           request.cutoff == CutoffPoint::PassBandEdge;
}

// isnan before any comparison: an ordered comparison with a NaN raises the
// invalid flag, which the next check would take for a fault of its own.
std::optional<Finding> refusalOf(const PrototypeRequest& request) {
    const Extended ap = request.passRippleDb;
    const Extended as = request.stopAttenuationDb;
    if (!hasZeros(request.family)) {
        return errorAbout("family", "Only elliptic and inverse Chebyshev prototypes have zeros.");
    }
    if (request.order < kLowestZeroedOrder || request.order > kHighestZeroedOrder) {
        return errorAbout("order", "The order must be 2 to 12.");
    }
    if (readsRipple(request) &&
        (std::isnan(ap) || ap < kSmallestRippleDb || ap > kLargestRippleDb)) {
        return errorAbout("ripple-db", "The pass-band ripple must be 0.001 dB to 3 dB.");
    }
    if (std::isnan(as)) {
        return errorAbout("stop-attenuation-db", "The stop-band attenuation must be a number.");
    }
    if (readsRipple(request) ? as <= ap : as <= 0) {
        return errorAbout("stop-attenuation-db",
                          readsRipple(request)
                              ? "The stop-band attenuation must exceed the pass-band ripple."
                              : "The stop-band attenuation must be above 0 dB.");
    }
    const Extended largestDb =
        10 * x87::log10(static_cast<Extended>(std::numeric_limits<double>::max()));
    if (as > largestDb) {
        return errorAbout("stop-attenuation-db",
                          "The stop-band attenuation must be at most 3082 dB, beyond which its "
                          "power ratio leaves the range of double.");
    }
    if (request.cutoff == CutoffPoint::MinusThreeDb && as <= 10 * x87::log10(2)) {
        return errorAbout("stop-attenuation-db",
                          "With the cutoff at -3 dB the stop-band attenuation must exceed "
                          "3.01 dB, or the gain never falls that far.");
    }
    return std::nullopt;
}

// The bands' figures as power ratios less one, each without cancellation.
struct Figures {
    Extended ripple;  // eps^2 = 10^(Ap / 10) - 1
    Extended stop;    // eps_s^2 = 10^(As / 10) - 1
    Extended gap;     // eps_s^2 - eps^2 = 10^(Ap / 10) (10^((As - Ap) / 10) - 1)
};

Extended powerRatioLessOne(Extended db) {
    return fp::checked(std::expm1(db * kLn10 / 10));
}

Figures figuresOf(const PrototypeRequest& request) {
    const Extended ap = readsRipple(request) ? request.passRippleDb : 0;
    const Extended ripple = powerRatioLessOne(ap);
    return {
        ripple, powerRatioLessOne(request.stopAttenuationDb),
        fp::checked((1 + ripple) * powerRatioLessOne(fp::checked(request.stopAttenuationDb - ap)))};
}

// Poles and zeros with w = 1 where the family's own formulas put it, and the
// factor that moves it where the request asks: w' = w * scale.
struct Zeroed {
    std::vector<std::complex<Extended>> poles;
    std::vector<Extended> zeroFrequencies;
    Extended scale = 1;
};

// Orfanidis' poles j cd((u - j v) K, k) and zeros j / (k cd(u K, k)), with
// u = (2i - 1) / N, written as scipy's ellipap writes them: through the
// addition theorem with real functions only, at the quarter periods
// j / N = 1 - u (j = N - 1, N - 3, ... down to 0 or 1) and v, where the
// denominator 1 - dn^2 sn_v^2 is taken as cn_v^2 + k^2 sn^2 sn_v^2 to keep
// its digits. w = 1 at the pass band's edge.
Zeroed elliptic(const PrototypeRequest& request, const Figures& figures) {
    const int order = request.order;
    const EllipticModulus discrimination{fp::checked(x87::sqrt(figures.ripple / figures.stop)),
                                         fp::checked(x87::sqrt(figures.gap / figures.stop))};
    const EllipticModulus selectivity = selectivityOf(order, discrimination);
    const Extended k = selectivity.k;
    // v: where the ripple function reaches j / eps along the imaginary axis,
    // sc(v K1', k1') = 1 / eps.
    const Extended eps = x87::sqrt(figures.ripple);
    const Extended v = quarterPeriodsAt(1, eps, discrimination.complementary());
    const JacobiValues across = jacobiAt(v, selectivity.complementary());
    Zeroed zeroed;
    for (int j = order - 1; j >= 0; j -= 2) {
        const JacobiValues along = jacobiAt(static_cast<Extended>(j) / order, selectivity);
        const Extended denominator = fp::checked(
            across.cn * across.cn + k * k * along.sn * along.sn * across.sn * across.sn);
        zeroed.poles.emplace_back(
            fp::checked(-along.cn * along.dn * across.sn * across.cn / denominator),
            fp::checked(along.sn * across.dn / denominator));
        if (j > 0) {
            zeroed.zeroFrequencies.push_back(fp::checked(1 / (k * along.sn)));
        }
    }
    if (request.cutoff == CutoffPoint::StopBandEdge) {
        zeroed.scale = k;
    } else if (request.cutoff == CutoffPoint::MinusThreeDb) {
        // Half power where eps R = 1, R = 1 / dn(v K1', k1'): dn = eps, so
        // sn : cn = sqrt(1 - eps^2) : sqrt(eps^2 - k1^2), and there
        // w = 1 / dn(v K', k').
        const Extended k1Squared = fp::checked(figures.ripple / figures.stop);
        const Extended vHalf = quarterPeriodsAt(fp::checked(x87::sqrt(1 - figures.ripple)),
                                                fp::checked(x87::sqrt(figures.ripple - k1Squared)),
                                                discrimination.complementary());
        zeroed.scale = jacobiAt(vHalf, selectivity.complementary()).dn;
    }
    return zeroed;
}

// scipy's cheb2ap: Butterworth's angles phi = m pi / (2N) warped by
// mu = asinh(eps_s) / N and inverted, p = 1 / (-sinh mu cos phi - j cosh mu
// sin phi), with |.|^2 = sinh^2 mu + sin^2 phi; the zeros at 1 / sin phi.
// w = 1 where the stop band begins; the pass band's loss is Ap where
// T_N(1 / w) = eps_s / eps, and half the power where T_N(1 / w) = eps_s.
Zeroed inverseChebyshev(const PrototypeRequest& request, const Figures& figures) {
    const int order = request.order;
    const Extended mu = fp::checked(std::asinh(x87::sqrt(figures.stop)) / order);
    const Extended sinhMu = fp::checked(std::sinh(mu));
    const Extended coshMu = fp::checked(std::cosh(mu));
    const Extended quarter = x87::pi() / 2;
    Zeroed zeroed;
    for (int m = order - 1; m >= 0; m -= 2) {
        const Extended sinPhi = fp::checked(std::sin(quarter * m / order));
        const Extended cosPhi = fp::checked(std::sin(quarter * (order - m) / order));
        const Extended denominator = fp::checked(sinhMu * sinhMu + sinPhi * sinPhi);
        zeroed.poles.emplace_back(fp::checked(-sinhMu * cosPhi / denominator),
                                  fp::checked(coshMu * sinPhi / denominator));
        if (m > 0) {
            zeroed.zeroFrequencies.push_back(fp::checked(1 / sinPhi));
        }
    }
    // acosh(x) as asinh(sqrt(x^2 - 1)), x^2 - 1 known without cancellation.
    if (request.cutoff == CutoffPoint::PassBandEdge) {
        const Extended arc = std::asinh(x87::sqrt(figures.gap / figures.ripple));
        zeroed.scale = fp::checked(std::cosh(arc / order));
    } else if (request.cutoff == CutoffPoint::MinusThreeDb) {
        const Extended arc = std::asinh(x87::sqrt(figures.stop - 1));
        zeroed.scale = fp::checked(std::cosh(arc / order));
    }
    return zeroed;
}

}  // namespace

std::variant<Prototype, Finding> zeroedPrototype(const PrototypeRequest& request) {
    fp::Guard guard;
    if (std::optional<Finding> refusal = refusalOf(request)) {
        return *refusal;
    }
    const Figures figures = figuresOf(request);
    Zeroed zeroed = request.family == ResponseFamily::Elliptic ? elliptic(request, figures)
                                                               : inverseChebyshev(request, figures);
    Prototype prototype;
    for (const std::complex<Extended>& pole : zeroed.poles) {
        // A real pole keeps its imaginary part exactly 0.
        prototype.poles.emplace_back(fp::checked(pole.real() * zeroed.scale),
                                     fp::checked(pole.imag() * zeroed.scale));
    }
    for (const Extended zero : zeroed.zeroFrequencies) {
        prototype.zeroFrequencies.push_back(fp::checked(zero * zeroed.scale));
    }
    prototype.sections = sectionsOf(prototype.poles, prototype.zeroFrequencies);
    return prototype;
}

bool hasZeros(ResponseFamily family) {
    return family == ResponseFamily::Elliptic || family == ResponseFamily::InverseChebyshev;
}

std::variant<Prototype, Finding> anyPrototype(const PrototypeRequest& request) {
    return hasZeros(request.family) ? zeroedPrototype(request) : allPolePrototype(request);
}

}  // namespace tessaron

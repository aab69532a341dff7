// SPDX-License-Identifier: GPL-3.0-or-later

#include "studies/requirements/zeroed_orders.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <stdexcept>

#include "engine/jacobi_elliptic.h"
#include "engine/zeroed_prototypes.h"

namespace tessaron {
namespace {

// The bands' power ratios less one, and their difference without cancellation.
struct Figures {
    double ripple;  // 10^(Ap/10) - 1
    double stop;    // 10^(As/10) - 1
    double gap;     // stop - ripple
};

// Computes 10^(dB/10) - 1 with expm1, which keeps its digits for small losses. At 0.001 dB the
// result is about 2.3e-4, and subtracting 1 from 10^0.0001 would lose most of them.
double powerRatioLessOne(double db) {
    return std::expm1(db * std::numbers::ln10 / 10);
}

// gap = stop - ripple is rewritten as 10^(Ap/10) (10^((As-Ap)/10) - 1), so it is not a difference
// of two nearby values when As is close to Ap.
Figures figuresOf(double passLossDb, double stopAttenuationDb) {
    const double ripple = powerRatioLessOne(passLossDb);
    return {ripple, powerRatioLessOne(stopAttenuationDb),
            (1 + ripple) * powerRatioLessOne(stopAttenuationDb - passLossDb)};
}

void check(const Requirements& requirements) {
    if (!checkRequirements(requirements).empty()) {
        throw std::invalid_argument("requirements that do not pass checkRequirements");
    }
}

// The lowest whole order at or above `needed` that the prototypes build.
std::optional<int> orderFor(double needed) {
    // The order is at least kLowestZeroedOrder, and the negated comparison also turns away a NaN.
    // A needed order of 2.1 gives 3 when the lowest allowed order is no higher.
    const double order = std::max(std::ceil(needed), static_cast<double>(kLowestZeroedOrder));
    if (!(order <= kHighestZeroedOrder)) {
        return std::nullopt;
    }
    return static_cast<int>(order);
}

}  // namespace

std::optional<ZeroedDesign> lowestElliptic(const Requirements& requirements) {
    check(requirements);
    const double ripple = std::min(requirements.passLossDb, static_cast<double>(kLargestRippleDb));
    const Figures figures = figuresOf(ripple, requirements.stopAttenuationDb);
    const double fp = requirements.passEdge;
    const double fs = requirements.stopEdge;
    // The selectivity modulus is fp / fs and the discrimination modulus is sqrt(ripple / stop),
    // each with its complement formed without cancellation. The order is K(k) K'(k1) / (K'(k)
    // K(k1)), and fc is fp, the ripple's edge.
    const EllipticModulus selectivity{fp / fs, std::sqrt((fs - fp) * (fs + fp)) / fs};
    const EllipticModulus discrimination{std::sqrt(figures.ripple / figures.stop),
                                         std::sqrt(figures.gap / figures.stop)};
    const auto needed = static_cast<double>(
        quarterPeriod(selectivity) * quarterPeriod(discrimination.complementary()) /
        (quarterPeriod(selectivity.complementary()) * quarterPeriod(discrimination)));
    const std::optional<int> order = orderFor(needed);
    if (!order) {
        return std::nullopt;
    }
    return ZeroedDesign{{ResponseFamily::Elliptic, *order, ripple, requirements.stopAttenuationDb,
                         BesselNormalisation::Magnitude, CutoffPoint::PassBandEdge},
                        fp};
}

std::optional<ZeroedDesign> lowestInverseChebyshev(const Requirements& requirements) {
    check(requirements);
    const Figures figures = figuresOf(requirements.passLossDb, requirements.stopAttenuationDb);
    const double fp = requirements.passEdge;
    const double fs = requirements.stopEdge;
    // acosh(x) as asinh(sqrt(x^2 - 1)), near x = 1 too.
    const double reach = std::asinh(std::sqrt(figures.gap / figures.ripple));
    // needed = acosh(sqrt(stop / ripple)) / acosh(fs / fp). For example, with fp = 1 kHz, fs = 4
    // kHz, Ap = 1 dB and As = 40 dB, needed is 5.974 / 2.063 = 2.90.
    const double needed = reach / std::asinh(std::sqrt((fs - fp) * (fs + fp)) / fp);
    const std::optional<int> order = orderFor(needed);
    if (!order) {
        return std::nullopt;
    }
    // fc = fp cosh(reach / n) is the stop edge that puts a loss of exactly Ap at fp. It equals fs
    // at the needed order and falls below fs at higher orders, so As holds from fs on; the example
    // at order 3 gives about 3730 Hz.
    return ZeroedDesign{
        {ResponseFamily::InverseChebyshev, *order, requirements.passLossDb,
         requirements.stopAttenuationDb, BesselNormalisation::Magnitude, CutoffPoint::StopBandEdge},
        fp * std::cosh(reach / *order)};
}

}  // namespace tessaron

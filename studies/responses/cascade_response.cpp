// SPDX-License-Identifier: GPL-3.0-or-later

#include "studies/responses/cascade_response.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "mathlib/fp_guard.h"
#include "studies/responses/cascade_kernel.h"

namespace tessaron {
namespace detail {

std::optional<NormalizedCascade> normalize(const FactoredCascade& cascade) {
    if (cascade.fault != ResponseFault::None) {
        return std::nullopt;
    }
    const bool stable =
        std::all_of(cascade.factors.begin(), cascade.factors.end(), [](DenominatorFactor d) {
            // b must be strictly positive. With a = 0 and b > 0 the factor is a single real pole,
            // while b = 0 would leave its poles on the j-omega axis.
            return std::isfinite(d.a) && d.a >= 0 && std::isfinite(d.b) && d.b > 0;
        });
    const bool finiteZeros =
        std::all_of(cascade.zeros.begin(), cascade.zeros.end(),
                    [](DenominatorFactor n) { return std::isfinite(n.a) && std::isfinite(n.b); });
    // Squaring rejects a dcGain whose square overflows, for example 1e200, as well as a zero gain.
    // The sign is kept as a phase of pi.
    const double dcPower = cascade.dcGain * cascade.dcGain;
    if (!stable || !finiteZeros || !std::isfinite(dcPower) || dcPower == 0) {
        return std::nullopt;
    }
    return NormalizedCascade{cascade.factors, dcPower, cascade.dcGain < 0 ? std::numbers::pi : 0.0,
                             cascade.zeros};
}

std::optional<double> halfPowerFrequency(const NormalizedCascade& cascade,
                                         std::span<const double> frequencies) {
    std::vector<double> a;
    std::vector<double> b;
    for (const DenominatorFactor& factor : cascade.factors) {
        a.push_back(factor.a);
        b.push_back(factor.b);
    }
    std::vector<double> za;
    std::vector<double> zb;
    for (const DenominatorFactor& factor : cascade.zeros) {
        za.push_back(factor.a);
        zb.push_back(factor.b);
    }
    // |H(0)|^2 / |H|^2 = |D|^2 / |N|^2; a notch makes it infinite.
    const auto denominatorPower = [&](double f) {
        const Denominator d = denominatorAt<0>(a.data(), b.data(), static_cast<int>(a.size()), f);
        const double power = d.re * d.re + d.im * d.im;
        if (za.empty()) {
            return power;
        }
        return power / numeratorAt(za.data(), zb.data(), static_cast<int>(za.size()), f).power;
    };
    // The bracket starts at 0 Hz, which is used when the very first grid point has already fallen
    // to half power.
    double below = 0;
    for (const double f : frequencies) {
        // Every factor is 1 at DC, so the ratio is 1 at f = 0 and the test `< 2` means above half
        // power. For example, one factor with a = 0 and b = 1 gives 1 + f^2, which reaches 2 at f
        // = 1 Hz.
        if (denominatorPower(f) < 2) {
            below = f;
            continue;
        }
        double above = f;
        for (;;) {
            // Writing the midpoint as below plus half the gap keeps it from overflowing. It stops
            // once the bracket is two adjacent doubles and returns the fallen side.
            const double middle = below + (above - below) / 2;
            if (middle <= below || middle >= above) {
                return above;
            }
            (denominatorPower(middle) < 2 ? below : above) = middle;
        }
    }
    // Empty when no grid point reaches half power, including when the grid is empty.
    return std::nullopt;
}

namespace {

TESSARON_VECTOR_CLONES void evaluatePoints(const NormalizedCascade& cascade,
                                           std::span<const double> frequencies, double* power,
                                           double* phase) {
    // The pointers are captured by value, and p indexes both outputs; the caller sizes them to
    // `frequencies`.
    forEachPoint(cascade, frequencies, [=](int p, PointResponse r) {
        power[p] = r.power;
        phase[p] = r.phase;
    });
}

bool usableFrequencies(std::span<const double> frequencies) {
    // 0 Hz is allowed; negative values, NaN and infinities are not.
    return std::all_of(frequencies.begin(), frequencies.end(),
                       [](double f) { return f >= 0 && std::isfinite(f); });
}

}  // namespace

ResponseFault evaluateCascade(const FactoredCascade& cascade, std::span<const double> frequencies,
                              NormalizedCascade& normalized, std::span<double> power,
                              std::span<double> phase) {
    // The order of these checks decides which fault is reported: the cascade's own fault, then no
    // stages, then the frequencies, then stability.
    if (cascade.fault != ResponseFault::None) {
        return cascade.fault;
    }
    if (cascade.factors.empty()) {
        return ResponseFault::NoStages;
    }
    if (!usableFrequencies(frequencies)) {
        return ResponseFault::BadFrequency;
    }
    auto checked = normalize(cascade);
    if (!checked) {
        return ResponseFault::NotLowPass;
    }
    // The points are written before their range is known. On a fault, the spans keep these partial
    // values, which cascadeResponse discards.
    evaluatePoints(*checked, frequencies, power.data(), phase.data());
    // `p > 0` also rejects NaN, and it rejects an underflow to 0, which would make log10 infinite.
    const bool inRange =
        std::all_of(power.begin(), power.end(), [](double p) { return p > 0 && std::isfinite(p); });
    if (!inRange) {
        return ResponseFault::OutOfRange;
    }
    // `normalized` is set only on success.
    normalized = std::move(*checked);
    return ResponseFault::None;
}

}  // namespace detail

std::string_view faultText(ResponseFault fault) {
    switch (fault) {
        case ResponseFault::None:
            return "";
        case ResponseFault::NoStages:
            return "there is no stage";
        case ResponseFault::NotLowPass:
            return "a stage is no stable low-pass";
        case ResponseFault::BadFrequency:
            return "a frequency is negative or not finite";
        case ResponseFault::OutOfRange:
            return "the gain leaves the range of double";
        case ResponseFault::BadModel:
            return "the op-amp's model or the source and load resistances cannot be used";
    }
    return "";
}

DisplayedPhase displayedPhase(double radians) {
    const double degrees = radians * (180 / std::numbers::pi);
    // For example, -3pi/2 rad is -270 degrees; ceil(-450 / 360) = -1, so the shift is +360, giving
    // 90. -180 degrees maps to 180, so the branch includes 180.
    const double shift = -360 * std::ceil((degrees - 180) / 360);
    return {degrees + shift, shift};
}

FactoredCascade factorBiquads(std::span<const Biquad> cascade) {
    fp::Guard guard;
    if (cascade.empty()) {
        // A fault carries a dcGain of 0 and no factors.
        return {0, {}, ResponseFault::NoStages, {}};
    }
    FactoredCascade factored{1, {}, ResponseFault::None, {}};
    factored.factors.reserve(cascade.size());
    for (const Biquad& b : cascade) {
        // These are the same conditions as whyNotShowable's, so any cascade it accepts also
        // factors.
        const bool lowPass = std::isfinite(b.k) && b.k != 0 && std::isfinite(b.b0) && b.b0 > 0 &&
                             std::isfinite(b.b1) && b.b1 > 0;
        if (!lowPass) {
            return {0, {}, ResponseFault::NotLowPass, {}};
        }
        // Through u = f / fn, as (1 - u^2) + j u / Q, so that neither b0 nor
        // b1 is squared.
        const double perHertz = 2 * std::numbers::pi / std::sqrt(b.b0);
        const double damping = b.b1 / std::sqrt(b.b0);
        factored.factors.push_back({perHertz * perHertz, damping * perHertz});
        // k / b0 is the stage's gain at DC, and the cascade's gain is their product.
        factored.dcGain *= b.k / b.b0;
    }
    return factored;
}

CascadeResponse cascadeResponse(std::span<const Biquad> cascade,
                                std::span<const double> frequencies) {
    return cascadeResponse(factorBiquads(cascade), frequencies);
}

CascadeResponse cascadeResponse(const FactoredCascade& cascade,
                                std::span<const double> frequencies) {
    // Masks every fault on this thread while it runs and leaves no flag behind
    // for the exact path's checks to trip over.
    fp::Guard guard;
    // The points are computed into the curves and converted where they stand:
    // fresh memory is costly next to the arithmetic.
    CascadeResponse response;
    std::vector<double>& gain = response.curves.gainDb;
    std::vector<double>& phase = response.curves.phaseDeg;
    gain.resize(frequencies.size());
    phase.resize(frequencies.size());
    detail::NormalizedCascade normalized;
    const ResponseFault fault =
        detail::evaluateCascade(cascade, frequencies, normalized, gain, phase);
    if (fault != ResponseFault::None) {
        return {{}, fault};
    }
    for (std::size_t p = 0; p < frequencies.size(); ++p) {
        // gain holds |H|^2 here, so 10 log10 gives 20 log10 |H|; evaluateCascade has already
        // ensured it is positive and finite.
        gain[p] = 10 * std::log10(gain[p]);
        phase[p] = displayedPhase(phase[p]).degrees;
    }
    return response;
}

std::optional<double> halfPowerFrequency(std::span<const Biquad> cascade,
                                         std::span<const double> frequencies) {
    return halfPowerFrequency(factorBiquads(cascade), frequencies);
}

std::optional<double> halfPowerFrequency(const FactoredCascade& cascade,
                                         std::span<const double> frequencies) {
    fp::Guard guard;
    const auto normalized = detail::normalize(cascade);
    // normalize accepts a cascade with no factors, but the bracketing in
    // detail::halfPowerFrequency needs at least one.
    if (!normalized || normalized->factors.empty() || !detail::usableFrequencies(frequencies)) {
        return std::nullopt;
    }
    return detail::halfPowerFrequency(*normalized, frequencies);
}

}  // namespace tessaron

// SPDX-License-Identifier: GPL-3.0-or-later

#include "engine/all_pole_prototypes.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>

#include "engine/all_pole_families.h"
#include "mathlib/fp_guard.h"

namespace tessaron {
namespace {

using all_pole::Pole;

std::optional<Finding> refusal(const PrototypeRequest& r) {
    if (r.family == ResponseFamily::Elliptic || r.family == ResponseFamily::InverseChebyshev) {
        return errorAbout("family",
                          "The elliptic and inverse Chebyshev responses have zeros in the stop "
                          "band; they are not built as all-pole prototypes.");
    }
    if (r.order < kLowestOrder || r.order > kHighestOrder) {
        return errorAbout("order", "The order must be a whole number from 1 to 12.");
    }
    if (r.family == ResponseFamily::LinkwitzRiley && r.order % 2 != 0) {
        return errorAbout("order",
                          "A Linkwitz-Riley filter is a Butterworth filter squared, so its order "
                          "is even: 2, 4, 6, 8, 10 or 12.");
    }
    // A NaN first: an ordered comparison with one raises the invalid
    // operation, which the loaded control word does not mask.
    if (r.family == ResponseFamily::Chebyshev &&
        (std::isnan(r.passRippleDb) || r.passRippleDb < kSmallestRippleDb ||
         r.passRippleDb > kLargestRippleDb)) {
        return errorAbout("ripple-db",
                          "The pass-band ripple must be a number from 0.001 dB to 3 dB.");
    }
    return std::nullopt;
}

std::optional<std::vector<Pole>> familyPoles(const PrototypeRequest& r) {
    switch (r.family) {
        case ResponseFamily::Butterworth:
            return all_pole::butterworthPoles(r.order);
        case ResponseFamily::Chebyshev:
            return all_pole::chebyshevPoles(r.order, r.passRippleDb, r.cutoff);
        case ResponseFamily::Bessel:
            return all_pole::besselPoles(r.order, r.bessel);
        case ResponseFamily::Legendre:
            return all_pole::legendrePoles(r.order);
        case ResponseFamily::LinkwitzRiley: {
            std::vector<Pole> poles;
            for (const Pole& p : all_pole::butterworthPoles(r.order / 2)) {
                poles.insert(poles.end(), 2, p);
            }
            return poles;
        }
        case ResponseFamily::Elliptic:
        case ResponseFamily::InverseChebyshev:
            break;
    }
    return std::nullopt;
}

// What every all-pole prototype of `order` is: poles finite, in the left
// half-plane, on or above the axis, a real one counting once and a pair twice.
bool wellFormed(const std::vector<Pole>& poles, int order) {
    int count = 0;
    for (const Pole& p : poles) {
        if (!std::isfinite(p.real()) || !std::isfinite(p.imag()) || !(p.real() < 0) ||
            p.imag() < 0) {
            return false;
        }
        count += p.imag() == 0 ? 1 : 2;
    }
    return count == order;
}

}  // namespace

std::variant<Prototype, Finding> allPolePrototype(const PrototypeRequest& request) {
    if (std::optional<Finding> refused = refusal(request)) {
        return *refused;
    }
    fp::Guard guard;
    std::optional<std::vector<Pole>> poles = familyPoles(request);
    if (!poles || !wellFormed(*poles, request.order)) {
        return Finding{Severity::Error, "",
                       "The prototype of order " + std::to_string(request.order) +
                           " could not be computed to full precision."};
    }
    // Nearest the real axis first, so that the list reads the same for every
    // family whatever order its formula makes them in.
    std::stable_sort(poles->begin(), poles->end(),
                     [](const Pole& a, const Pole& b) { return a.imag() < b.imag(); });
    Prototype prototype{std::move(*poles), {}, {}};
    prototype.sections = sectionsOf(prototype.poles, {});
    return prototype;
}

}  // namespace tessaron

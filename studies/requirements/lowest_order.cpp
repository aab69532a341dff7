// SPDX-License-Identifier: GPL-3.0-or-later

#include "studies/requirements/lowest_order.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <stdexcept>

#include "engine/all_pole_prototypes.h"
#include "mathlib/fp_guard.h"
#include "studies/responses/cascade_response.h"

namespace tessaron {
namespace {

// The figures both closed forms start from, written as buttord and cheb1ord
// write them, so that the orders come out to the same last bit.
struct Losses {
    double pass;       // 10^(Ap / 10) - 1
    double stop;       // 10^(As / 10) - 1
    double edgeRatio;  // fs / fp
};

Losses lossesOf(const Requirements& r) {
    return {fp::checked(std::pow(10.0, 0.1 * r.passLossDb) - 1.0),
            fp::checked(std::pow(10.0, 0.1 * r.stopAttenuationDb) - 1.0),
            fp::checked(r.stopEdge / r.passEdge)};
}

// |H|^2 = 1 / (1 + w^2N): the loss reaches Ap at w = (10^(Ap/10) - 1)^(1/2N)
// and As at the same of As; both bands are met where fs / fp spans the two.
std::optional<LowestOrder> butterworth(const Requirements& r, PrototypeRequest request) {
    const Losses l = lossesOf(r);
    const double needed = fp::checked(std::log10(l.stop / l.pass) / (2 * std::log10(l.edgeRatio)));
    for (int n = kLowestOrder; n <= kHighestOrder; ++n) {
        if (n >= needed) {
            request.order = n;
            return LowestOrder{request, fp::checked(r.passEdge * std::pow(l.pass, -1.0 / (2 * n))),
                               fp::checked(r.stopEdge * std::pow(l.stop, -1.0 / (2 * n)))};
        }
    }
    return std::nullopt;
}

// |H|^2 = 1 / (1 + eps^2 T_N(w)^2), the ripple edge at w = 1, and beyond it
// T_N(w) = cosh(N acosh(w)). The loss reaches Ap at w = cosh(acosh(a) / N),
// a = sqrt((10^(Ap/10) - 1) / eps^2), exactly 1 when the ripple is Ap, and As
// where N acosh(w) = acosh(sqrt((10^(As/10) - 1) / eps^2)). MinusThreeDb
// moves w = 1 to cosh(acosh(1 / eps) / N) times the edge.
std::optional<LowestOrder> chebyshev(const Requirements& r, PrototypeRequest request) {
    const Losses l = lossesOf(r);
    const double rippleDb = std::min(r.passLossDb, static_cast<double>(kLargestRippleDb));
    const double eps2 = fp::checked(std::pow(10.0, 0.1 * rippleDb) - 1.0);
    const double passReach = fp::checked(std::acosh(std::sqrt(l.pass / eps2)));
    const double stopReach = fp::checked(std::acosh(std::sqrt(l.stop / eps2)));
    for (int n = kLowestOrder; n <= kHighestOrder; ++n) {
        const double passW = fp::checked(std::cosh(passReach / n));
        if (n >= fp::checked(stopReach / std::acosh(passW * l.edgeRatio))) {
            const double edge = request.cutoff == CutoffPoint::MinusThreeDb
                                    ? fp::checked(std::cosh(std::acosh(1 / std::sqrt(eps2)) / n))
                                    : 1.0;
            request.order = n;
            request.passRippleDb = rippleDb;
            return LowestOrder{request, fp::checked(r.passEdge / passW * edge),
                               fp::checked(r.stopEdge / std::cosh(stopReach / n) * edge)};
        }
    }
    return std::nullopt;
}

// The prototype as the studies evaluate a cascade, on its own frequency
// scale: a pair's factor 1 - (w/w0)^2 + j w / (w0 Q), a real pole's 1 + j w / w0.
FactoredCascade factored(const Prototype& prototype) {
    FactoredCascade cascade{1, {}, ResponseFault::None, {}};
    for (const PrototypeSection& s : prototype.sections) {
        const auto w0 = static_cast<double>(s.frequency);
        if (s.order == 1) {
            cascade.factors.push_back({0, 1 / w0});
        } else {
            cascade.factors.push_back({1 / (w0 * w0), 1 / (w0 * static_cast<double>(s.quality))});
        }
    }
    return cascade;
}

// The w where the loss of a prototype whose loss rises with w reaches
// `lossDb`, by bisection on the logarithm down to neighbouring doubles.
double frequencyOfLoss(const FactoredCascade& cascade, double lossDb) {
    const auto reached = [&](double w) {
        const std::array<double, 1> frequency{w};
        const CascadeResponse response = cascadeResponse(cascade, frequency);
        // Beyond the range of double the loss is far beyond any As.
        return response.fault != ResponseFault::None || -response.curves.gainDb[0] >= lossDb;
    };
    double below = 1;
    double above = 1;
    while (reached(below)) {
        below /= 2;
    }
    while (!reached(above)) {
        above *= 2;
    }
    for (;;) {
        const double middle = std::sqrt(below) * std::sqrt(above);
        if (!(middle > below && middle < above)) {
            return above;
        }
        (reached(middle) ? above : below) = middle;
    }
}

std::optional<LowestOrder> fromPrototypes(const Requirements& r, PrototypeRequest request) {
    const bool evenOnly = request.family == ResponseFamily::LinkwitzRiley;
    for (int n = evenOnly ? 2 : kLowestOrder; n <= kHighestOrder; n += evenOnly ? 2 : 1) {
        request.order = n;
        const auto built = allPolePrototype(request);
        if (const Finding* finding = std::get_if<Finding>(&built)) {
            throw std::runtime_error(finding->message);
        }
        const FactoredCascade cascade = factored(std::get<Prototype>(built));
        const double cutoff = r.passEdge / frequencyOfLoss(cascade, r.passLossDb);
        const double highest = r.stopEdge / frequencyOfLoss(cascade, r.stopAttenuationDb);
        if (highest >= cutoff) {
            return LowestOrder{request, cutoff, highest};
        }
    }
    return std::nullopt;
}

}  // namespace

std::optional<LowestOrder> lowestOrder(const Requirements& requirements,
                                       const PrototypeRequest& family) {
    if (const auto problems = checkRequirements(requirements); !problems.empty()) {
        throw std::invalid_argument(problems.front().message);
    }
    fp::Guard guard;
    switch (family.family) {
        case ResponseFamily::Butterworth:
            return butterworth(requirements, family);
        case ResponseFamily::Chebyshev:
            return chebyshev(requirements, family);
        case ResponseFamily::Bessel:
        case ResponseFamily::Legendre:
        case ResponseFamily::LinkwitzRiley:
            return fromPrototypes(requirements, family);
        case ResponseFamily::Elliptic:
        case ResponseFamily::InverseChebyshev:
            break;
    }
    throw std::invalid_argument("the elliptic and inverse Chebyshev families are not all-pole");
}

}  // namespace tessaron

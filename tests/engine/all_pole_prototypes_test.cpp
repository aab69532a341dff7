// SPDX-License-Identifier: GPL-3.0-or-later

#include "engine/all_pole_prototypes.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>

#include "mathlib/x87.h"
#include "tests/support/expect_finding.h"

namespace tessaron {
namespace {

using Pole = std::complex<Extended>;

Prototype built(const PrototypeRequest& request) {
    auto result = allPolePrototype(request);
    if (const Finding* finding = std::get_if<Finding>(&result)) {
        ADD_FAILURE() << finding->message;
        return {};
    }
    return std::get<Prototype>(std::move(result));
}

void expectPoles(const Prototype& prototype, const std::vector<Pole>& expected, double tolerance) {
    ASSERT_EQ(prototype.poles.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_NEAR(static_cast<double>(prototype.poles[i].real()),
                    static_cast<double>(expected[i].real()), tolerance);
        EXPECT_NEAR(static_cast<double>(prototype.poles[i].imag()),
                    static_cast<double>(expected[i].imag()), tolerance);
        if (expected[i].imag() == 0) {
            EXPECT_EQ(prototype.poles[i].imag(), 0);  // a real pole exactly on the axis
        }
    }
}

// The published figures, nearest the axis first: scipy's cheb1ap(5, 0.5) and
// besselap(4, norm='mag') as the shared references quote them.
TEST(AllPolePrototype, ChebyshevHalfDecibelOfOrderFiveAtItsRippleEdge) {
    PrototypeRequest request{ResponseFamily::Chebyshev, 5, 0.5L};
    request.cutoff = CutoffPoint::PassBandEdge;
    expectPoles(built(request), {{-0.36232L, 0}, {-0.29312L, 0.62518L}, {-0.11196L, 1.01156L}},
                5e-6);
}

TEST(AllPolePrototype, BesselMagnitudeOfOrderFour) {
    expectPoles(built({ResponseFamily::Bessel, 4}),
                {{-1.3700678306L, 0.4102497175L}, {-0.9952087644L, 1.2571057395L}}, 5e-11);
}

// The classic table's Q = 0.5774 of order 2, which is 1 / sqrt(3) in every
// normalisation: s^2 + 3 s + 3 scaled.
TEST(AllPolePrototype, BesselMagnitudeOfOrderTwoHasTheClassicQ) {
    const Prototype p = built({ResponseFamily::Bessel, 2});
    ASSERT_EQ(p.sections.size(), 1U);
    EXPECT_NEAR(static_cast<double>(p.sections[0].quality), 1 / std::sqrt(3.0), 1e-15);
}

// -3 dB below the ripple's peaks: 1.0593 times the ripple edge at 0.5 dB,
// order 5, so every pole is the edge's divided by that.
TEST(AllPolePrototype, ChebyshevAtMinusThreeDecibelsScalesTheEdgesPoles) {
    PrototypeRequest edge{ResponseFamily::Chebyshev, 5, 0.5L};
    edge.cutoff = CutoffPoint::PassBandEdge;
    const Prototype atEdge = built(edge);
    const Prototype atHalfPower = built({ResponseFamily::Chebyshev, 5, 0.5L});
    ASSERT_EQ(atHalfPower.poles.size(), atEdge.poles.size());
    for (std::size_t i = 0; i < atEdge.poles.size(); ++i) {
        EXPECT_NEAR(static_cast<double>(std::abs(atEdge.poles[i] / atHalfPower.poles[i])), 1.0593,
                    5e-5);
    }
}

PrototypeRequest chebyshev(int order, Extended rippleDb) {
    return {ResponseFamily::Chebyshev, order, rippleDb};
}

// Each request refused with the field it is about, or taken (no field): the
// limits themselves are taken, and a family that reads no ripple ignores a
// wild one.
TEST(AllPolePrototype, RefusesWhatItCannotBuildAndTakesTheRest) {
    constexpr Extended nan = std::numeric_limits<Extended>::quiet_NaN();
    const struct {
        const char* what;
        PrototypeRequest request;
        const char* field;
    } cases[] = {
        {"order 0", {ResponseFamily::Butterworth, 0}, "order"},
        {"order 13", {ResponseFamily::Bessel, 13}, "order"},
        {"negative order", {ResponseFamily::Legendre, -2}, "order"},
        {"odd Linkwitz-Riley", {ResponseFamily::LinkwitzRiley, 5}, "order"},
        {"ripple below 0.001 dB", chebyshev(4, 0.0009L), "ripple-db"},
        {"ripple above 3 dB", chebyshev(4, 3.0001L), "ripple-db"},
        {"ripple not a number", chebyshev(4, nan), "ripple-db"},
        {"ripple infinite", chebyshev(4, std::numeric_limits<Extended>::infinity()), "ripple-db"},
        {"order before ripple", chebyshev(14, 9), "order"},
        {"elliptic", {ResponseFamily::Elliptic, 4}, "family"},
        {"inverse Chebyshev", {ResponseFamily::InverseChebyshev, 4}, "family"},
        {"smallest ripple", chebyshev(1, kSmallestRippleDb), nullptr},
        {"largest ripple and order", chebyshev(12, kLargestRippleDb), nullptr},
        {"ripple not read", {ResponseFamily::Butterworth, 12, nan}, nullptr},
        {"even Linkwitz-Riley", {ResponseFamily::LinkwitzRiley, 12}, nullptr},
        {"lowest order", {ResponseFamily::Legendre, 1}, nullptr},
    };
    // A NaN compared in order would trap under the loaded word, whose fault
    // masks the trap's safety net then sets.
    const std::uint16_t loadedWord = x87::readControlWord();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const auto result = allPolePrototype(c.request);
        EXPECT_EQ(x87::readControlWord(), loadedWord);
        testing::expectRefusedAbout(result, c.field);
    }
}

}  // namespace
}  // namespace tessaron

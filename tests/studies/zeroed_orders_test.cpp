// SPDX-License-Identifier: GPL-3.0-or-later

#include "studies/requirements/zeroed_orders.h"

#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>

namespace tessaron {
namespace {

// fp 20 kHz, Ap 0.5 dB, fs 40 kHz, As 60 dB: ellipord 5, cheb2ord 7 with
// Wn = 20 kHz cosh(acosh(sqrt((10^6 - 1) / (10^0.05 - 1))) / 7).
TEST(ZeroedOrders, TheReferenceExample) {
    const Requirements requirements{20e3, 0.5, 40e3, 60, {}, {}};
    const auto elliptic = lowestElliptic(requirements);
    ASSERT_TRUE(elliptic.has_value());
    EXPECT_EQ(elliptic->prototype.family, ResponseFamily::Elliptic);
    EXPECT_EQ(elliptic->prototype.order, 5);
    EXPECT_EQ(elliptic->prototype.cutoff, CutoffPoint::PassBandEdge);
    EXPECT_EQ(elliptic->cutoffHz, 20e3);
    const auto inverse = lowestInverseChebyshev(requirements);
    ASSERT_TRUE(inverse.has_value());
    EXPECT_EQ(inverse->prototype.order, 7);
    EXPECT_EQ(inverse->prototype.cutoff, CutoffPoint::StopBandEdge);
    const double reach = std::acosh(std::sqrt((1e6 - 1) / (std::pow(10, 0.05) - 1)));
    EXPECT_NEAR(inverse->cutoffHz / (20e3 * std::cosh(reach / 7)) - 1, 0, 1e-14);
}

TEST(ZeroedOrders, TheRangeOfOrders) {
    // Met by order 1, built as 2; above 12 none; an Ap above 3 dB met with 3 dB.
    EXPECT_EQ(lowestElliptic({1e3, 3, 100e3, 20, {}, {}})->prototype.order, 2);
    EXPECT_EQ(lowestInverseChebyshev({1e3, 3, 100e3, 20, {}, {}})->prototype.order, 2);
    EXPECT_FALSE(lowestElliptic({1e3, 0.01, 1.01e3, 100, {}, {}}).has_value());
    EXPECT_FALSE(lowestInverseChebyshev({1e3, 0.5, 1.1e3, 60, {}, {}}).has_value());
    const auto looseRipple = lowestElliptic({1e3, 6, 2e3, 60, {}, {}});
    EXPECT_EQ(looseRipple->prototype.passRippleDb, 3);
    EXPECT_EQ(looseRipple->prototype.order, 5);  // ellipord gives 4 for 6 dB, 5 for 3 dB
    EXPECT_THROW(lowestElliptic({2e3, 1, 1e3, 40, {}, {}}), std::invalid_argument);
}

}  // namespace
}  // namespace tessaron

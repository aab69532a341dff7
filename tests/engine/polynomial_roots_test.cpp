// SPDX-License-Identifier: GPL-3.0-or-later

#include "engine/polynomial_roots.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace tessaron {
namespace {

// The roots of (z + 1)(z + 1000)(z^2 + z / 1000 + 1): a root far from the
// others and a pair near the axis, where a companion matrix alone loses
// digits of the small roots to the large. Extended precision keeps them to
// its own last digits, double to its own.
template <class Real>
void expectRootsOfAWideSpread(Real tolerance) {
    // (z^2 + 1001 z + 1000)(z^2 + 0.001 z + 1), lowest power first.
    const std::vector<Real> c{1000, Real(1001) + Real(1),
                              Real(1000) + Real(1001) * Real(0.001L) + 1, Real(1001) + Real(0.001L),
                              1};
    std::vector<std::complex<Real>> roots = polynomialRoots(std::span<const Real>(c));
    ASSERT_EQ(roots.size(), 4U);
    std::sort(roots.begin(), roots.end(), [](auto a, auto b) { return a.real() < b.real(); });
    EXPECT_NEAR(static_cast<double>(roots[0].real() / -1000 - 1), 0,
                static_cast<double>(tolerance));
    EXPECT_NEAR(static_cast<double>(roots[1].real() / -1 - 1), 0, static_cast<double>(tolerance));
    // The pair: -0.0005 +- j sqrt(1 - 0.00000025), the positive one first.
    const Real imag = std::sqrt(Real(1) - Real(0.00000025L));
    EXPECT_EQ(roots[2], std::conj(roots[3]));
    EXPECT_NEAR(static_cast<double>(roots[2].real() / Real(-0.0005L) - 1), 0,
                static_cast<double>(tolerance) * 1e3);
    EXPECT_NEAR(static_cast<double>(std::abs(roots[2].imag()) / imag - 1), 0,
                static_cast<double>(tolerance));
}

TEST(PolynomialRoots, DoubleKeepsTheSmallRootsOfAWideSpread) {
    expectRootsOfAWideSpread<double>(1e-14);
}

TEST(PolynomialRoots, ExtendedKeepsThemToItsOwnPrecision) {
    expectRootsOfAWideSpread<Extended>(1e-17L);
}

}  // namespace
}  // namespace tessaron

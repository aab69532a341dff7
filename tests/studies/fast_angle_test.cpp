// SPDX-License-Identifier: GPL-3.0-or-later

#include "studies/responses/fast_angle.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <random>
#include <vector>

namespace tessaron {
namespace {

// Absolute tolerance in radians that both tests share. Near 2*pi the spacing of doubles is about
// 8.9e-16, so this allows a little over two steps.
constexpr double kBound = 2e-15;  // rad

// Maps atan2's range (-pi, pi] onto [0, 2*pi). For (1, -1), atan2 gives -pi/4 and the reference
// gives 7*pi/4. For (1, -1e-300) the reference lies just below 2*pi, not near 0. For (1, -0.0),
// atan2 gives -0.0, which is not below 0, so it stays as 0.
double referenceAngle(double x, double y) {
    const double a = std::atan2(y, x);
    return a < 0 ? a + 2 * std::numbers::pi : a;
}

// Every octant, the boundaries between them, the reduction boundary
// tan(pi/8), the axes and magnitudes far from 1.
TEST(AngleOf, WithinTheBoundOnEdgesOfTheRange) {
    const double t8 = std::tan(std::numbers::pi / 8);
    const std::vector<std::pair<double, double>> points = {
        {1, 0},       {1, -0.0},       {0, 1},
        {-1, 0},      {-1, -0.0},      {0, -1},
        {1, 1},       {-1, 1},         {-1, -1},
        {1, -1},      {1, t8},         {1, std::nextafter(t8, 1.0)},
        {t8, 1},      {-t8, -1},       {1, 1e-300},
        {1, -1e-300}, {-1, 1e-300},    {-1, -1e-300},
        {1e-300, 1},  {3e200, -4e200}, {-5e-200, 12e-200},
        {0.6, 0.8},   {-0.8, -0.6},
    };
    // Streaming the coordinates names the failing point in the test output.
    for (const auto& [x, y] : points) {
        EXPECT_NEAR(angleOf(x, y), referenceAngle(x, y), kBound) << x << ", " << y;
    }
}

TEST(AngleOf, WithinTheBoundOnRandomPoints) {
    // A fixed seed keeps the 500000 points the same on every run.
    std::mt19937_64 engine(60063);
    std::uniform_real_distribution<double> coordinate(-1, 1);
    std::uniform_real_distribution<double> decade(-30, 30);
    double worst = 0;
    for (int i = 0; i < 500000; ++i) {
        // The scale runs from 1e-30 to 1e30. Both coordinates share it, so magnitudes far from 1
        // are tested while the ratio y/x keeps its spread.
        const double scale = std::pow(10.0, decade(engine));
        const double x = coordinate(engine) * scale;
        const double y = coordinate(engine) * scale;
        // Only the largest error over all points is kept, so a single check reports the worst
        // case.
        worst = std::max(worst, std::fabs(angleOf(x, y) - referenceAngle(x, y)));
    }
    EXPECT_LE(worst, kBound);
}

}  // namespace
}  // namespace tessaron

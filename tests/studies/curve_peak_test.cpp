// SPDX-License-Identifier: GPL-3.0-or-later

#include "studies/signals/curve_peak.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace tessaron {
namespace {

// A resonance of height h at f0 and quality q: h / sqrt(1 + (q (f/f0 - f0/f))^2).
double resonance(double f, double f0, double q, double h) {
    const double x = q * (f / f0 - f0 / f);
    return h / std::sqrt(1 + x * x);
}

struct PeakCase {
    const char* name;
    std::vector<double> extra;
    double f0;  // where the higher resonance is
};

// Two resonances of nearly one height, as a ripple has, on a chart of a point
// a decade: the higher one's top is found (as high as a sweep of a
// millionth's steps finds it), wherever it lies between the points, given a
// frequency near it.
TEST(CurvePeak, FindsTheHigherOfTwoPeaksBetweenThePoints) {
    const std::vector<double> chart = {10, 100, 1000, 10000, 100000};
    const PeakCase cases[] = {
        {"the higher one first", {300, 3000}, 300},
        {"the higher one last", {300, 3000}, 3000},
        {"extra points off the centres", {290, 3100}, 3000},
    };
    for (const PeakCase& c : cases) {
        const double other = c.f0 == 300 ? 3000 : 300;
        const auto curve = [&](double f) {
            return resonance(f, c.f0, 20, 1.001) + resonance(f, other, 20, 1);
        };
        std::vector<double> values;
        for (const double f : chart) {
            values.push_back(curve(f));
        }
        double densest = 0;
        for (int k = -10000; k <= 10000; ++k) {
            densest = std::max(densest, curve(c.f0 * std::exp(k * 1e-6)));
        }
        const LevelPeak peak = curvePeak(chart, values, c.extra, curve);
        EXPECT_NEAR(peak.frequencyHz / c.f0, 1, 1e-3) << c.name;
        EXPECT_NEAR(peak.value, densest, 1e-9) << c.name;
        EXPECT_GE(peak.value, densest) << c.name;
    }
}

// A curve that only falls peaks at the chart's first point, and a NaN point
// counts as nothing.
TEST(CurvePeak, AFallingCurvePeaksAtItsStartAndANaNIsNoPeak) {
    const std::vector<double> chart = {10, 100, 1000};
    const auto falling = [](double f) { return 1 / f; };
    const std::vector<double> values = {std::nan(""), 0.01, 0.001};
    const LevelPeak peak = curvePeak(chart, values, {}, falling);
    EXPECT_NEAR(peak.frequencyHz, 10, 1e-6);
    EXPECT_NEAR(peak.value, 0.1, 1e-8);
}

}  // namespace
}  // namespace tessaron

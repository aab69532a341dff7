// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <algorithm>
#include <cmath>
#include <span>
#include <utility>
#include <vector>

namespace tessaron {

// The largest value of a curve over the charts' range, found between the
// chart points too, and where it is.
struct LevelPeak {
    double value = 0;
    double frequencyHz = 0;
};

namespace detail {

// Golden-section steps around a point's peak: they shrink the bracket, two
// intervals wide, by 0.618^48, far below any chart's spacing.
inline constexpr int kPeakRefinementSteps = 48;

// The largest of value(f) between the neighbours of point `i`, in ln f, by
// golden section; never below the point's own.
template <class F>
LevelPeak refinedAround(std::span<const double> frequencies, std::span<const double> values,
                        std::size_t i, F& value) {
    LevelPeak peak{values[i], frequencies[i]};
    double a = std::log(frequencies[i == 0 ? 0 : i - 1]);
    double b = std::log(frequencies[std::min(i + 1, frequencies.size() - 1)]);
    const double ratio = (std::sqrt(5.0) - 1) / 2;
    double x1 = b - ratio * (b - a);
    double x2 = a + ratio * (b - a);
    double v1 = value(std::exp(x1));
    double v2 = value(std::exp(x2));
    for (int step = 0; step < kPeakRefinementSteps && a < b; ++step) {
        if (v1 >= v2) {
            b = x2;
            x2 = x1;
            v2 = v1;
            x1 = b - ratio * (b - a);
            v1 = value(std::exp(x1));
        } else {
            a = x1;
            x1 = x2;
            v1 = v2;
            x2 = a + ratio * (b - a);
            v2 = value(std::exp(x2));
        }
    }
    for (const auto& [x, v] : {std::pair{x1, v1}, {x2, v2}}) {
        if (v > peak.value && std::isfinite(v)) {
            peak = {v, std::exp(x)};
        }
    }
    return peak;
}

}  // namespace detail

// The largest of a curve over the range of `chart` (rising, Hz), where
// `curve` holds its values and value(f) gives it anywhere. The chart points
// are joined by `extra` (rising), the frequencies near which a sharp peak
// may hide between them, such as the poles'; around each point higher than
// its neighbours, and not below half the highest, the curve is refined by
// golden section in ln f: a ripple has several peaks of nearly one height.
// A point that is not a finite number counts as 0.
template <class F>
LevelPeak curvePeak(std::span<const double> chart, std::span<const double> curve,
                    std::span<const double> extra, F value) {
    std::vector<double> f;
    std::vector<double> v;
    f.reserve(chart.size() + extra.size());
    v.reserve(chart.size() + extra.size());
    std::size_t e = 0;
    for (std::size_t k = 0; k < chart.size(); ++k) {
        for (; e < extra.size() && extra[e] <= chart[k]; ++e) {
            if (extra[e] < chart[k] && (f.empty() || extra[e] > f.back())) {
                f.push_back(extra[e]);
                v.push_back(value(extra[e]));
            }
        }
        f.push_back(chart[k]);
        v.push_back(curve[k]);
    }
    for (double& level : v) {
        level = std::isfinite(level) ? level : 0;
    }
    const double highest = *std::max_element(v.begin(), v.end());
    LevelPeak peak{v[0], f[0]};
    const std::size_t last = v.size() - 1;
    for (std::size_t i = 0; i <= last; ++i) {
        // A plateau counts once, at its first point.
        const bool top = (i == 0 || v[i] > v[i - 1]) && (i == last || v[i] >= v[i + 1]);
        if (top && v[i] >= highest / 2) {
            const LevelPeak here = detail::refinedAround(f, v, i, value);
            if (here.value > peak.value) {
                peak = here;
            }
        }
    }
    return peak;
}

}  // namespace tessaron

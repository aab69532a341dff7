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

// A point of a curve.
struct CurvePoint {
    double hz;
    double value;
};

// The largest of value(f) between `below` and `above`, in ln f, by golden
// section; never below `top`'s own.
template <class F>
LevelPeak refinedBetween(CurvePoint below, CurvePoint top, CurvePoint above, F& value) {
    LevelPeak peak{top.value, top.hz};
    double a = std::log(below.hz);
    double b = std::log(above.hz);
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

inline double finiteOrZero(double v) {
    return std::isfinite(v) ? v : 0;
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
    std::vector<detail::CurvePoint> between;  // the extra points, within and not on the chart's
    double highest = 0;
    for (const double v : curve) {
        highest = std::max(highest, detail::finiteOrZero(v));
    }
    for (const double f : extra) {
        if (f > chart.front() && f < chart.back() && (between.empty() || f > between.back().hz) &&
            !std::binary_search(chart.begin(), chart.end(), f)) {
            between.push_back({f, detail::finiteOrZero(value(f))});
            highest = std::max(highest, between.back().value);
        }
    }
    // The points in order, walked through a window of three: a top is a
    // point above the one before (a plateau counts once, at its first
    // point) and not below the one after.
    LevelPeak peak{detail::finiteOrZero(curve[0]), chart[0]};
    const std::size_t count = chart.size() + between.size();
    std::size_t k = 0;
    std::size_t e = 0;
    const auto next = [&]() {
        if (e < between.size() && (k == chart.size() || between[e].hz < chart[k])) {
            return between[e++];
        }
        const detail::CurvePoint p{chart[k], detail::finiteOrZero(curve[k])};
        ++k;
        return p;
    };
    detail::CurvePoint before = next();
    detail::CurvePoint here = before;
    for (std::size_t i = 0; i < count; ++i) {
        const detail::CurvePoint after = i + 1 < count ? next() : here;
        const bool top =
            (i == 0 || here.value > before.value) && (i + 1 == count || here.value >= after.value);
        if (top && here.value >= highest / 2) {
            const LevelPeak refined = detail::refinedBetween(before, here, after, value);
            if (refined.value > peak.value) {
                peak = refined;
            }
        }
        before = here;
        here = after;
    }
    return peak;
}

}  // namespace tessaron

// SPDX-License-Identifier: GPL-3.0-or-later

#include "studies/responses/pass_band_delay.h"

#include <algorithm>
#include <vector>

#include "studies/responses/group_delay.h"

namespace tessaron {

double passBandDelayVariation(std::span<const Biquad> cascade, double passEdge) {
    std::vector<double> frequencies(kPassBandDelayPoints);
    for (int i = 0; i < kPassBandDelayPoints; ++i) {
        // The frequencies run from 0 Hz to passEdge with both ends included. With passEdge = 1000
        // Hz there are 1001 points spaced 1 Hz apart.
        frequencies[static_cast<std::size_t>(i)] = passEdge * i / (kPassBandDelayPoints - 1);
    }
    const GroupDelayCurve curve = groupDelayCurve(cascade, frequencies);
    const auto smallest =
        std::min_element(curve.points.begin(), curve.points.end(),
                         [](const PlotPoint& a, const PlotPoint& b) { return a.y < b.y; });
    // The peak comes from a search between samples, so it can exceed every sampled delay, while
    // the smallest delay is a sampled one.
    return (curve.peak - smallest->y) / curve.atDc * 100;
}

}  // namespace tessaron

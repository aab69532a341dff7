// SPDX-License-Identifier: GPL-3.0-or-later

#include "studies/values/series_ladder.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace tessaron {

SeriesLadder::SeriesLadder(Series series, double least, double most) : series_(series) {
    if (series == Series::Exact || !(least > 0) || !std::isfinite(most) || !(most >= least)) {
        return;
    }
    // Raising least to kLowestRoundable lets a range reaching below 1E-20 start at the lowest
    // decade instead of faulting; a least of 1E21 or more still faults and leaves the ladder
    // empty.
    const RoundedValue start = nearestStandardValue(std::max(least, kLowestRoundable), series);
    if (start.fault != ValueFault::None) {
        return;
    }
    // The nearest member may lie just below `least`; the ladder starts at the
    // first one that does not.
    std::optional<StandardValue> at = start.standard;
    if (at->value < least) {
        at = steppedStandardValue(*at, series, 1);
    }
    // The loop ends when the next member passes most or steppedStandardValue leaves the decades.
    // values_ and logs_ grow together and stay ascending.
    for (; at && at->value <= most; at = steppedStandardValue(*at, series, 1)) {
        values_.push_back(*at);
        logs_.push_back(std::log(at->value));
    }
}

SeriesLadder::Span SeriesLadder::within(double lowLog, double highLog) const {
    const auto first = std::lower_bound(logs_.begin(), logs_.end(), lowLog);
    // Searching from first means last never comes before it, so a lowLog above highLog gives an
    // empty span.
    const auto last = std::upper_bound(first, logs_.end(), highLog);
    return {static_cast<std::size_t>(first - logs_.begin()),
            static_cast<std::size_t>(last - logs_.begin())};
}

}  // namespace tessaron

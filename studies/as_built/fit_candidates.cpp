// SPDX-License-Identifier: GPL-3.0-or-later

#include "studies/as_built/fit_candidates.h"

#include <algorithm>
#include <limits>

namespace tessaron {

void FitCandidates::add(std::vector<StandardValue> values, const StageError& error) {
    // The negated comparison also rejects a NaN worst error. For example, with cap 0.05 and margin
    // 0.001, a fit whose worst error is 0.01 narrows the tolerance to 0.011, and later adds can
    // only narrow it further.
    if (!(error.worst <= tolerance_)) {
        return;
    }
    best_ = std::min(best_, error.worst);
    tolerance_ = std::min(best_ + margin_, cap_);
    candidates_.push_back({std::move(values), error});
}

std::vector<const FitCandidate*> FitCandidates::ties() const {
    std::vector<const FitCandidate*> within;
    if (candidates_.empty()) {
        return within;
    }
    // Candidates added under an earlier, wider tolerance are filtered out again here. The best is
    // chosen by StageError's own ordering.
    const auto best = std::min_element(
        candidates_.begin(), candidates_.end(),
        [](const FitCandidate& a, const FitCandidate& b) { return a.error < b.error; });
    for (const FitCandidate& c : candidates_) {
        if (c.error.worst <= tolerance_ && c.error.sum <= best->error.sum + margin_) {
            within.push_back(&c);
        }
    }
    return within;
}

}  // namespace tessaron

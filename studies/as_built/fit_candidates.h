// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <limits>
#include <vector>

#include "studies/as_built/stage_errors.h"
#include "studies/values/standard_value.h"

namespace tessaron {

// Values the best fit's search has measured, with their error.
struct FitCandidate {
    std::vector<StandardValue> values;
    StageError error;
};

// The search's bookkeeping: the fits within its tolerance, the best error
// among them, and how far it may still look: the best error and the tie
// margin, never beyond `cap`, the error no fit may exceed.
class FitCandidates {
  public:
    FitCandidates(double cap, double margin) : cap_(cap), margin_(margin), tolerance_(cap) {}

    // Kept where its worst error is within the tolerance.
    void add(std::vector<StandardValue> values, const StageError& error);

    double best() const { return best_; }
    // Read afresh by the search: it narrows as better fits are added.
    const double& tolerance() const { return tolerance_; }

    // The fits within the margin of the best in their worst error and, so
    // that where one figure's error is the same for all (a held part setting
    // fn) the others still count, in the sum of their errors.
    std::vector<const FitCandidate*> ties() const;

  private:
    double cap_;
    double margin_;
    double tolerance_;
    double best_ = std::numeric_limits<double>::infinity();
    std::vector<FitCandidate> candidates_;
};

}  // namespace tessaron

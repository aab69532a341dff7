// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <map>
#include <optional>
#include <utility>
#include <vector>

#include "studies/as_built/best_fit.h"
#include "studies/as_built/fit_candidates.h"
#include "studies/as_built/fit_search.h"

namespace tessaron {

// The best fit's search judged by a real op-amp (bestFitStage). The op-amp
// takes a share of the ideal stage's figures, real over ideal, which the
// circuit model measures (stageFigures, microseconds each, far too slow for
// every value the search walks). It depends on the ratio of the capacitors
// (and so of the resistors solved for them) far more than on their level,
// which only the op-amp's input capacitance sees. So:
//  - each pair of capacitors and branch aims at the target with a share
//    foreseen from its capacitors' ratio: measured at nodes 0.1 apart in
//    ln(C1 / C2), each at the exact solution for the target with its own
//    share taken out (two measurements: at the solution for the target, and
//    at the one it gives), at the middle of the bounds, and taken linearly
//    between them; the standard values within the tolerance, the foresight's
//    slack and the measurement's slack of that aim are walked;
//  - the first such value of a pair has the pair's own share measured, at
//    the exact solution for the aim foreseen;
//  - each value whose figures, so foreseen, come within the tolerance and
//    the measurement's slack is measured itself, and only so measured enters
//    the fits.
class OpAmpJudge {
  public:
    OpAmpJudge(const StageFitRequest& request, const StageChoices& choices,
               const BiquadFigures& target, FitCandidates& fits);

    std::optional<BiquadFigures> aimFor(double c1, double c2, Branch branch);
    void visit(const std::vector<StandardValue>& values, const BiquadFigures& aim);
    // What the search walks: the fits' tolerance with both slacks.
    const double& searchTolerance() const { return searchTolerance_; }

  private:
    using Share = BiquadFigures;  // real over ideal, of fn and of Q

    // Puts the resistors solved for `aim` with these capacitors on the
    // branch into the values; their ideal figures.
    BiquadFigures idealSolution(double c1, double c2, Branch branch, const BiquadFigures& aim);
    // Solved for `aim` with these capacitors on the branch, measured.
    std::optional<Share> measuredShare(double c1, double c2, Branch branch,
                                       const BiquadFigures& aim);
    std::optional<Share> nodeShare(int node, Branch branch);
    std::optional<Share> foreseenShare(double c1, double c2, Branch branch);
    void updateTolerance();

    const StageFitRequest& request_;
    const StageChoices& choices_;
    ActiveLayout layout_;
    BiquadFigures target_;
    double gain_;
    FitCandidates& fits_;
    std::vector<double> values_;
    double searchTolerance_;
    std::map<std::pair<int, Branch>, std::optional<Share>> nodes_;
    // The pair being walked, and its own aim once measured.
    double c1_ = 0;
    double c2_ = 0;
    Branch branch_ = Branch::Below;
    std::optional<std::optional<BiquadFigures>> measuredAim_;
};

}  // namespace tessaron

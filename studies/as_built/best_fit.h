// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <functional>
#include <optional>
#include <span>
#include <vector>

#include "engine/topologies.h"
#include "studies/responses/biquad_figures.h"
#include "studies/values/e_series.h"
#include "studies/values/standard_value.h"

namespace tessaron {

// A stage's fn and Q from its part values (in the order of partSpecs), as the
// best fit aims at and measures them; empty where the stage has none.
using StageEvaluator = std::function<std::optional<BiquadFigures>(std::span<const double>)>;

// The topology's own formulas: the figures with an ideal op-amp.
StageEvaluator idealStage(TopologyKind topology);

// How far a stage's figures lie from the target's: the magnitudes of the
// relative errors of fn and of Q.
struct FigureErrors {
    double frequency;
    double quality;

    double worst() const { return frequency > quality ? frequency : quality; }
};
FigureErrors figureErrors(const BiquadFigures& figures, const BiquadFigures& target);

// A stage's parts from their series as one picks them by hand: the parts of
// the coarser series first (the capacitors of an active stage; of a passive
// one whichever of L and C has the coarser series, the one the user fixed
// where both have the same), each at its nearest standard value or one of
// the two either side of it; for each such choice the other parts solved for
// the figures (solveStage; of two solutions the one nearer the exact
// values) and each taken at the standard value nearest its solution or at a
// neighbour of that. Of every combination, and of the
// nearest rounding, the one whose worst error of fn and Q (as `evaluate`
// gives them, against what it gives of the exact values) is least, so the
// fit is never worse than rounding each part alone; the pass-band gain,
// which the multiple-feedback stage loses where R1 and R3 part, counts as a
// third such error.
// A capacitor or inductor the user `fixed` keeps its value where that is
// already a standard value. Resistors are always solved: held at the
// user's Rx, an active stage would have nothing left to solve.
// With an evaluator other than the ideal one (a real op-amp's) the parts are
// still solved by the topology's formulas, aiming at what those give of the
// exact values, and measured by `evaluate`. Empty where a part cannot be
// rounded or the exact stage has no figures; the caller then rounds each
// part alone.
std::optional<std::vector<StandardValue>> bestFitStage(TopologyKind topology,
                                                       std::span<const double> exact,
                                                       std::span<const Series> series,
                                                       const std::vector<bool>& fixed,
                                                       const StageEvaluator& evaluate);

// A flag per value of a design of `stages` stages sized by `method` (1 or
// 2): set where the method gave the part the value the user typed.
std::vector<bool> partsFixedBy(TopologyKind topology, int method, int stages);

}  // namespace tessaron

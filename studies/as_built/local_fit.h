// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <optional>
#include <span>
#include <vector>

#include "engine/topologies.h"
#include "studies/as_built/stage_errors.h"
#include "studies/values/e_series.h"
#include "studies/values/standard_value.h"

namespace tessaron {

// The parts of a stage the fit keeps as the user typed them: a capacitor or
// inductor the user `fixed` whose value is already a standard one (its
// `nearest`). Resistors are always solved: held at the user's Rx, an active
// stage would have nothing left to solve.
std::vector<bool> heldParts(TopologyKind topology, std::span<const double> exact,
                            std::span<const StandardValue> nearest, const std::vector<bool>& fixed);

// A stage's parts from their series as one picks them by hand, near the
// exact values: the parts of the coarser series first (the capacitors of an
// active stage; of a passive one whichever of L and C has the coarser
// series, the one the user fixed where both have the same), each at its
// nearest standard value or one of the two either side of it; for each such
// choice the other parts solved for the figures (solveStage; of two
// solutions the one nearer the exact values) and each taken at the standard
// value nearest its solution or at a neighbour of that. Of every
// combination, and of the nearest rounding, the one of least stageError (as
// `evaluate` gives the figures, against what it gives of the exact values).
// The held parts stay. With an evaluator other than the ideal one (a real
// op-amp's) the parts are still solved by the topology's formulas. Empty
// where a part cannot be rounded or the exact stage has no figures.
// The best fit (bestFitStage) starts from it; alone, it is what the best fit
// was before it searched the whole of the bounds.
std::optional<std::vector<StandardValue>> localFitStage(TopologyKind topology,
                                                        std::span<const double> exact,
                                                        std::span<const Series> series,
                                                        const std::vector<bool>& fixed,
                                                        const StageEvaluator& evaluate);

}  // namespace tessaron

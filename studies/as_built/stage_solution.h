// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <span>
#include <vector>

#include "engine/design_parts.h"
#include "engine/topologies.h"
#include "studies/responses/biquad_figures.h"

namespace tessaron {

// The stage's values with the parts not `known` solved from the known ones,
// so that the stage's own formulas give `target` (and, on the
// multiple-feedback stage, the pass-band gain R3 / R1 of `exact`), as one
// sizes a stage by hand around parts already chosen:
//  - the active stages' resistors from their capacitors. Two resistor sets
//    fit, each root of a quadratic, and both are returned; where the
//    capacitors' ratio is too small for the Q, none does, and the one
//    returned keeps fn with the highest Q those capacitors allow.
//  - the passive section's L from C, or C from L, for fn; and R for Q.
// The known parts keep their values. Values that are not positive and finite
// give what the formulas give.
std::vector<std::vector<double>> solveStage(TopologyKind topology, std::span<const double> values,
                                            const std::vector<bool>& known, BiquadFigures target,
                                            std::span<const double> exact);

}  // namespace tessaron

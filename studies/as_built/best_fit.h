// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <optional>
#include <span>
#include <vector>

#include "engine/topologies.h"
#include "studies/as_built/part_bounds.h"
#include "studies/as_built/stage_errors.h"
#include "studies/circuit/opamp_model.h"
#include "studies/circuit/opamp_part.h"
#include "studies/signals/noise_study.h"
#include "studies/values/e_series.h"
#include "studies/values/standard_value.h"

namespace tessaron {

// Two fits whose errors lie this close are as good as each other: the ties
// go to the quieter circuit.
inline constexpr double kFitTieMargin = 0.0005;

// One stage to fit, with what the circuit as built makes of it.
struct StageFitRequest {
    TopologyKind topology{};
    std::span<const double> exact;   // the values aimed at, in the order of partSpecs
    std::span<const Series> series;  // each part's
    std::vector<bool> fixed;         // set where the user chose the part
    OpAmpModel opAmp;                // the stage's; ideal by default
    PartBounds bounds;               // of the parts the fit chooses
    OpAmpNoise opAmpNoise;           // the op-amp's own noise, for the ties
    NoiseBand noiseBand;             // what the ties' noise is summed over
};

// The stage's values, and whether they are the fit's or, where within the
// bounds no values come as close, each part's nearest standard value; and the
// least worst error the search found within the bounds (infinite for none),
// which the values, a tie of it, may exceed by the tie margin.
struct StageFit {
    std::vector<StandardValue> values;
    bool keptNearest = false;
    double leastError = 0;
};

// A stage's parts from their series, judged by the circuit as built: its
// figures with the op-amp of the request (the topology's own formulas for
// the ideal one) against those of the exact values, the worst relative error
// of fn, Q and, on the multiple-feedback stage, the pass-band gain.
//
// It searches every standard value within the bounds: every capacitor of
// the chosen series against every other (on the passive tab every L, or
// every C where L is kept exactly), the resistors (R) solved exactly for
// the figures (solvedResistors) and only the standard values round each
// solution that can still be within the best error found taken
// (searchStage), so on the ideal stage the error is the least of every
// combination within the bounds. The multiple-feedback stage keeps its
// design's gain with R1 at R3 (R3 / gain). A real op-amp moves the figures
// by a share that depends on the parts' ratios and level: for each pair of
// capacitors and branch (Branch) the resistors are solved for the target
// with that share taken out, the share measured by the op-amp's model at
// the solution and measured again at the solution it gives, so that the
// standard values round it are those round the exact real solution; only
// those whose figures so foreseen can come within the best error found are
// measured with the model (stageFigures), and the best measured wins.
//
// Never worse than rounding each part alone, nor than the local fit
// (localFitStage) where that lies within the bounds: both start the search
// and bound what it may choose. Of the fits within kFitTieMargin of the best
// error (and no worse than those two), the one whose output noise over the
// request's band (studyNoise, the stage alone with its op-amp) is least,
// then the one nearest the middle of the bounds on a logarithmic scale.
// Where no values within the bounds come as close as nearest rounding, the
// stage keeps that, and says so.
//
// A capacitor or inductor the user `fixed` at a standard value stays
// (heldParts); a part of the Exact series keeps the design's value where it
// is a capacitor of an active stage, else it is solved exactly. The bounds
// hold the parts chosen, not those that stay. Empty where a part cannot be
// rounded or the exact stage has no figures; the caller then rounds each
// part alone.
std::optional<StageFit> bestFitStage(const StageFitRequest& request);

// A flag per value of a design of `stages` stages sized by `method` (1 or
// 2): set where the method gave the part the value the user typed.
std::vector<bool> partsFixedBy(TopologyKind topology, int method, int stages);

}  // namespace tessaron

// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <functional>
#include <limits>
#include <optional>
#include <span>

#include "engine/topologies.h"
#include "studies/responses/biquad_figures.h"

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

// The stage's gain at DC, |k / b0|: R3 / R1 of the multiple-feedback stage,
// 1 of the others.
double passBandGain(TopologyKind topology, std::span<const double> values);

// A stage's values measured against what it aims at: the worst relative
// error of fn, Q and the pass-band gain (only the multiple-feedback stage's
// can move, where R1 and R3 part), and their sum, which orders values of
// the same worst error, as where a held part sets fn.
struct StageError {
    double worst = std::numeric_limits<double>::infinity();
    double sum = std::numeric_limits<double>::infinity();

    bool operator<(const StageError& other) const {
        return worst < other.worst || (worst == other.worst && sum < other.sum);
    }
};

// The error of `values` whose figures are `figures` (none: infinite).
StageError stageError(TopologyKind topology, std::span<const double> values,
                      const std::optional<BiquadFigures>& figures, const BiquadFigures& target,
                      double targetGain);

}  // namespace tessaron

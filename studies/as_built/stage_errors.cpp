// SPDX-License-Identifier: GPL-3.0-or-later

#include "studies/as_built/stage_errors.h"

#include <algorithm>
#include <cmath>

#include "studies/responses/design_biquads.h"

namespace tessaron {

// The evaluator captures the topology by value, so it stays valid after this call. Figures whose
// fn or Q is not positive and finite, such as NaN from bad values, give nothing.
StageEvaluator idealStage(TopologyKind topology) {
    return [topology](std::span<const double> values) -> std::optional<BiquadFigures> {
        const BiquadFigures f = figuresOf(stageBiquad(topology, values));
        const bool usable = f.naturalFrequency > 0 && std::isfinite(f.naturalFrequency) &&
                            f.quality > 0 && std::isfinite(f.quality);
        return usable ? std::optional(f) : std::nullopt;
    };
}

// Relative errors: fn 1010 Hz against 1000 gives 0.01, and Q 0.693 against 0.707 gives about
// 0.0198.
FigureErrors figureErrors(const BiquadFigures& figures, const BiquadFigures& target) {
    return {std::fabs(figures.naturalFrequency / target.naturalFrequency - 1),
            std::fabs(figures.quality / target.quality - 1)};
}

double passBandGain(TopologyKind topology, std::span<const double> values) {
    const Biquad b = stageBiquad(topology, values);
    return std::fabs(b.k / b.b0);
}

StageError stageError(TopologyKind topology, std::span<const double> values,
                      const std::optional<BiquadFigures>& figures, const BiquadFigures& target,
                      double targetGain) {
    // Without figures, both fields keep their infinite defaults, so any stage that has figures
    // orders before it.
    if (!figures) {
        return {};
    }
    const FigureErrors e = figureErrors(*figures, target);
    const double g = std::fabs(passBandGain(topology, values) / targetGain - 1);
    // Errors in fn, Q and gain of 0.01, 0.02 and 0 give worst 0.02 and sum 0.03.
    return {std::max(e.worst(), g), e.frequency + e.quality + g};
}

}  // namespace tessaron

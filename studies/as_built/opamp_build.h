// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <optional>
#include <span>
#include <vector>

#include "engine/design_parts.h"
#include "studies/as_built/standard_build.h"
#include "studies/circuit/cascade_circuit.h"
#include "studies/circuit/minimum_gbw.h"
#include "studies/circuit/opamp_model.h"
#include "studies/responses/biquad_figures.h"

namespace tessaron {

// A stage of the build with the real op-amp: its fn and Q (stageFigures)
// from the exact values and from the chosen ones, the deviation of the
// chosen from the exact, and the minimum GBW of each.
struct OpAmpStageRow {
    int stage;
    std::optional<BiquadFigures> exact;
    std::optional<BiquadFigures> standard;  // empty where a part could not be chosen
    std::optional<double> frequencyDeviationPercent;
    std::optional<double> qualityDeviationPercent;
    std::optional<MinimumGbw> exactMinimum;
    std::optional<MinimumGbw> standardMinimum;
};

// One row per stage of an active design; none for a passive one or an
// unusable model.
std::vector<OpAmpStageRow> opAmpStageRows(const DesignParts& design, const StandardBuild& build,
                                          const OpAmpModel& opAmp);

// The same for a cascade of any stages (a design path's), one row per stage
// that has an op-amp: its pole pair's fn and Q as pairFigures finds them
// with `opAmp`, none for a real pole alone; none at all where the values
// are not one per part.
std::vector<OpAmpStageRow> opAmpStageRows(const CascadeShape& shape,
                                          std::span<const double> exactValues,
                                          const StandardBuild& build, const OpAmpModel& opAmp);

}  // namespace tessaron

// SPDX-License-Identifier: GPL-3.0-or-later

#include "studies/as_built/opamp_build.h"

#include "studies/circuit/circuit_model.h"

namespace tessaron {
namespace {

// Signed percent by which the chosen values' figure differs from the exact one, picked by the
// member pointer; for example, an exact fn of 1000 and a chosen fn of 1010 give (1010 − 1000) /
// 1000 × 100 = 1. It is empty when either set of figures is empty.
std::optional<double> deviationPercent(const std::optional<BiquadFigures>& standard,
                                       const std::optional<BiquadFigures>& exact,
                                       double BiquadFigures::*figure) {
    if (!standard || !exact) {
        return std::nullopt;
    }
    return ((*standard).*figure - (*exact).*figure) / (*exact).*figure * 100;
}

// One row per stage with an op-amp, from the exact values and the chosen
// ones of each stage's shape.
std::vector<OpAmpStageRow> rowsOf(const CascadeShape& shape, std::span<const double> exactValues,
                                  const StandardBuild& build, const OpAmpModel& opAmp) {
    std::vector<OpAmpStageRow> rows;
    // No rows at all for an ideal op-amp, or for a model that modelProblem reports a problem with.
    if (opAmp.ideal() || modelProblem(opAmp)) {
        return rows;
    }
    for (std::size_t s = 0; s < shape.stages.size(); ++s) {
        const StageShape& stage = shape.stages[s];
        if (!stage.opAmp) {
            continue;
        }
        // The stage's parts are a run of the flat value list starting at firstPart, so both the
        // exact and the chosen values are cut from the same offset.
        const std::size_t first = shape.firstPart(static_cast<int>(s));
        const std::span<const double> exact = exactValues.subspan(first, stage.parts.size());
        // The row starts with only the exact side filled in. The chosen figures and their minimum
        // GBW stay empty unless the build has standard values for this stage.
        OpAmpStageRow row{
            static_cast<int>(s), pairFigures(stage, exact, opAmp), std::nullopt, std::nullopt,
            std::nullopt,        minimumGbw(stage, exact, opAmp),  std::nullopt};
        // The size check keeps a build with fewer stages than the shape from being indexed past
        // its end.
        if (s < build.stages.size() && build.stages[s].standard) {
            const auto chosen =
                std::span<const double>(build.chosenValues).subspan(first, stage.parts.size());
            row.standard = pairFigures(stage, chosen, opAmp);
            row.standardMinimum = minimumGbw(stage, chosen, opAmp);
        }
        // Both deviations come out empty wherever the chosen figures are empty.
        row.frequencyDeviationPercent =
            deviationPercent(row.standard, row.exact, &BiquadFigures::naturalFrequency);
        row.qualityDeviationPercent =
            deviationPercent(row.standard, row.exact, &BiquadFigures::quality);
        rows.push_back(row);
    }
    return rows;
}

}  // namespace

std::vector<OpAmpStageRow> opAmpStageRows(const DesignParts& design, const StandardBuild& build,
                                          const OpAmpModel& opAmp) {
    return rowsOf(designShape(design.topology, design.values), design.values, build, opAmp);
}

std::vector<OpAmpStageRow> opAmpStageRows(const CascadeShape& shape,
                                          std::span<const double> exactValues,
                                          const StandardBuild& build, const OpAmpModel& opAmp) {
    // This check comes before rowsOf, so that the subspans there never reach past the end of the
    // values.
    if (exactValues.size() != shape.partCount()) {
        return {};
    }
    return rowsOf(shape, exactValues, build, opAmp);
}

}  // namespace tessaron

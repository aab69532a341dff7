// SPDX-License-Identifier: GPL-3.0-or-later

#include "studies/as_built/standard_build.h"

#include <algorithm>
#include <stdexcept>

#include "mathlib/fp_guard.h"
#include "studies/responses/design_biquads.h"

namespace tessaron {
namespace {

// Signed percent against the reference: 10.2 against 10 gives +2, and 9.8 gives -2.
double deviationPercent(double value, double reference) {
    return (value - reference) / reference * 100;
}

// fn and Q of a stage whose values all passed the checks, by its kind's
// biquad or its circuit's one pole pair (pairFigures); none without one.
std::optional<BiquadFigures> figuresOfStage(const StageShape& kind,
                                            std::span<const double> values) {
    // A value that fails the checks leaves the stage without figures rather than evaluating
    // pairFigures on it.
    const bool usable = std::all_of(values.begin(), values.end(),
                                    [](double v) { return checkPartValue(v) == ValueFault::None; });
    return usable ? pairFigures(kind, values) : std::nullopt;
}

// A stage's rows: each part at the value chosen for it (or its fault), then
// the stage's figures exact and as chosen. `first` is where its values
// begin among the design's.
void addStage(StandardBuild& build, int stage, const StageShape& kind,
              std::span<const double> exact, std::span<const RoundedValue> chosen,
              std::size_t first) {
    // One spec per exact and chosen value of the stage.
    const std::span<const PartSpec> specs = kind.parts;
    bool allChosen = true;
    for (std::size_t i = 0; i < specs.size(); ++i) {
        // deviationPercent stays empty for a part whose rounding failed.
        PartRow row{stage, specs[i], exact[i], chosen[i], std::nullopt};
        if (chosen[i].fault == ValueFault::None) {
            row.deviationPercent = deviationPercent(chosen[i].standard.value, exact[i]);
        } else {
            // One faulted part keeps the stage's figures as chosen from being computed.
            build.faults.push_back({stage, specs[i], chosen[i].fault});
            allChosen = false;
        }
        // The chosen value is written even for a fault, so chosenValues keeps one entry per design
        // value at the same index.
        build.chosenValues[first + i] = chosen[i].standard.value;
        build.parts.push_back(row);
    }
    // The exact figures are always tried; the chosen ones only when every part of the stage was
    // rounded.
    StageRow row{stage, figuresOfStage(kind, exact), std::nullopt, std::nullopt, std::nullopt};
    if (allChosen) {
        row.standard = figuresOfStage(
            kind, std::span<const double>(build.chosenValues).subspan(first, specs.size()));
    }
    // Deviations need both sets of figures.
    if (row.exact && row.standard) {
        row.frequencyDeviationPercent =
            deviationPercent(row.standard->naturalFrequency, row.exact->naturalFrequency);
        row.qualityDeviationPercent = deviationPercent(row.standard->quality, row.exact->quality);
    }
    build.stages.push_back(row);
}

// From the lowest chart frequency to 10 fc, the noise study's own band.
NoiseBand noiseBandOf(const DesignParts& design) {
    // With no chart frequencies, the band starts at fc / 100; fc = 1 kHz then gives 10 Hz to 10
    // kHz.
    const auto lowest = std::min_element(design.frequencies.begin(), design.frequencies.end());
    return {lowest == design.frequencies.end() ? design.fc / 100 : *lowest, 10 * design.fc};
}

std::string unitNames(const std::vector<int>& stages) {
    std::string text;
    for (std::size_t i = 0; i < stages.size(); ++i) {
        // Gives "Unit 0", "Unit 0 and Unit 2", or "Unit 0, Unit 1 and Unit 3".
        text += (i == 0                   ? ""
                 : i + 1 == stages.size() ? " and "
                                          : ", ") +
                std::string("Unit ") + std::to_string(stages[i]);
    }
    return text;
}

}  // namespace

namespace {

std::string fitNote(const StandardBuild& build, const std::string& bounds) {
    // A bounds problem comes first: with one, no best fit ran, so keptNearest says nothing.
    if (build.boundsProblem) {
        return *build.boundsProblem + " The best fit keeps each part's nearest standard value.";
    }
    // No note when every stage was fitted.
    if (build.keptNearest.empty()) {
        return {};
    }
    const bool one = build.keptNearest.size() == 1;
    // The verb agrees with the number of units.
    return unitNames(build.keptNearest) + (one ? " keeps" : " keep") +
           " each part's nearest standard value: within the bounds (" + bounds +
           ") no standard values come as close.";
}

}  // namespace

std::string fitNoteText(const StandardBuild& build, const PartBounds& bounds, TopologyKind topology,
                        std::string_view decimalSeparator) {
    return fitNote(build, boundsText(bounds, topology, decimalSeparator));
}

std::string fitNoteText(const StandardBuild& build, const PartBounds& bounds,
                        const CascadeShape& shape, std::string_view decimalSeparator) {
    // Only the case of units that kept their nearest values is worded for cascades; otherwise the
    // shared note is used, and none of its remaining branches reads the bounds text.
    if (build.boundsProblem || build.keptNearest.empty()) {
        return fitNote(build, {});
    }
    return unitNames(build.keptNearest) + ": each part the design puts outside the bounds (" +
           boundsText(bounds, shape, decimalSeparator) +
           ") keeps its nearest standard value, and the others are fitted round it.";
}

// e.g. "R2 of Unit 1 cannot be rounded: it " followed by the fault's text and a full stop.
std::string faultMessage(const PartFault& fault) {
    return std::string(fault.part.name) + " of Unit " + std::to_string(fault.stage) +
           " cannot be rounded: it " + std::string(faultText(fault.fault)) + ".";
}

StandardBuild chooseStandardValues(const DesignParts& design, SeriesChoice series,
                                   Rounding rounding, const FitAim& aim) {
    fp::Guard guard;
    // The specs describe one stage; stageSeries gives each part position the series for its kind.
    const std::span<const PartSpec> specs = partSpecs(design.topology);
    std::vector<Series> stageSeries;
    for (const PartSpec& part : specs) {
        stageSeries.push_back(series.of(part.kind));
    }
    // fixed is either empty (no held parts) or one flag per design value.
    if (!aim.fixed.empty() && aim.fixed.size() != design.values.size()) {
        throw std::invalid_argument("The fixed parts need a flag per value of the design");
    }
    StandardBuild build;
    build.chosenValues.resize(design.values.size());
    if (rounding == Rounding::BestFit) {
        // The bounds are checked only for a best fit; nearest rounding never reads them.
        build.boundsProblem = boundsProblem(aim.bounds, design.topology);
    }
    const bool fitting = rounding == Rounding::BestFit && !build.boundsProblem;
    // Every stage of this topology has the same shape, so the one-stage shape serves them all.
    const StageShape kind = cascadeShape(design.topology, 1).stages.front();
    // Built once and reused: exact, and fixed when flags are given, are replaced for each stage.
    // With no flags, fixed stays all false.
    StageFitRequest request{
        design.topology, {},         stageSeries,    std::vector<bool>(specs.size()),
        aim.opAmp,       aim.bounds, aim.opAmpNoise, noiseBandOf(design)};
    for (int stage = 0; stage < design.stageCount(); ++stage) {
        const std::span<const double> exact = design.stageValues(stage);
        // With 4 parts per stage, stage 2 starts at value 8.
        const std::size_t first = static_cast<std::size_t>(stage) * specs.size();
        std::optional<StageFit> fit;
        if (fitting) {
            request.exact = exact;
            if (!aim.fixed.empty()) {
                // This stage's slice of the held-part flags.
                const auto from = aim.fixed.begin() + static_cast<std::ptrdiff_t>(first);
                request.fixed.assign(from, from + static_cast<std::ptrdiff_t>(specs.size()));
            }
            // A fit may come back empty; the stage then falls back to each part's nearest standard
            // value.
            fit = bestFitStage(request);
            if (fit && fit->keptNearest) {
                build.keptNearest.push_back(stage);
            }
        }
        std::vector<RoundedValue> chosen;
        for (std::size_t i = 0; i < specs.size(); ++i) {
            // Fitted values are taken as fault-free.
            chosen.push_back(fit ? RoundedValue{fit->values[i], ValueFault::None}
                                 : nearestStandardValue(exact[i], stageSeries[i]));
        }
        addStage(build, stage, kind, exact, chosen, first);
    }
    return build;
}

StandardBuild cascadeBuild(const CascadeShape& shape, std::span<const double> values,
                           std::span<const RoundedValue> chosen) {
    fp::Guard guard;
    if (values.size() != shape.partCount() || chosen.size() != values.size()) {
        throw std::invalid_argument("The values are not the cascade's parts");
    }
    StandardBuild build;
    build.chosenValues.resize(values.size());
    // firstPart gives where each stage's values begin, since the stages may differ in part count.
    for (std::size_t stage = 0; stage < shape.stages.size(); ++stage) {
        const StageShape& kind = shape.stages[stage];
        const std::size_t first = shape.firstPart(static_cast<int>(stage));
        addStage(build, static_cast<int>(stage), kind, values.subspan(first, kind.parts.size()),
                 chosen.subspan(first, kind.parts.size()), first);
    }
    return build;
}

// Each value is rounded to its nearest in the series for its kind, then built as cascadeBuild
// builds any chosen values.
StandardBuild nearestValuesOf(const CascadeShape& shape, std::span<const double> values,
                              SeriesChoice series) {
    fp::Guard guard;
    if (values.size() != shape.partCount()) {
        throw std::invalid_argument("The values are not the cascade's parts");
    }
    std::vector<RoundedValue> chosen;
    for (std::size_t stage = 0; stage < shape.stages.size(); ++stage) {
        const StageShape& kind = shape.stages[stage];
        const std::size_t first = shape.firstPart(static_cast<int>(stage));
        for (std::size_t i = 0; i < kind.parts.size(); ++i) {
            chosen.push_back(
                nearestStandardValue(values[first + i], series.of(kind.parts[i].kind)));
        }
    }
    return cascadeBuild(shape, values, chosen);
}

namespace {

BandCircuit bandValues(const StandardBuild& build, ToleranceChoice tolerances) {
    BandCircuit circuit;
    // Includes the entries of faulted parts, keeping one value per part.
    circuit.values = build.chosenValues;
    for (const PartRow& row : build.parts) {
        // One tolerance per row; addStage pushes rows and chosen values in the same order, so the
        // two lists line up.
        circuit.tolerances.push_back(tolerances.of(row.part.kind));
    }
    return circuit;
}

}  // namespace

BandCircuit bandCircuit(TopologyKind topology, const StandardBuild& build,
                        ToleranceChoice tolerances, const CircuitModel& model) {
    BandCircuit circuit = bandValues(build, tolerances);
    // Captures the topology and a copy of the model, so the function stays valid after this
    // returns.
    circuit.cascadeOf = [topology, model](std::span<const double> values) {
        return modelledCascade(topology, values, model);
    };
    return circuit;
}

BandCircuit bandCircuit(const CascadeShape& shape, const StandardBuild& build,
                        ToleranceChoice tolerances, const CircuitModel& model) {
    BandCircuit circuit = bandValues(build, tolerances);
    // The shape is copied in as well, since the circuit may outlive the caller's.
    circuit.cascadeOf = [shape, model](std::span<const double> values) {
        return modelledCascade(shape, values, model);
    };
    return circuit;
}

}  // namespace tessaron

// SPDX-License-Identifier: GPL-3.0-or-later

#include "studies/views/path_circuit.h"

#include <optional>
#include <string>
#include <utility>

#include "studies/as_built/build_table.h"
#include "studies/as_built/cascade_fit.h"
#include "studies/as_built/opamp_build.h"
#include "studies/as_built/part_sensitivity.h"
#include "studies/as_built/sensitivity_table.h"
#include "studies/as_built/shown_values.h"
#include "studies/circuit/compensation.h"
#include "studies/circuit/compensation_table.h"
#include "studies/circuit/designators.h"
#include "studies/paper/parts_list.h"

namespace tessaron {
namespace {

// A ladder is connected through its terminations; sections are buffered
// until the Build window connects them.
bool isLadder(const PathCircuit& circuit) {
    return circuit.model.termination.hasSource() || circuit.model.termination.hasLoad();
}

// The circuit the path's parts are studied in: a ladder's own, else the
// Build window's; none where that cannot be read.
std::optional<CircuitModel> modelFor(const PathCircuit& circuit, const CircuitReading& reading) {
    // A ladder is studied in its own model even when the Build window's reading failed, so a bad
    // reading never stops a ladder's study.
    if (isLadder(circuit)) {
        return circuit.model;
    }
    // For a cascade, an empty reading.model passes straight through as nullopt; callers turn that
    // into unusableCircuitText.
    return reading.model;
}

std::string noDesignText(const DesignPathStudy& study) {
    std::string why = study.failure;
    // study.failure is used first. The first listed problem is used only when there is no failure
    // text. With neither, the sentence ends after the colon.
    if (why.empty() && !study.problems.empty()) {
        why = study.problems.front().message;
    }
    return "The design path has no design to study: " + why;
}

// The curves of parts that are all chosen, in a circuit that can be used:
// the design as sized in its own circuit beside its standard values in the
// Build window's, and the band those vary in.
void addCurves(const PathCircuit& circuit, const CircuitModel& model, const BuildChoices& choices,
               std::string_view decimalSeparator, BuildStudy& build) {
    // emplace replaces any curves already held, and the reference written through below is the one
    // stored in build.curves. The caller has already checked that every part was chosen, so
    // chosenValues is complete here.
    BuildCurves& curves = build.curves.emplace();
    const std::vector<double>& chosen = build.built.build.chosenValues;
    // The exact curve keeps the design's own values in the design's own circuit.model. The
    // standard curve uses the chosen values in `model`, the circuit that modelFor picked.
    curves.exact = modelledCascade(circuit.shape, circuit.values, circuit.model);
    curves.standard = modelledCascade(circuit.shape, chosen, model);
    curves.standardResponse = cascadeResponse(curves.standard, build.frequencies);
    // A response fault only sets the status. The standard cascade is still stored and the band is
    // still built below.
    if (curves.standardResponse.fault != ResponseFault::None) {
        build.status = "The standard-value response cannot be drawn: " +
                       std::string(faultText(curves.standardResponse.fault)) + ".";
    }
    curves.band = bandCircuit(circuit.shape, build.built.build, choices.tolerances, model);
    // Trials and seed are copied from the choices, so the band is sampled the same way each time
    // for the same choices.
    curves.bandOptions.trials = choices.trials;
    curves.bandOptions.seed = choices.seed;
    // The summary is made before any band figures exist, so none are passed (nullptr).
    build.summary = buildSummary(build, nullptr, decimalSeparator);
}

// The path's parts as the Build window's choices make them: compensated
// for its op-amp where that is chosen (a ladder has none), then each at its
// kind's nearest standard value or fitted.
struct PathParts {
    // Stays empty when no compensation is made: it was not asked for, the reading has no model, or
    // the circuit is a ladder.
    std::optional<Compensation> compensation;
    StandardBuild build;
};

// Dereferences study.circuit, so it is called only after study.designed() has been checked.
PathParts pathParts(const DesignPathStudy& study, const BuildChoices& choices,
                    const CircuitReading& reading) {
    const PathCircuit& circuit = *study.circuit;
    PathParts parts;
    // Compensation needs three things together: the reading asks for it, its model could be read,
    // and the circuit is a cascade. It is computed over the study's own frequencies.
    if (reading.compensate && reading.model && !isLadder(circuit)) {
        parts.compensation = compensateCascade(circuit.shape, circuit.values, circuit.method,
                                               *reading.model, study.frequencies);
    }
    // The rounding aims at the compensated values when there are any, else at the design's values.
    const std::vector<double>& aimed =
        parts.compensation ? parts.compensation->values : circuit.values;
    // Only BestFit uses the bounds. Every other rounding takes each value's nearest in its series.
    parts.build = choices.rounding == Rounding::BestFit
                      ? fittedValuesOf(circuit.shape, aimed, choices.series, choices.bounds)
                      : nearestValuesOf(circuit.shape, aimed, choices.series);
    return parts;
}

}  // namespace

std::string unusableCircuitText(const CircuitReading& reading) {
    return "The Build window's op-amp or circuit cannot be used: " + reading.problem;
}

// Checks run in order and the first failure returns with only `problem` set: no design; no
// standard values when either series is not exact; no usable circuit; a part left unchosen.
BuiltCircuit pathBuiltCircuit(const DesignPathStudy& study, const BuildChoices& choices,
                              const CircuitReading& reading) {
    BuiltCircuit built;
    if (!study.designed()) {
        built.problem = noDesignText(study);
        return built;
    }
    const PathCircuit& circuit = *study.circuit;
    const SeriesChoice& series = choices.series;
    // With both series exact the study's standard values are not needed, so their absence is not a
    // problem.
    const bool exact = series.resistors == Series::Exact && series.capacitors == Series::Exact;
    if (!exact && study.standardValues.empty()) {
        built.problem = study.standardSummary;
        return built;
    }
    const std::optional<CircuitModel> model = modelFor(circuit, reading);
    if (!model) {
        built.problem = unusableCircuitText(reading);
        return built;
    }
    PathParts parts = pathParts(study, choices, reading);
    // Only the first fault is reported, even when several parts have none.
    if (!parts.build.complete()) {
        built.problem = faultMessage(parts.build.faults.front());
        return built;
    }
    built.model = *model;
    built.shape = circuit.shape;
    // Moved out of parts, which is not used after this.
    built.values = std::move(parts.build.chosenValues);
    built.frequencies = study.frequencies;
    built.cutoffHz = circuit.fc;
    return built;
}

// Unlike pathBuiltCircuit, this fills every table it can even without a model or with unchosen
// parts. Only the curves need both. netlistProblem is set on every path that leaves status
// explaining a failure.
BuildStudy studyPathBuild(const DesignPathStudy& study, const BuildChoices& choices,
                          const CircuitReading& reading, std::string_view decimalSeparator) {
    BuildStudy build;
    // The reading is stored first, so even the no-design result carries it.
    build.built.circuit = reading;
    if (!study.designed()) {
        build.status = noDesignText(study);
        build.netlistProblem = build.status;
        return build;
    }
    const PathCircuit& circuit = *study.circuit;
    const std::optional<CircuitModel> model = modelFor(circuit, reading);
    // A default model stands in where none could be read, so the parts list at the end still has
    // an op-amp to name.
    build.model = model.value_or(CircuitModel{});
    PathParts parts = pathParts(study, choices, reading);
    // From here on the parts are read from build.built, not from `parts`.
    build.built.compensation = std::move(parts.compensation);
    build.built.build = std::move(parts.build);
    if (choices.rounding == Rounding::BestFit) {
        build.fitText =
            fitNoteText(build.built.build, choices.bounds, circuit.shape, decimalSeparator);
    }
    const StandardBuild& chosen = build.built.build;
    const std::optional<Compensation>& compensation = build.built.compensation;
    // Recomputed the same way pathParts chose it, so the op-amp rows compare chosen values with
    // what the rounding aimed at.
    const std::vector<double>& aimed = compensation ? compensation->values : circuit.values;
    const CircuitDesignators designators = designateCircuit(circuit.shape);
    if (model) {
        build.opAmpRows = opAmpStageRows(circuit.shape, aimed, chosen, model->opAmp);
    }
    if (compensation) {
        build.compensationRows = compensationRows(circuit.shape, circuit.values, *compensation,
                                                  designators.parts, decimalSeparator);
        build.compensationText = compensationText(circuit.shape, circuit.values, *compensation,
                                                  study.frequencies, decimalSeparator);
    }
    build.rows = buildTableRows(chosen, decimalSeparator, build.opAmpRows, designators.parts);
    build.shownParts = chosenParts(chosen, choices.series);
    std::vector<double> tolerances;
    // One tolerance per part, in chosen.parts order, looked up by the part's kind.
    for (const PartRow& row : chosen.parts) {
        tolerances.push_back(choices.tolerances.of(row.part.kind));
    }
    // The sensitivities use the shown values but the design's own circuit.model, not the Build
    // window's `model`.
    const Sensitivities sensitivities = partSensitivities(circuit.shape, valuesOf(build.shownParts),
                                                          tolerances, circuit.fc, circuit.model);
    build.sensitivityRows =
        sensitivityTableRows(sensitivities, build.shownParts, designators.parts, decimalSeparator);
    build.qualityMover = qualityMoverText(sensitivities, designators.parts, decimalSeparator);
    build.partsListCsv = partsListCsv(
        partsList(build.shownParts, designators, choices.tolerances, build.model.opAmp));
    build.frequencies = study.frequencies;
    build.fc = circuit.fc;
    // A missing model is reported ahead of an unchosen part.
    if (!model) {
        build.status = unusableCircuitText(reading);
    } else if (!chosen.complete()) {
        build.status = faultMessage(chosen.faults.front());
    } else {
        // A netlist refusal only records its reason. The status is untouched and the curves are
        // still added.
        if (auto refusal = netlistRefusal(circuit.shape, chosen.chosenValues, *model,
                                          chartSweep(study.frequencies))) {
            build.netlistProblem = std::move(refusal->reason);
        }
        addCurves(circuit, *model, choices, decimalSeparator, build);
        // This return skips the line below, so netlistProblem keeps the refusal's reason or stays
        // empty.
        return build;
    }
    build.netlistProblem = build.status;
    return build;
}

std::variant<std::string, NetlistRefusal> pathBuildNetlist(const DesignPathStudy& study,
                                                           const BuildChoices& choices,
                                                           const CircuitReading& reading) {
    // A full stop is passed as the separator, so the netlist's numbers never take the display's
    // decimal comma.
    const BuildStudy build = studyPathBuild(study, choices, reading, ".");
    if (build.netlistProblem) {
        return NetlistRefusal{*build.netlistProblem};
    }
    // Reached only when netlistProblem is empty. The no-design case always sets it, so
    // study.circuit is non-null here.
    return spiceNetlist(study.circuit->shape, build.built.build.chosenValues, build.model,
                        chartSweep(study.frequencies));
}

}  // namespace tessaron

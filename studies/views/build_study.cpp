// SPDX-License-Identifier: GPL-3.0-or-later

#include "studies/views/build_study.h"

#include <span>

#include "studies/as_built/best_fit.h"
#include "studies/as_built/part_sensitivity.h"
#include "studies/circuit/designators.h"
#include "studies/circuit/opamp_part_fields.h"
#include "studies/paper/parts_list.h"
#include "studies/responses/band_summary.h"
#include "studies/responses/design_biquads.h"

namespace tessaron {
namespace {

// Why nothing is drawn: the response and the band are computed only with a
// circuit that can be used and a standard value for every part.
std::string waitingStatus(const BuiltDesign& built) {
    // Without a model, the circuit's own problem is the whole reason. Otherwise each part fault
    // gets a line of its own before the closing sentence.
    if (!built.circuit.model) {
        return built.circuit.problem +
               "\nThe response and the band wait for a value that can be used.";
    }
    std::string status;
    for (const PartFault& fault : built.build.faults) {
        status += faultMessage(fault) + '\n';
    }
    return status + "The response and the band need a standard value for every part.";
}

// The sensitivities of the parts shown, the drawing's parts and their list.
void studyPaper(const DesignParts& parts, const BuildChoices& choices,
                const CircuitDesignators& designators, std::string_view decimalSeparator,
                BuildStudy& study) {
    // The sensitivities, parts list and drawing use the parts as the series shows them. The
    // tolerance list is sized to that part count.
    study.shownParts = chosenParts(study.built.build, choices.series);
    const Sensitivities s = partSensitivities(
        parts.topology, valuesOf(study.shownParts),
        partTolerances(parts.topology, study.shownParts.size(), choices.tolerances), parts.fc);
    study.sensitivityRows =
        sensitivityTableRows(s, study.shownParts, designators.parts, decimalSeparator);
    study.qualityMover = qualityMoverText(s, designators.parts, decimalSeparator);
    // The parts list is built from study.model's op-amp, which is the default model when the
    // circuit cannot be read.
    study.partsListCsv = partsListCsv(
        partsList(study.shownParts, designators, choices.tolerances, study.model.opAmp));
}

}  // namespace

StandardBuild standardBuild(const DesignParts& design, int method, const BuildChoices& choices,
                            const std::optional<Compensation>& compensation,
                            const OpAmpModel& opAmp, const OpAmpNoise& opAmpNoise) {
    // With compensation, the compensated parts replace the design, and the fit aims at the
    // compensation's op-amp instead of the one passed in.
    const DesignParts parts = compensation ? compensatedDesign(design, *compensation) : design;
    const FitAim aim{partsFixedBy(parts.topology, method, parts.stageCount()),
                     compensation ? compensation->opAmp : opAmp, choices.bounds, opAmpNoise};
    return chooseStandardValues(parts, choices.series, choices.rounding, aim);
}

BuiltDesign buildDesign(const DesignParts& parts, int method, const BuildChoices& choices,
                        const CircuitDocument& circuit, std::string_view decimalSeparator) {
    BuiltDesign built;
    built.circuit = readCircuit(parts.topology, circuit, decimalSeparator);
    // Compensation is worked out from the fields before rounding, so the chosen values are those
    // of the compensated parts.
    if (built.circuit.compensate) {
        built.compensation = compensateDesign(parts, method, built.circuit.model->opAmp);
    }
    // Without a readable model, the fit uses a default OpAmpModel. The noise figures are read from
    // the part's texts either way.
    const OpAmpModel opAmp = built.circuit.model ? built.circuit.model->opAmp : OpAmpModel{};
    const OpAmpNoise noise = readOpAmpPart(circuit.opAmp, decimalSeparator).part.noise;
    built.build = standardBuild(parts, method, choices, built.compensation, opAmp, noise);
    return built;
}

// The checks run in this order and the first that fails is returned: fields that cannot be read,
// then the first part without a standard value, then the netlist's own refusal over the chart
// sweep.
std::optional<std::string> netlistProblem(const DesignParts& parts, const BuiltDesign& built) {
    if (!built.circuit.model) {
        return built.circuit.problem;
    }
    if (!built.build.complete()) {
        return faultMessage(built.build.faults.front());
    }
    if (auto refusal = netlistRefusal(parts.topology, built.build.chosenValues,
                                      *built.circuit.model, chartSweep(parts.frequencies))) {
        return std::move(refusal->reason);
    }
    return std::nullopt;
}

std::variant<std::string, NetlistRefusal> builtNetlist(const DesignParts& parts,
                                                       const BuiltDesign& built) {
    // The save uses the same checks as the window's netlistProblem. The model is present here
    // because netlistProblem returns early without one.
    if (std::optional<std::string> problem = netlistProblem(parts, built)) {
        return NetlistRefusal{*std::move(problem)};
    }
    return spiceNetlist(parts.topology, built.build.chosenValues, *built.circuit.model,
                        chartSweep(parts.frequencies));
}

BuildStudy studyBuild(const DesignParts& parts, int method, const BuildChoices& choices,
                      const CircuitDocument& circuit, std::string_view decimalSeparator) {
    BuildStudy study;
    study.built = buildDesign(parts, method, choices, circuit, decimalSeparator);
    const BuiltDesign& built = study.built;
    const std::optional<Compensation>& compensation = built.compensation;
    study.model = built.circuit.model.value_or(CircuitModel{});
    // Op-amp rows need a model; the build table is still made without them.
    if (built.circuit.model) {
        study.opAmpRows =
            opAmpStageRows(compensation ? compensatedDesign(parts, *compensation) : parts,
                           built.build, study.model.opAmp);
    }
    const CircuitDesignators designators = designateCircuit(parts.topology, parts.stageCount());
    study.rows = buildTableRows(built.build, decimalSeparator, study.opAmpRows, designators.parts);
    if (compensation) {
        const CascadeShape shape = designShape(parts.topology, parts.values);
        study.compensationRows = compensationRows(shape, parts.values, *compensation,
                                                  designators.parts, decimalSeparator);
        study.compensationText = compensationText(shape, parts.values, *compensation,
                                                  parts.frequencies, decimalSeparator);
    }
    // The paper, the netlist problem and the fit note are made before the early return, so these
    // tables show while the curves wait.
    studyPaper(parts, choices, designators, decimalSeparator, study);
    study.netlistProblem = netlistProblem(parts, built);
    if (choices.rounding == Rounding::BestFit) {
        study.fitText = fitNoteText(built.build, choices.bounds, parts.topology, decimalSeparator);
    }
    study.frequencies = parts.frequencies;
    study.fc = parts.fc;
    // Curves exist only when the circuit reads and every part has a standard value.
    if (!built.circuit.model || !built.build.complete()) {
        study.status = waitingStatus(built);
        return study;
    }
    BuildCurves& curves = study.curves.emplace();
    curves.exact = factorBiquads(designBiquads(parts));
    // As built: with the model's op-amp and connection, which by default is
    // the topology's own stage formulas.
    curves.standard = modelledCascade(parts.topology, built.build.chosenValues, study.model);
    curves.standardResponse = cascadeResponse(curves.standard, study.frequencies);
    // A response fault only sets the status; the band and the summary are still prepared.
    if (curves.standardResponse.fault != ResponseFault::None) {
        study.status = "The standard-value response cannot be drawn: " +
                       std::string(faultText(curves.standardResponse.fault)) + ".";
    }
    curves.band = bandCircuit(parts.topology, built.build, choices.tolerances, study.model);
    curves.bandOptions.trials = choices.trials;
    curves.bandOptions.seed = choices.seed;
    // No band yet, so this is the summary before the tolerance trials come back.
    study.summary = buildSummary(study, nullptr, decimalSeparator);
    return study;
}

std::string buildSummary(const BuildStudy& study, const ToleranceBand* band,
                         std::string_view decimalSeparator) {
    // Dereferences study.curves, so it must be called only on a study that has curves. A missing
    // band is summarized as an empty ToleranceBand.
    const ToleranceBand noBand;
    const BandSummary summary =
        summarizeBand(study.curves->exact, study.curves->standard, band != nullptr ? *band : noBand,
                      study.frequencies, study.fc,
                      study.model.loadedSections ? FlatLoss::Separated : FlatLoss::InDeviations);
    std::string text = bandSummaryText(summary, band != nullptr, decimalSeparator);
    // The op-amp, compensation, fit and quality texts follow the band text, each after a space;
    // empty ones are skipped.
    for (const std::string& more :
         {opAmpSummaryText(study.opAmpRows, study.model.opAmp, decimalSeparator),
          study.compensationText, study.fitText, study.qualityMover}) {
        if (!more.empty()) {
            text += ' ' + more;
        }
    }
    return text;
}

}  // namespace tessaron

// SPDX-License-Identifier: GPL-3.0-or-later

#include "studies/design_path/ladder_path.h"

#include <algorithm>
#include <cmath>
#include <complex>
#include <numbers>
#include <string>
#include <variant>

#include "analysis/frequency_grid.h"
#include "analysis/report_sink.h"
#include "engine/ladder_report.h"
#include "engine/ladder_synthesis.h"
#include "engine/zeroed_prototypes.h"
#include "studies/circuit/ladder_circuit.h"
#include "studies/circuit/node_response.h"
#include "studies/text/printed_text.h"

namespace tessaron {
namespace {

// The synthesis's fields named as the path's are; the load's refusal offers
// the load that builds the ladder, in ohms, to enough digits to type it back.
Finding pathFinding(const LadderRefusal& refusal, double sourceOhms, std::string_view separator) {
    // The finding is copied so the synthesis's field names can be renamed to the keys the design
    // path's texts use ("load-ohms", "source-ohms"); any other field, an empty one included,
    // passes through unchanged.
    Finding finding = refusal.finding;
    if (finding.field == "load") {
        finding.field = "load-ohms";
        // ratioThatBuilds is a load-to-source ratio, so multiplying it by RS gives the load in
        // ohms: RS = 50 and a ratio of 2 offer "That is RL = 100 Ω." The %.10g format keeps enough
        // digits for the figure to be typed back.
        if (refusal.ratioThatBuilds) {
            finding.message += " That is RL = " +
                               printed(separator, "%.10g",
                                       sourceOhms * static_cast<double>(*refusal.ratioThatBuilds)) +
                               " Ω.";
        }
    } else if (finding.field == "source") {
        finding.field = "source-ohms";
    }
    return finding;
}

void sayRefusal(DesignPathStudy& study, const Finding& refusal) {
    // A finding that names no field belongs beside no text box, so it becomes the study's failure;
    // a finding with a field joins the problems listed beside that field.
    if (refusal.field.empty()) {
        study.failure = refusal.message;
    } else {
        study.problems.push_back(refusal);
    }
}

PathStageRow armRow(const LadderElement& element, std::string_view separator) {
    PathStageRow row;
    // Only an arm with both L and C resonates, at f0 = 1/(2π√(LC)): L = 1 mH with C = 1 µF gives
    // about 5033 Hz. Only a positive zeroHz is printed here or counted as a zero by studyLadder.
    if (element.inductance > 0 && element.capacitance > 0) {
        row.zeroHz =
            static_cast<double>(1 / (kTwoPi * std::sqrt(element.inductance * element.capacitance)));
    }
    // Column 0 names the arm and column 4 holds the resonance to six significant digits; the other
    // cells stay empty.
    row.cells[0] = std::string(armName(element.arm));
    if (row.zeroHz > 0) {
        row.cells[4] = printed(separator, "%.6g", row.zeroHz);
    }
    return row;
}

// Gain and phase at the load as built, the phase carried on through each
// turn rather than folded into ±180°.
bool keepResponse(DesignPathStudy& study, const PathCircuit& circuit, Extended fc) {
    // The solve yields nothing when the circuit cannot be solved; the caller then drops the report
    // and sets the failure.
    const auto built = NodeResponses::solve(circuit.shape, circuit.values, circuit.model);
    if (!built) {
        return false;
    }
    const std::vector<int>& nodes = built->nodes();
    // This is the output node's position among the solved nodes, used to read its voltage at each
    // frequency.
    const auto out =
        static_cast<std::size_t>(std::ranges::find(nodes, built->circuit().output) - nodes.begin());
    study.frequencies = plottedFrequencies(fc);
    double turns = 0;
    double last = 0;
    for (const double hz : study.frequencies) {
        const std::complex<double> v = built->at(out, hz);
        const double degrees = std::arg(v) * 180 / std::numbers::pi;
        if (!study.phaseDegrees.empty()) {
            // This unwraps the phase from the second point on: going from last = -170° to 175°
            // gives round(-345/360) = -1 turn, so 175° is kept as -185° and the curve runs on past
            // -180°.
            turns += std::round((last - degrees) / 360);
        }
        last = degrees;
        study.gainDb.push_back(20 * std::log10(std::abs(v)));
        study.phaseDegrees.push_back(degrees + 360 * turns);
    }
    return true;
}

}  // namespace

std::optional<LadderMade> studyLadder(DesignPathStudy& study, const PrototypeRequest& prototype,
                                      const LadderPath& path, Extended fc,
                                      std::string_view separator) {
    // The prototype is made first; when the engine refuses it, the study ends before any
    // synthesis, with the refusal shown as a problem or a failure.
    const auto made = anyPrototype(prototype);
    if (const auto* refusal = std::get_if<Finding>(&made)) {
        sayRefusal(study, *refusal);
        return std::nullopt;
    }
    const Prototype& realised = std::get<Prototype>(made);
    // The synthesis works with the normalised termination ratio RL/RS in extended precision: 50 Ω
    // and 50 Ω give 1.
    const Extended ratio = static_cast<Extended>(path.loadOhms) / path.sourceOhms;
    const auto synthesised = synthesiseLadder(realised, {ratio, path.form});
    if (const auto* refusal = std::get_if<LadderRefusal>(&synthesised)) {
        sayRefusal(study, pathFinding(*refusal, path.sourceOhms, separator));
        return std::nullopt;
    }
    // The ladder is scaled to fc and to RS. A refusal here carries no ratio to offer, so it is
    // wrapped with nullopt.
    const auto scaled = denormalised(std::get<Ladder>(synthesised), fc, path.sourceOhms);
    if (const auto* refusal = std::get_if<Finding>(&scaled)) {
        sayRefusal(study, pathFinding({*refusal, std::nullopt}, path.sourceOhms, separator));
        return std::nullopt;
    }
    const Ladder& ladder = std::get<Ladder>(scaled);

    // The report lines go into study.report. They are cleared again when the solve fails, so no
    // report stands without a response.
    KeptLines report(study.report);
    appendLadderReport(report, prototype, ladder, separator);
    const LadderCircuit circuit = ladderCircuit(ladder);
    // The circuit is solved with every arm loading the next and both terminations in place, not as
    // buffered sections.
    PathCircuit built{circuit.shape, circuit.values, static_cast<double>(fc), {}};
    built.model.loadedSections = true;
    built.model.termination = circuit.termination;
    if (!keepResponse(study, built, fc)) {
        study.report.clear();
        study.failure = "The ladder as built cannot be solved: a value is out of range.";
        return std::nullopt;
    }
    // There is one row per element, in ladder order. The zeros are sorted afterwards because the
    // elements' order is not frequency order.
    for (const LadderElement& element : ladder.elements) {
        study.stages.push_back(armRow(element, separator));
        if (study.stages.back().zeroHz > 0) {
            study.zeroFrequencies.push_back(study.stages.back().zeroHz);
        }
    }
    std::ranges::sort(study.zeroFrequencies);
    study.circuit = std::move(built);
    // The DC gain of a doubly terminated ladder is the divider RL/(RS+RL): 50 Ω and 50 Ω give 0.5.
    return LadderMade{realised, path.loadOhms / (path.sourceOhms + path.loadOhms)};
}

}  // namespace tessaron

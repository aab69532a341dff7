// SPDX-License-Identifier: GPL-3.0-or-later

#include "studies/design_path/design_path_study.h"

#include <algorithm>
#include <cmath>
#include <complex>
#include <exception>
#include <numbers>
#include <numeric>
#include <utility>
#include <variant>

#include "analysis/plot_series.h"
#include "analysis/report_sink.h"
#include "engine/cascade_run.h"
#include "engine/headroom_split.h"
#include "engine/number_text.h"
#include "mathlib/math_lib.h"
#include "studies/circuit/circuit_model.h"
#include "studies/circuit/node_response.h"
#include "studies/circuit/spice_netlist.h"
#include "studies/design_path/ladder_path.h"
#include "studies/design_path/prototype_response.h"
#include "studies/paper/design_file_name.h"
#include "studies/responses/step_response.h"
#include "studies/text/printed_text.h"

namespace tessaron {
namespace {

// Enough samples of the step for a chart; a keystroke pays for each.
constexpr int kStepPoints = 2000;

// The name a design-path cascade goes by in its netlists.
constexpr std::string_view kPathName = "design path";

// A plot series that keeps whatever points it is handed, so the sweep's gain and phase can be
// copied into the study afterwards; each call of doSetPoints replaces the whole list.
struct KeptPoints : PlotSeries {
    std::vector<PlotPoint> points;
    void doClear() override { points.clear(); }
    void doSetPoints(std::vector<PlotPoint> p) override { points = std::move(p); }
};

// The component's functions without its hold on the control word: the
// thread's word is the program's, loaded when it started.
struct BorrowedMath {
    // InitializeFPU is cleared after construction and before FinishLoading, so the loading step
    // already sees it off.
    BorrowedMath() : math(nullptr) {
        math.InitializeFPU = false;
        math.FinishLoading();
    }
    TMathLib math;
};

// fc and the part the method fixes, read from the tab's fields as its own
// reader reads them, in its words, each about "fc" or "given".
struct TabFigures {
    // None where the fc text does not parse.
    std::optional<Extended> fc;
    // None where it does not parse, and also left none when the caller asks for fc alone, as for a
    // ladder.
    std::optional<Extended> given;
};

// Every failure is pushed onto `problems` rather than ending the read, so a bad fc and a bad given
// field are both reported from one call. Method 1 reads the first stage page's first field; any
// other method reads the second page's.
TabFigures readTabFigures(TopologyKind tab, int method, const FieldTexts& fields,
                          std::string_view separator, bool readsGiven,
                          std::vector<Finding>& problems) {
    TabFigures read;
    read.fc = parseNumber(fields.fc, separator);
    if (!read.fc) {
        problems.push_back(errorAbout("fc", "Cannot convert fc."));
    }
    if (!readsGiven) {
        return read;
    }
    // The two stage pages' descriptions for this tab, used here only for the message each page
    // gives when its field does not convert.
    const auto& [first, second] = stageFieldsOf(tab);
    const bool fixesFirst = method == 1;
    read.given = parseNumber(fixesFirst ? fields.first[0] : fields.second[0], separator);
    if (!read.given) {
        problems.push_back(errorAbout(
            "given", std::string(fixesFirst ? first.conversionMessage : second.conversionMessage)));
    }
    return read;
}

// The part the tab's method fixes, as its fields name it, and its unit.
struct FixedPart {
    std::string_view name;
    std::string_view unit;
};

// On the passive tab method 1 fixes L (H) and any other method fixes C (F); on every other tab
// method 1 fixes Rx (Ω), otherwise C2 (F).
FixedPart fixedPart(TopologyKind tab, int method) {
    if (tab == kindOf<Passive>) {
        return method == 1 ? FixedPart{"L", "H"} : FixedPart{"C", "F"};
    }
    return method == 1 ? FixedPart{"Rx", "Ω"} : FixedPart{"C2", "F"};
}

// Echoes the raw field texts rather than parsed numbers, so it can be shown even when they fail to
// parse. With fc "1000", method 1 on an active tab and a first field of "10k", it gives "From the
// tab: fc = 1000 Hz; Rx = 10k Ω fixed in every stage."
std::string tabFiguresText(TopologyKind tab, int method, const FieldTexts& fields,
                           bool readsGiven) {
    if (!readsGiven) {
        return "From the tab: fc = " + fields.fc + " Hz.";
    }
    const FixedPart part = fixedPart(tab, method);
    return "From the tab: fc = " + fields.fc + " Hz; " + std::string(part.name) + " = " +
           (method == 1 ? fields.first[0] : fields.second[0]) + " " + std::string(part.unit) +
           " fixed in every stage.";
}

// A refusal beside its field where it names one; else the study's failure.
void sayRefusal(DesignPathStudy& study, const Finding& refusal) {
    // A field-less refusal overwrites any earlier failure text; one that names a field joins the
    // problems shown beside that field.
    if (refusal.field.empty()) {
        study.failure = refusal.message;
    } else {
        study.problems.push_back(refusal);
    }
}

// A figure the stage has, to six significant digits; blank for none.
std::string cell(double figure, std::string_view separator) {
    // An exact 0 is how a row marks a figure the stage lacks, so it prints blank. The gain does
    // not go through here, so a stage's gain is always printed.
    return figure == 0 ? std::string() : printed(separator, "%.6g", figure);
}

// Keeps each figure as a double beside its printed cell. The peak prints signed with two decimals,
// so −1.5 dB reads "-1.50" and +6.02 reads "+6.02"; it is blank where no peak was found.
PathStageRow rowOf(const SizedStage& stage, std::optional<double> outputPeakDb,
                   std::string_view separator) {
    const SizedStageFigures& f = stage.figures;
    PathStageRow row;
    row.poleHz = static_cast<double>(f.poleFrequency);
    row.naturalHz = static_cast<double>(f.naturalFrequency);
    row.quality = static_cast<double>(f.quality);
    row.zeroHz = static_cast<double>(f.zeroFrequency);
    row.dcGain = static_cast<double>(f.dcGain);
    row.outputPeakDb = outputPeakDb;
    row.cells = {std::string(stage.shape.name),
                 cell(row.poleHz, separator),
                 cell(row.naturalHz, separator),
                 cell(row.quality, separator),
                 cell(row.zeroHz, separator),
                 printed(separator, "%.6g", row.dcGain),
                 outputPeakDb ? printed(separator, "%+.2f", *outputPeakDb) : std::string()};
    return row;
}

// Each stage's output peak against the filter's, in dB: the peak of the
// cascade up to it, found exactly from its sections, times the gain up to
// it, over the whole filter's.
std::vector<std::optional<double>> outputPeaksDb(const CascadePlan& plan) {
    fp::Guard guard;
    std::vector<PrototypeSection> sections;
    std::vector<std::optional<Extended>> levels;
    Extended gain = 1;
    // Grows the cascade one stage at a time. The level at stage k is the peak of all sections so
    // far times the product of the stage gains' magnitudes up to k. With gains 2 and 0.5 and a
    // first-stage peak of 1.2, the first level is 2.4.
    for (const PlannedStage& stage : plan.stages) {
        sections.insert(sections.end(), stage.sections.begin(), stage.sections.end());
        gain *= std::abs(stage.gain);
        const std::optional<Extended> peak = cascadePeak(sections);
        levels.push_back(peak ? std::optional(gain * *peak) : std::nullopt);
    }
    std::vector<std::optional<double>> peaks;
    for (const std::optional<Extended>& level : levels) {
        // Each level is taken against the last stage's, so the last stage always reads 0 dB when
        // known. With levels 2.4 and 1.2 the first stage reads 20·log10(2) ≈ +6.02 dB. If the
        // whole filter's peak is unknown, every entry is none.
        const bool known = level && levels.back();
        peaks.push_back(
            known ? std::optional(static_cast<double>(20 * std::log10(*level / *levels.back())))
                  : std::nullopt);
    }
    return peaks;
}

// Concatenates the stages' shapes and values in signal order, so the values line up part by part
// with the shape. The model is left default-constructed.
PathCircuit circuitOf(std::span<const SizedStage> stages, Extended fc, int method) {
    PathCircuit circuit{{kPathName, {}}, {}, static_cast<double>(fc), {}, method};
    for (const SizedStage& stage : stages) {
        circuit.shape.stages.push_back(stage.shape);
        for (const Extended value : stage.values) {
            circuit.values.push_back(static_cast<double>(value));
        }
    }
    return circuit;
}

// Copies only up to the shorter series, so frequencies, gainDb and phaseDegrees always end up the
// same length.
void keepSweep(DesignPathStudy& study, const KeptPoints& gain, const KeptPoints& phase) {
    for (std::size_t i = 0; i < gain.points.size() && i < phase.points.size(); ++i) {
        study.frequencies.push_back(gain.points[i].x);
        study.gainDb.push_back(gain.points[i].y);
        study.phaseDegrees.push_back(phase.points[i].y);
    }
}

// The prototype's step sections are scaled to fc and to the design's DC gain, then sampled
// kStepPoints times over the span settlingSpan finds for them.
void keepStep(DesignPathStudy& study, const Prototype& prototype, Extended fc, double gain) {
    const std::vector<StepSection> sections = prototypeStepSections(prototype, fc, gain);
    const double span = settlingSpan(sections);
    for (const PlotPoint& point : stepResponse(sections, span, kStepPoints)) {
        study.stepTimes.push_back(point.x);
        study.stepValues.push_back(point.y);
    }
}

// The netlist of the design as sized, with ideal op-amps and sections taken
// as the design takes them.
void keepNetlist(DesignPathStudy& study) {
    // Needs study.circuit set and the sweep's frequencies kept, because it dereferences the
    // circuit and builds the netlist's sweep from those frequencies.
    const PathCircuit& circuit = *study.circuit;
    const auto netlist =
        spiceNetlist(circuit.shape, circuit.values, circuit.model, chartSweep(study.frequencies));
    if (const auto* text = std::get_if<std::string>(&netlist)) {
        study.netlist = *text;
    } else {
        study.netlistProblem = std::get<NetlistRefusal>(netlist).reason;
    }
}

// The largest difference between the two gains up to `upToHz`, in dB.
double largestDifferenceDb(const DesignPathStudy& study, double upToHz) {
    // The loop stops at the first frequency above upToHz, which relies on the frequencies rising.
    // standardGainDb is indexed in step with them because it was computed from them. With no
    // frequencies the result is 0.
    double largest = 0;
    for (std::size_t i = 0; i < study.frequencies.size() && study.frequencies[i] <= upToHz; ++i) {
        largest = std::max(largest, std::abs(study.standardGainDb[i] - study.gainDb[i]));
    }
    return largest;
}

// Every part at its series' nearest value and the circuit solved so; said
// in words where a value has none, and nothing where no series is chosen.
void keepStandardValues(DesignPathStudy& study, const SeriesChoice& series,
                        std::string_view separator) {
    // With both series exact there is nothing to round, so the summary and the standard gains stay
    // empty.
    if (series.resistors == Series::Exact && series.capacitors == Series::Exact) {
        return;
    }
    const PathCircuit& circuit = *study.circuit;
    // An incomplete build reports only its first fault, and it leaves standardValues and
    // standardGainDb empty.
    StandardBuild nearest = nearestValuesOf(circuit.shape, circuit.values, series);
    if (!nearest.complete()) {
        study.standardSummary = faultMessage(nearest.faults.front());
        return;
    }
    std::vector<double> values = std::move(nearest.chosenValues);
    // Solved node by node, which a notch stage's zeros need.
    const std::optional<NodeResponses> built =
        NodeResponses::solve(circuit.shape, values, circuit.model);
    if (!built) {
        study.standardSummary =
            "The standard values' circuit cannot be solved: a pole of it is "
            "not in the left half-plane, or a value is out of range.";
        return;
    }
    // The output node's position in the solved circuit's node list, which is the index `at` takes.
    const auto output = static_cast<std::size_t>(
        std::ranges::find(built->nodes(), built->circuit().output) - built->nodes().begin());
    std::vector<double> gainDb;
    gainDb.reserve(study.frequencies.size());
    for (const double hz : study.frequencies) {
        // One dB value per chart frequency, so largestDifferenceDb can pair it index by index with
        // gainDb.
        gainDb.push_back(20 * std::log10(std::abs(built->at(output, hz))));
    }
    study.standardValues = std::move(values);
    study.standardGainDb = std::move(gainDb);
    // Whether any part of any stage is of `kind`.
    const auto has = [&circuit](PartKind kind) {
        return std::ranges::any_of(circuit.shape.stages, [kind](const StageShape& stage) {
            return std::ranges::any_of(stage.parts,
                                       [kind](const PartSpec& p) { return p.kind == kind; });
        });
    };
    // A ladder has no resistors of its own, sections may have no inductors.
    std::string others = has(PartKind::Resistor) ? "resistors" : "";
    if (has(PartKind::Inductor)) {
        others += others.empty() ? "inductors" : " and inductors";
    }
    // The stray is measured only up to fc, the circuit's cut-off, not over the whole chart.
    study.standardSummary =
        "Nearest " +
        (others.empty() ? std::string()
                        : std::string(seriesName(series.resistors)) + " " + others + " and ") +
        std::string(seriesName(series.capacitors)) +
        " capacitors (the tab's Build choices): the gain as built strays by at most " +
        printed(separator, "%.3g", largestDifferenceDb(study, circuit.fc)) +
        " dB from the design's up to fc.";
}

// What every design has beside its response: its delay and step from the
// prototype it realises, its netlist, its standard values, its file's name.
void keepFigures(DesignPathStudy& study, const PathPrototype& design, const SeriesChoice& series,
                 std::string_view separator) {
    // Must run after the sweep is kept and study.circuit is set: the delay is taken at the swept
    // frequencies, the netlist reads the circuit, and the standard gains are computed at those
    // same frequencies.
    const Prototype& prototype = design.realised;
    const Extended fc = design.fc;
    study.prototype = design;
    study.delaySeconds = prototypeDelay(prototype, fc, study.frequencies);
    keepStep(study, prototype, fc, design.dcGain);
    keepNetlist(study);
    keepStandardValues(study, series, separator);
}

}  // namespace

// All three reads run before any check, so problems from the path texts, the ladder texts and the
// tab's fields all come back together. The ladder branch then hands off to studyLadder. The other
// branch plans, sizes, sweeps and reports the cascade, then fills in the rows, circuit and
// figures.
DesignPathStudy studyDesignPath(const DesignPathTexts& texts, TopologyKind tab, int method,
                                const FieldTexts& tabFields, std::string_view decimalSeparator,
                                const SeriesChoice& series) {
    DesignPathStudy study;
    // Decides whether the tab's fixed-part field is read at all: a ladder takes only fc from the
    // tab.
    const bool ladder = asksForLadder(texts, tab);
    study.tabFigures = tabFiguresText(tab, method, tabFields, !ladder);
    const auto request = readDesignPath(texts, tab, decimalSeparator);
    if (const auto* problems = std::get_if<std::vector<Finding>>(&request)) {
        study.problems = *problems;
    }
    const auto ladderPath = readLadderPath(texts, tab, decimalSeparator);
    if (const auto* problems = std::get_if<std::vector<Finding>>(&ladderPath)) {
        study.problems.insert(study.problems.end(), problems->begin(), problems->end());
    }
    const TabFigures figures =
        readTabFigures(tab, method, tabFields, decimalSeparator, !ladder, study.problems);
    // Any problem stops here, before a file stem, report or circuit exists.
    if (!study.problems.empty()) {
        return study;
    }
    // Safe, because readDesignPath returns findings only when it has at least one, and any finding
    // would have stopped the call above.
    const CascadeRequest& asked = std::get<CascadeRequest>(request);
    study.fileStem = pathFileStem(tab, texts.family, asked.prototype.order, *figures.fc);

    if (ladder) {
        // Safe for the same reason: readLadderPath returns a filled optional whenever a ladder is
        // asked for and nothing was refused.
        const LadderPath& path = *std::get<std::optional<LadderPath>>(ladderPath);
        // keepFigures runs only when studyLadder made a design; otherwise whatever studyLadder
        // left in the study stands.
        if (const auto made =
                studyLadder(study, asked.prototype, path, *figures.fc, decimalSeparator)) {
            keepFigures(study, {asked.prototype, made->prototype, *figures.fc, made->dcGain},
                        series, decimalSeparator);
        }
        return study;
    }

    const auto plan = cascadePlan(asked);
    if (const auto* refusal = std::get_if<Finding>(&plan)) {
        sayRefusal(study, *refusal);
        return study;
    }
    const CascadePlan& planned = std::get<CascadePlan>(plan);
    // given is set here: without a ladder readsGiven was true, and a failed parse would have
    // stopped the call above.
    const auto sized = sizeCascade(tab, planned, method, *figures.fc, *figures.given);
    if (const auto* refusal = std::get_if<Finding>(&sized)) {
        sayRefusal(study, *refusal);
        return study;
    }
    const auto& stages = std::get<std::vector<SizedStage>>(sized);
    try {
        // One per thread, loaded on that thread's first call and reused by every later call on it.
        static thread_local BorrowedMath borrowed;
        KeptPoints gain;
        KeptPoints phase;
        sweepSizedCascade(borrowed.math, *figures.fc, stages, {gain, phase});
        // The report lines are appended straight into study.report, which is why a fault clears
        // them again.
        KeptLines report(study.report);
        appendCascadeReport(report, tab, asked, *figures.fc, stages, decimalSeparator);
        keepSweep(study, gain, phase);
    } catch (const std::exception& fault) {
        study.report.clear();
        study.failure = std::string("The design's response could not be computed: ") + fault.what();
        return study;
    }
    study.notes = planned.notes;
    const std::vector<std::optional<double>> peaks = outputPeaksDb(planned);
    for (std::size_t i = 0; i < stages.size(); ++i) {
        const SizedStage& stage = stages[i];
        study.stages.push_back(rowOf(stage, peaks.at(i), decimalSeparator));
        // Only stages with a notch contribute a zero, and the list is sorted lowest first.
        if (stage.figures.zeroFrequency > 0) {
            study.zeroFrequencies.push_back(static_cast<double>(stage.figures.zeroFrequency));
        }
    }
    std::ranges::sort(study.zeroFrequencies);
    // The product keeps the signs, so stages of 2 and −1.5 give a DC gain of −3.
    const double dcGain =
        std::accumulate(study.stages.begin(), study.stages.end(), 1.0,
                        [](double g, const PathStageRow& row) { return g * row.dcGain; });
    // Set before keepFigures, whose netlist and standard-value steps dereference it.
    study.circuit = circuitOf(stages, *figures.fc, method);
    keepFigures(study, {asked.prototype, planned.prototype, *figures.fc, dcGain}, series,
                decimalSeparator);
    return study;
}

}  // namespace tessaron

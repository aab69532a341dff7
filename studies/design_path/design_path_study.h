// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/finding.h"
#include "engine/prototype.h"
#include "engine/request_reader.h"
#include "engine/topologies.h"
#include "studies/as_built/standard_build.h"
#include "studies/circuit/cascade_circuit.h"
#include "studies/circuit/circuit_model.h"
#include "studies/design_path/design_path_texts.h"

namespace tessaron {

// A design-path design as sized, in double: the circuit of its stages and
// their parts' values in that circuit's order, for the studies of a cascade
// (netlists, noise, levels), and how the design takes that circuit: its
// sections buffered with no termination, or a ladder's arms loading each
// other between its terminations.
struct PathCircuit {
    CascadeShape shape;
    std::vector<double> values;
    double fc = 0;
    CircuitModel model;
    // The tab's method the stages were sized with, which compensation keeps:
    // 1 "Fix Rx", 2 "Fix C2" (L or C on the passive tab).
    int method = 1;
};

// The prototype a design-path design realises, with its w = 1 at fc (Hz),
// what was asked of it and the design's gain at DC: its response beside the
// circuit's, for the delay and step of it and of the other families.
struct PathPrototype {
    PrototypeRequest asked;
    Prototype realised;
    Extended fc = 0;
    double dcGain = 1;
};

// One stage as the window lists it, in signal order: its figures, and the
// table's cells of them (blank where the stage has no such figure).
struct PathStageRow {
    double poleHz = 0;     // the real pole's frequency; 0 for none
    double naturalHz = 0;  // the pair's fn; 0 for none
    double quality = 0;    // the pair's Q; 0 for none
    double zeroHz = 0;     // the notch's fz; 0 for none
    double dcGain = 1;     // negative where the stage inverts
    // How high its output peaks against the filter's output, in dB, at any
    // frequency: what the gain split and the stage order leave each op-amp
    // of headroom. None where the peak is not found.
    std::optional<double> outputPeakDb;
    std::array<std::string, 7> cells;  // as kPathStageColumns, "Peak" this one
};
inline constexpr std::array<std::string_view, 7> kPathStageColumns{
    "Stage", "fp (Hz)", "fn (Hz)", "Q", "fz (Hz)", "Gain (V/V)", "Peak (dB)"};

// Everything the design path's window shows for a tab, from one call.
struct DesignPathStudy {
    // What does not read, each about its key in designPathFields(), or about
    // the tab's own "fc", "given" (the field its method fixes) or "method".
    std::vector<Finding> problems;
    // What the design takes from the tab: "fc = 1000 Hz; Rx = 10k fixed in every stage".
    std::string tabFigures;
    // Why no design was made of texts that read: what the plan or the sizing
    // refuses, or a fault of the run; else empty.
    std::string failure;
    // What the plan says of a design it made (the least worst headroom).
    std::vector<Finding> notes;
    // The report, line by line, as a tab's memo would have it.
    std::vector<std::string> report;
    std::vector<PathStageRow> stages;
    // The 10,000 frequencies a tab plots for fc, with the gain (dB) and the
    // phase (degrees) at each; empty where there is no design.
    std::vector<double> frequencies;
    std::vector<double> gainDb;
    std::vector<double> phaseDegrees;
    // The group delay (s) at each frequency, from the poles the design
    // realises: a zero on the j-omega axis delays nothing.
    std::vector<double> delaySeconds;
    // The output for a unit step at the input, at equal steps of time (s)
    // until it has settled to 0.1 %.
    std::vector<double> stepTimes;
    std::vector<double> stepValues;
    // Where the gain has a zero (Hz), lowest first: the notches to mark.
    std::vector<double> zeroFrequencies;
    std::optional<PathCircuit> circuit;
    std::optional<PathPrototype> prototype;  // where there is a circuit
    // The SPICE netlist of the circuit as designed (ideal op-amps, over the
    // charts' frequencies), or why there is none; and the name its file
    // takes before its suffix ("sallen-key-path-elliptic-5th-1kHz").
    std::optional<std::string> netlist;
    std::string netlistProblem;
    std::string fileStem;
    // The circuit with every part at the value nearest its design's in the
    // series chosen for its kind, solved as built: its gain at each of the
    // frequencies, empty where both series keep the design's values or a
    // value has no standard one; and what the window says of it.
    std::vector<double> standardValues;
    std::vector<double> standardGainDb;
    std::string standardSummary;

    bool designed() const { return circuit.has_value(); }
};

// The tab's design-path texts read, planned, sized with the tab's `method`
// and its fields (fc, and the first stage page's field the method fixes, for
// every stage, as the tab's reader reads them), reported and swept in the
// exact path; and its parts rounded to the nearest of `series` (the tab's
// Build choices). A ladder asked for on the passive tab takes only fc from
// the tab: it is synthesised and reported in the exact path, and swept as
// built (studyLadder). Figures are read and written with `decimalSeparator`.
DesignPathStudy studyDesignPath(const DesignPathTexts& texts, TopologyKind tab, int method,
                                const FieldTexts& tabFields, std::string_view decimalSeparator,
                                const SeriesChoice& series = {Series::Exact, Series::Exact});

}  // namespace tessaron

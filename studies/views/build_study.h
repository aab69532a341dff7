// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "engine/design_parts.h"
#include "studies/as_built/build_choices.h"
#include "studies/as_built/build_table.h"
#include "studies/as_built/circuit_fields.h"
#include "studies/as_built/opamp_build.h"
#include "studies/as_built/sensitivity_table.h"
#include "studies/as_built/shown_values.h"
#include "studies/as_built/standard_build.h"
#include "studies/circuit/compensation.h"
#include "studies/circuit/compensation_table.h"
#include "studies/circuit/spice_netlist.h"
#include "studies/responses/cascade_response.h"
#include "studies/responses/tolerance_band.h"

namespace tessaron {

// The design's parts as the choices pick them from their series; the best
// fit holds the parts the design's method gave the user's value, keeps to
// the choices' bounds and is judged by the circuit as built, the stages with
// `opAmp`, its ties weighed with `opAmpNoise`. Where the parts are
// compensated for an op-amp, those are the parts rounded to the nearest
// values, and the best fit aims at their fn and Q with that op-amp: the
// design's own, which it searches for directly, compensation and fit in one.
// Without compensation a real op-amp's fit aims at what that op-amp makes of
// the exact parts.
StandardBuild standardBuild(const DesignParts& parts, int method, const BuildChoices& choices,
                            const std::optional<Compensation>& compensation = std::nullopt,
                            const OpAmpModel& opAmp = {}, const OpAmpNoise& opAmpNoise = {});

// What a design's Build choices make of it before anything is shown or
// written: the circuit's fields read, the parts compensated where that is
// chosen, and then chosen from their series, once.
struct BuiltDesign {
    CircuitReading circuit;
    std::optional<Compensation> compensation;
    StandardBuild build;
};

BuiltDesign buildDesign(const DesignParts& parts, int method, const BuildChoices& choices,
                        const CircuitDocument& circuit, std::string_view decimalSeparator);

// Why "Save SPICE Netlist…" writes nothing for it: a field that cannot be
// read, a part without a standard value, or the netlist's own refusal
// (netlistRefusal); checked without writing one.
std::optional<std::string> netlistProblem(const DesignParts& parts, const BuiltDesign& built);

// The netlist of every part at its standard value, the circuit chosen, over
// the charts' frequencies (chartSweep), or why there is none.
std::variant<std::string, NetlistRefusal> builtNetlist(const DesignParts& parts,
                                                       const BuiltDesign& built);

// What the curve and the band are of, where every part has a standard
// value and the circuit can be used.
struct BuildCurves {
    FactoredCascade exact;     // the design as sized, the ideal stages
    FactoredCascade standard;  // the standard values in the circuit chosen
    CascadeResponse standardResponse;
    BandCircuit band;
    BandOptions bandOptions;
};

// Everything the Build window shows for a design and its choices.
struct BuildStudy {
    BuiltDesign built;
    CircuitModel model;  // the circuit's, or the design's own where it cannot be read
    std::vector<OpAmpStageRow> opAmpRows;
    std::vector<BuildTableRow> rows;
    // Empty without compensation.
    std::vector<CompensationRow> compensationRows;
    std::string compensationText;
    // What the best fit says of stages it could not fit within the bounds.
    std::string fitText;
    // The parts as the series boxes have them (Exact keeps the design's own):
    // what the drawing, the sensitivities and the parts list show.
    std::vector<ShownPart> shownParts;
    std::vector<SensitivityTableRow> sensitivityRows;
    std::string qualityMover;
    std::string partsListCsv;
    std::optional<std::string> netlistProblem;
    // Why nothing is drawn or why the curve cannot be, else empty.
    std::string status;
    std::optional<BuildCurves> curves;
    // The summary before the band is back (bandSummary); empty without curves.
    std::string summary;
    std::vector<double> frequencies;
    double fc = 0;
};

// One call per change of the design or a choice; quick enough for the GUI
// thread. `parts` is a design that completed.
BuildStudy studyBuild(const DesignParts& parts, int method, const BuildChoices& choices,
                      const CircuitDocument& circuit, std::string_view decimalSeparator);

// The summary with the band's trials where `band` has come back; the study
// has curves.
std::string buildSummary(const BuildStudy& study, const ToleranceBand* band,
                         std::string_view decimalSeparator);

}  // namespace tessaron

// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/biquad.h"
#include "engine/design_parts.h"
#include "studies/as_built/best_fit.h"
#include "studies/as_built/part_bounds.h"
#include "studies/circuit/circuit_model.h"
#include "studies/responses/biquad_figures.h"
#include "studies/responses/tolerance_band.h"
#include "studies/values/standard_value.h"

namespace tessaron {

// The series each kind of part is chosen from; inductors go with resistors.
struct SeriesChoice {
    Series resistors = Series::E24;
    Series capacitors = Series::E12;

    Series of(PartKind kind) const { return kind == PartKind::Capacitor ? capacitors : resistors; }
    bool operator==(const SeriesChoice&) const = default;
};

// The tolerances a part is chosen with, relative.
inline constexpr std::array<double, 7> kToleranceChoices{0.001, 0.005, 0.01, 0.02, 0.05, 0.1, 0.2};

// Relative tolerances (0.01 is +-1 %); inductors go with resistors.
struct ToleranceChoice {
    double resistors = 0.01;
    double capacitors = 0.05;

    double of(PartKind kind) const { return kind == PartKind::Capacitor ? capacitors : resistors; }
    bool operator==(const ToleranceChoice&) const = default;
};

struct PartRow {
    int stage;
    PartSpec part;
    double exact;                            // as the design computed it
    RoundedValue chosen;                     // or the fault that stopped it
    std::optional<double> deviationPercent;  // of the chosen value from the exact one
};

struct StageRow {
    int stage;
    std::optional<BiquadFigures> exact;     // empty where an exact value is not usable
    std::optional<BiquadFigures> standard;  // empty where a part could not be chosen
    std::optional<double> frequencyDeviationPercent;
    std::optional<double> qualityDeviationPercent;
};

// A part that cannot be given a standard value, and why.
struct PartFault {
    int stage;
    PartSpec part;
    ValueFault fault;
};

// "C1 of Unit 0 cannot be rounded: it is zero."
std::string faultMessage(const PartFault& fault);

// The design with every part chosen from its series: a row per part and per
// stage, and the faults, one per part that could not be chosen. The chosen
// values (0 where one failed) stand in the order of the design's values.
// A stage's rows give its figures by the topology's own formulas.
struct StandardBuild {
    std::vector<PartRow> parts;
    std::vector<StageRow> stages;
    std::vector<PartFault> faults;
    std::vector<double> chosenValues;
    // The best fit's: the stages that kept each part's nearest standard value
    // since within the bounds no values came as close, and why the bounds
    // could not be used at all (every stage then keeps nearest rounding).
    std::vector<int> keptNearest;
    std::optional<std::string> boundsProblem;

    bool complete() const { return faults.empty(); }
};

// How the parts are chosen from their series.
enum class Rounding {
    Nearest,  // each part on its own, its nearest standard value
    BestFit,  // stage by stage, for the least error of fn and Q (bestFitStage)
};

// What the best fit holds and aims at beyond the design.
struct FitAim {
    // A flag per value of the design, set where the user chose the part
    // (partsFixedBy); empty where none was.
    std::vector<bool> fixed;
    // The op-amp of every active stage as built, which judges the fit: the
    // ideal one's figures are the topology's own formulas.
    OpAmpModel opAmp;
    // What the fit may choose from.
    PartBounds bounds;
    // The op-amp's own noise, where the ties are weighed.
    OpAmpNoise opAmpNoise;
};

// The best fit sums the noise of its ties from the lowest of the design's
// frequencies to 10 fc, as the noise study does by default.
StandardBuild chooseStandardValues(const DesignParts& design, SeriesChoice series,
                                   Rounding rounding = Rounding::Nearest, const FitAim& aim = {});

// The parts of a cascade of any stages (`values` in its shape's order), each
// at the value nearest in its kind's series, as chooseStandardValues gives
// them with Rounding::Nearest; a stage's figures are its kind's biquad's,
// none for a kind without one (first-order, third-order and notch stages,
// a ladder's arms). Throws std::invalid_argument where the values are not
// the shape's parts.
StandardBuild nearestValuesOf(const CascadeShape& shape, std::span<const double> values,
                              SeriesChoice series);

// The build of a cascade's parts at the values chosen for them, one per
// value in the shape's order, beside the exact `values`: each stage's rows as
// nearestValuesOf gives them.
StandardBuild cascadeBuild(const CascadeShape& shape, std::span<const double> values,
                           std::span<const RoundedValue> chosen);

// What the best fit says of the stages it could not fit within the bounds,
// or of bounds it could not use; empty where it has nothing to say.
std::string fitNoteText(const StandardBuild& build, const PartBounds& bounds, TopologyKind topology,
                        std::string_view decimalSeparator);
// The same for a cascade of any stages (fittedValuesOf), whose stages in
// keptNearest keep only the parts the design put outside the bounds; its
// bounds those of its parts' kinds.
std::string fitNoteText(const StandardBuild& build, const PartBounds& bounds,
                        const CascadeShape& shape, std::string_view decimalSeparator);

// What the band varies: the chosen values, each within its kind's tolerance,
// through the circuit as `model` has it (modelledCascade): by default the
// topology's stage formulas, with a real op-amp or loaded sections the
// circuit as built, solved once per trial.
BandCircuit bandCircuit(TopologyKind topology, const StandardBuild& build,
                        ToleranceChoice tolerances, const CircuitModel& model = {});
// The same for a cascade of any stages, always solved as `model` has it.
BandCircuit bandCircuit(const CascadeShape& shape, const StandardBuild& build,
                        ToleranceChoice tolerances, const CircuitModel& model);

}  // namespace tessaron
